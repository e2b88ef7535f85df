/*
 * Casts rays at small static and kinematic scenes whose hit distances can be worked out by hand,
 * then checks what each hit reports: collider, body, transform, point, normal and texture
 * coordinate. Most rays go straight down, so the expected distance is the start height minus the
 * height of the surface. The tests cover filtering by layer, length and trigger setting, rays that
 * start inside a collider, compound bodies, scaled meshes and invalid rays. They query directly
 * after building the scene, without running a frame.
 */
#include "MeshCollider.h"
#include "PhysicsTest.h"

#include <limits>

namespace ec::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Already of unit length, so distances along it are plain differences in y.
    const Vector3 down{0, -1, 0};
};

TEST_F(RaycastTest, RespectsTheLayerMaskAndTheMaximumLength) {
    GameObject& ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}); // top at 0
    GameObject& glass = Box("Glass", {0, 3, 0}, {10, 1, 10});       // top at 3.5, layer 4
    GameObject& hidden = Box("Hidden", {0, 6, 0}, {10, 1, 10});     // top at 6.5, "Ignore Raycast"
    glass.SetLayer(4);
    hidden.SetLayer(2);
    const Vector3 from{0, 10, 0};
    // Clears bits 4 and 2, the layers of the glass and the hidden box, which leaves the ground as
    // the first thing the ray can meet.
    const uint32_t notGlass = Physics::kAllLayers & ~(1u << 4) & ~(1u << 2);
    struct Case {
        float maxDistance;
        uint32_t mask;
        const GameObject* expected;
        float distance;
    };
    // From y = 10 the tops at 6.5, 3.5 and 0 lie 3.5, 6.5 and 10 away. The lengths 9.9 and 10.1,
    // and 6.4 and 6.6, bracket a surface to show that a ray stops at its maximum length. A null
    // `expected` means a miss, and a mask of 0 hits nothing.
    const Case cases[] = {
        {100, Physics::kDefaultRaycastLayers, &glass, 6.5f}, // the default mask skips "Ignore Raycast"
        {100, Physics::kAllLayers, &hidden, 3.5f},
        {100, notGlass, &ground, 10},
        {9.9f, notGlass, nullptr, 0},
        {10.1f, notGlass, &ground, 10},
        {6.4f, 1u << 4, nullptr, 0},
        {6.6f, 1u << 4, &glass, 6.5f},
        {100, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxDistance << " mask " << c.mask);
        RaycastHit hit;
        bool found = Physics::Raycast(from, down, c.maxDistance, c.mask, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(&hit.collider->gameObject(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_EQ(hit.transform.Get(), &c.expected->transform());
        EXPECT_FALSE(hit.rigidbody) << "static geometry has no body";
    }
    EXPECT_TRUE(Physics::Raycast(Ray(from, {0, -5, 0}), 100)) << "a ray's direction is normalised";

    // The order is part of the contract here: nearest first, whatever order the boxes were made
    // in, and hits behind the first one are kept.
    std::vector<RaycastHit> all = Physics::RaycastAll(from, down, 100, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name, "Hidden");
    EXPECT_EQ(all[1].collider->gameObject().name, "Glass");
    EXPECT_EQ(all[2].collider->gameObject().name, "Ground");
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The cart spans y 0.05 to 1.05, so its underside is just above the ground. The trigger spans
    // y -1 to 3 and also contains the ray's start.
    GameObject& cart = Box("Cart", {0, 0.55f, 0}, {1, 1, 2});
    Body(cart, 5, true);
    GameObject& zone = Box("OutZone", {0, 1, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    // From the cart's own centre (inside the cart and the trigger) down: the ground is what is below.
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(cart.transform().Position(), down, 2.5f, Physics::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 0.55f, 1e-3f);
    // The ground ends at z = 5 and the trigger at z = 2, so at z = 6 only the cart itself is
    // around the ray. Syncing passes the new pose on without a physics step, so the ray starts
    // inside the cart again.
    cart.transform().SetPosition({0, 0.55f, 6});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(cart.transform().Position(), down, 2.5f)) << "over the edge: nothing below";
}

TEST_F(RaycastTest, TriggersAreHitUnlessQueriesLeaveThemOut) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, down, 10));
    // This setting is process-wide; the fixture's destructor resets it, so it does not reach the
    // next test.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, down, 10));
}

TEST_F(RaycastTest, HitsOnABodyNameThePartAndTheBody) {
    GameObject& cart = Create("Cart");
    // The parts are added below an object that already has its body, and still count as that
    // body's colliders.
    Rigidbody& rb = Body(cart, 1, true);
    Box("Left", {-2, 0, 0}, {1, 1, 1}, &cart);
    Ball("Right", {2, 0, 0}, 0.5f, &cart);
    // The box and the ball both reach up to y = 0.5, hence 4.5 for either ray from y = 5.
    for (auto [x, name] : {std::pair{-2.0f, "Left"}, std::pair{2.0f, "Right"}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 5, 0}, down, hit, 10)) << name;
        EXPECT_EQ(hit.collider->gameObject().name, name);
        EXPECT_EQ(hit.rigidbody.Get(), &rb);
        EXPECT_EQ(hit.transform.Get(), &cart.transform()) << "a body's hit reports the body's transform";
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    }
    // The parts cover x -2.5 to -1.5 and 1.5 to 2.5. A miss at 0 shows that the body keeps the gap
    // and is not treated as one hull.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, down, 10)) << "nothing between the parts";
}

TEST_F(RaycastTest, MeshColliderHitsReportTheTextureCoordinate) {
    // A 2 x 2 quad in the object's x-z plane, scaled by 3: uv (0, 0) at (-1, -1), (1, 1) at (1, 1).
    GameObject& canvas = Create("Canvas");
    canvas.transform().SetPosition({10, 0, 0});
    canvas.transform().SetLocalScale({3, 3, 3});
    // Both triangles are wound so that their normals point to +y, towards the rays. They share the
    // diagonal from (-1, -1) to (1, 1).
    canvas.AddComponent<MeshCollider>().SetTriangles({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                     {0, 2, 1, 0, 3, 2}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case {
        Vector3 at;
        Vector2 uv;
    };
    // Undo the position and scale to get the uv: x 11.5 and z -1.5 become 0.5 and -0.5 in the
    // quad's space, and (0.5 + 1) / 2 = 0.75, (-0.5 + 1) / 2 = 0.25. The second point lies in one
    // triangle, the third in the other, and the centre on their shared edge.
    const Case cases[] = {
        {{10, 0, 0}, {0.5f, 0.5f}}, {{11.5f, 0, -1.5f}, {0.75f, 0.25f}}, {{8, 0, 2}, {1 / 6.0f, 5 / 6.0f}}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.at + Vector3(0, 5, 0), down, hit));
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
        EXPECT_GE(hit.triangleIndex, 0);
        EXPECT_NEAR(hit.distance, 5, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast({14, 5, 0}, down)) << "outside the scaled quad";
}

TEST_F(RaycastTest, BadRaysCastNothing) {
    ExpectError("Physics.Raycast: the origin (0, nan, 0) and the direction (0, -1, 0) must be finite; "
                "nothing was cast");
    // Lies under all three origins, so a proper downward ray would hit it. Of the bad rays only
    // the NaN origin has an error expected; the zero direction and the zero length are just
    // misses.
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, down, 0));
    EXPECT_FALSE(Physics::Raycast({0, std::numeric_limits<float>::quiet_NaN(), 0}, down));
    EXPECT_TRUE(Logged("Physics.Raycast: the origin (0, nan, 0) and the direction (0, -1, 0) must be finite; "
                       "nothing was cast"));
}

} // namespace
} // namespace ec::test
