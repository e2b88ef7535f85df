/*
 * Runs small scenes through the physics world and checks what comes out: poses, velocities, ray
 * hits, bounds and the world's own counts of bodies, collision objects and joints. The tests build
 * objects with the fixture's helpers or from JSON, let frames or fixed steps pass, and then
 * compare with values worked out by hand. Changes to layers, gravity or the scene are made in the
 * middle of a test, so the order of its statements matters. The first two tests share one crate
 * template, and their counts follow from its parts.
 */
#include "CharacterJoint.h"
#include "HingeJoint.h"
#include "MeshCollider.h"
#include "PhysicsTest.h"

namespace ec::test {
namespace {

using WorldTest = PhysicsTest;

// Each instance adds three collision objects and one joint to the world: the crate's body with its
// box, the lid's body, and the lid's trigger, which is an object of its own. The counts in the two
// tests below follow from this, so a part added here changes them.
const char* kCrate = R"({"name": "Crate", "components": [
    {"component": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.2, "useGravity": false,
     "isKinematic": true},
    {"component": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 3]}],
  "children": [
    {"name": "Lid", "position": [0, 2, 0], "components": [
        {"component": "SphereCollider", "radius": 0.25, "isTrigger": true},
        {"component": "Rigidbody"},
        {"component": "CharacterJoint", "connectedBody": "", "anchor": [0, -0.5, 0], "swingAxis": [0, 0, 1],
         "lowTwistLimit": {"limit": -10}, "highTwistLimit": {"limit": 10, "bounciness": 0.5},
         "swing1Limit": {"limit": 20}, "swing2Limit": {"limit": 30, "contactDistance": 0.1}}]}]})";

// Copies twice, first from the template and then from the live copy, because references inside the
// copied tree have to point at the new tree in both cases.
TEST_F(WorldTest, InstantiateCopiesTheSettingsAndTheCopyBuildsItsOwnBodies) {
    GameObject& tpl = LoadTemplate(kCrate);
    // The template is a live object that its id resolves to, yet it adds nothing to the world: the
    // body count below is 2, from the copy alone.
    EXPECT_EQ(Object::Resolve(tpl.Id()), &tpl);
    GameObject& a = Instantiate(tpl, Vector3(0, 0, 0), Quat::Identity());
    RunFrames(2);
    auto* rb = a.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(rb->angularDrag, 0.2f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(a.GetComponent<BoxCollider>()->size, Vector3(1, 2, 3));
    EXPECT_EQ(a.GetComponent<BoxCollider>()->center, Vector3(0, 0.5f, 0));
    GameObject& lid = *a.Children()[0];
    auto* joint = lid.GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody.Get(), rb) << "the joint of the copy holds the copy's body";
    EXPECT_EQ(joint->swing2Limit.contactDistance, 0.1f);
    EXPECT_TRUE(joint->IsActive());
    EXPECT_TRUE(lid.GetComponent<SphereCollider>()->isTrigger);
    // Two bodies, the lid's trigger following its body, one joint.
    EXPECT_EQ(World().BodyCount(), 2u);
    EXPECT_EQ(World().CollisionObjectCount(), 3);
    EXPECT_EQ(World().ConstraintCount(), 1);

    // The source is now an object that already has bodies and a joint at work. The copy must build
    // its own, taking the bodies from 2 to 4, and its joint must hold b's body and not a's.
    GameObject& b = Instantiate(a, Vector3(10, 0, 0), Quat::Identity());
    RunFrames(2);
    EXPECT_EQ(World().BodyCount(), 4u);
    EXPECT_EQ(b.Children()[0]->GetComponent<CharacterJoint>()->connectedBody.Get(),
              b.GetComponent<Rigidbody>());
    RaycastHit hit;
    // The lid's sphere starts at x 10 with radius 0.25 and reaches x 10.25, while the box reaches
    // 10.5, so a ray at 10.4 passes the lid. The box top is at 0.5 + 2 / 2 = 1.5.
    ASSERT_TRUE(Physics::Raycast({10.4f, 10, 0}, {0, -1, 0}, hit)); // beside the lid
    EXPECT_EQ(hit.rigidbody.Get(), b.GetComponent<Rigidbody>()) << "the copy collides where it was placed";
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(WorldTest, DestroyingObjectsAndEndingTheSceneLeavesNothingBehind) {
    GameObject& tpl = LoadTemplate(kCrate);
    GameObject& a = Instantiate(tpl);
    GameObject& b = Instantiate(tpl);
    Box("Ground", {0, -1, 0}, {10, 1, 10});
    RunFrames(2);
    PhysicsWorld& world = World();
    // Two crates with three objects each, and the ground: 2 * 3 + 1 = 7.
    EXPECT_EQ(world.CollisionObjectCount(), 7);
    Destroy(a);
    // The effect of Destroy is checked after a frame has run. DestroyImmediate below is checked
    // with no frame in between.
    RunFrames(1);
    EXPECT_EQ(world.CollisionObjectCount(), 4);
    EXPECT_EQ(world.ConstraintCount(), 1);
    DestroyImmediate(b.Children()[0].get()); // the lid with its body, trigger and joint
    // Four objects less the lid's body and trigger leave the crate's body and the ground.
    EXPECT_EQ(world.CollisionObjectCount(), 2);
    EXPECT_EQ(world.ConstraintCount(), 0);
    b.GetComponent<BoxCollider>()->SetEnabled(false);
    RunFrames(1);
    // The collider that is left is the ground's; the crate still has its body, but its box is
    // disabled.
    EXPECT_EQ(world.ColliderCount(), 1u);
    size_t before = Object::LiveCount();
    // The reference world points into the old scene and must not be used after this call.
    engine->NewScene("Next"); // the old scene's world goes with it
    EXPECT_LT(Object::LiveCount(), before);
    EXPECT_EQ(engine->ActiveScene().FindSystem<PhysicsWorld>(), nullptr);
}

TEST_F(WorldTest, CollidersBelowABodyAreItsShape) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& cart = Create("Cart");
    cart.transform().SetPosition({0, 3, 0});
    Rigidbody& rb = Body(cart, 4);
    Ball("Wheel", {0, 2, 0}, 0.5f, &cart); // one unit below the cart's origin
    RunSeconds(3);
    // The ground's top is at y 0, so the wheel's centre comes to rest at its radius, 0.5, and the
    // cart's origin one unit above it at 1.5.
    EXPECT_NEAR(cart.transform().Position().y, 1.5f, 0.02f) << "the wheel carries the cart";
    EXPECT_NEAR(rb.WorldCenterOfMass().y, 0.5f, 0.02f) << "the centre of mass is at the only part";
    // The ground and the cart's body. The wheel has no object of its own, because its collider is
    // part of the body above it.
    EXPECT_EQ(World().CollisionObjectCount(), 2);
}

TEST_F(WorldTest, ARigidbodyAddedOrRemovedLaterTakesOrLeavesTheCollidersBelowIt) {
    GameObject& crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
    RunFrames(2);
    EXPECT_NEAR(crate.transform().Position().y, 5, 1e-6f) << "static without a body";
    auto& rb = crate.AddComponent<Rigidbody>();
    RunSeconds(0.5f);
    // Under a gravity of about 9.8, half a second of falling covers about 1.2 units, from 5 to
    // roughly 3.8.
    EXPECT_LT(crate.transform().Position().y, 4.0f) << "falls once it has one";
    DestroyImmediate(&rb);
    float y = crate.transform().Position().y;
    RunSeconds(0.5f);
    // The comparison is exact on purpose: once the body is gone, nothing may write this transform
    // any more.
    EXPECT_EQ(crate.transform().Position().y, y) << "static again";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The static collider must stand where the fall ended and not where the crate was created, so
    // the hit is half a box above the current y.
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
    EXPECT_FALSE(hit.rigidbody);
}

// The holder is moved, turned and scaled, so a world pose stored as a local one would be doubled,
// rotated and shifted, and the ball would leave x 10 and z 0.
TEST_F(WorldTest, BodiesWriteWorldPosesUnderAParentAndTeleportWithTheirTransforms) {
    GameObject& holder = Create("Holder");
    holder.transform().SetPosition({10, 0, 0});
    holder.transform().SetRotation(Quat::Euler(0, 90, 0));
    holder.transform().SetLocalScale({2, 2, 2});
    GameObject& ball = Ball("Ball", {10, 20, 0}, 0.5f, &holder);
    Rigidbody& rb = Body(ball);
    RunSeconds(1);
    Vector3 p = ball.transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    // One second of free fall covers about 4.9 units, which takes the ball from 20 to about 15.
    EXPECT_LT(p.y, 16);
    EXPECT_NEAR(rb.Position().y, p.y, 1e-4f);
    // Moving the transform teleports the body; it goes on from there, keeping its velocity.
    Vector3 v = rb.Velocity();
    ball.transform().SetPosition({0, 50, 0});
    RunFrames(2);
    EXPECT_NEAR(ball.transform().Position().x, 0, 1e-3f);
    EXPECT_GT(ball.transform().Position().y, 49);
    // Had the teleport reset the velocity, two frames of gravity would give far less speed than
    // the full second of falling before it.
    EXPECT_LT(rb.Velocity().y, v.y);
}

TEST_F(WorldTest, BodiesOnLayersThatIgnoreEachOtherPassThrough) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& low = Box("Low", {0, 0.5f, 0}, {1, 1, 1});
    GameObject& high = Box("High", {0, 2, 0}, {1, 1, 1});
    Body(low);
    Body(high);
    high.SetLayer(4);
    Physics::IgnoreLayerCollision(0, 4);
    RunSeconds(1);
    // Without contacts it falls about 4.9 units in the second, from 2 to about -3. Had it met the
    // lower box, it would rest at 1.5.
    EXPECT_LT(high.transform().Position().y, 0.6f) << "fell through the other box and the ground";
    EXPECT_NEAR(low.transform().Position().y, 0.5f, 0.02f);
    Physics::IgnoreLayerCollision(0, 4, false);
    // The box is below the ground by now, so it has to be lifted back above the other one before
    // the contacts can be seen again.
    high.transform().SetPosition({0, 2, 0});
    RunSeconds(2);
    EXPECT_NEAR(high.transform().Position().y, 1.5f, 0.05f) << "stacked once the layers meet again";
}

TEST_F(WorldTest, ABodyKeptAcrossSceneLoadsMovesToItsNewScenesWorld) {
    GameObject& keeper = Ball("Keeper", {0, 10, 0}, 0.5f);
    Body(keeper);
    RunFrames(2);
    DontDestroyOnLoad(keeper);
    engine->NewScene("Next"); // the old world goes; the body must not keep a pointer into it
    float y = keeper.transform().Position().y;
    RunSeconds(0.5f);
    EXPECT_LT(keeper.transform().Position().y, y - 0.5f) << "it goes on falling in the persistent scene";
    // The keeper lives in the persistent scene while "Next" is the active one, so this also shows
    // that a ray cast reaches the persistent scene's world.
    EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}));
    DestroyImmediate(&keeper);
    EXPECT_EQ(engine->PersistentScene().System<PhysicsWorld>().BodyCount(), 0u);
}

TEST_F(WorldTest, GravityAndTheGravitySwitch) {
    GameObject& a = Ball("A", {0, 0, 0}, 0.5f);
    GameObject& b = Ball("B", {5, 0, 0}, 0.5f);
    Rigidbody& ra = Body(a);
    Rigidbody& rb = Body(b);
    rb.SetUseGravity(false);
    Physics::SetGravity({0, 0, -2});
    // Fifty steps of 0.02 s make one second, so an acceleration of -2 gives a velocity of -2.
    Step(50);
    EXPECT_NEAR(ra.Velocity().z, -2, 1e-4f);
    EXPECT_NEAR(ra.Velocity().y, 0, 1e-6f);
    EXPECT_EQ(rb.Velocity(), Vector3(0));
    rb.SetUseGravity(true);
    Step(50);
    // Only the second run of 50 steps counts for this ball. Gravity held back while the switch was
    // off must not be made up for, or z would be -4.
    EXPECT_NEAR(rb.Velocity().z, -2, 1e-4f);
}

TEST_F(WorldTest, BoundsOfEachColliderKind) {
    GameObject& box = Box("Box", {1, 2, 3}, {2, 4, 6});
    box.transform().SetRotation(Quat::Euler(0, 90, 0));
    box.GetComponent<BoxCollider>()->center = {1, 0, 0};
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball.transform().SetLocalScale({1, 3, 2});
    GameObject& pill = Create("Pill");
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.direction = 0;
    capsule.height = 4;
    capsule.radius = 0.5f;
    GameObject& mesh = Create("Mesh");
    mesh.transform().SetPosition({0, 1, 0});
    mesh.AddComponent<MeshCollider>().SetTriangles({{0, 0, 0}, {2, 0, 0}, {0, 0, 3}}, {0, 1, 2});
    struct Case {
        const Collider* collider;
        Vector3 center, size;
    };
    // The quarter turn about y swaps the box's x and z sizes and turns its centre offset (1, 0, 0)
    // into (0, 0, -1), hence z 2. The sphere takes its largest scale: 2 * 0.5 * 3 = 3. The
    // capsule's height of 4 includes its caps. The flat triangle gives a box of zero height.
    const Case cases[] = {
        {box.GetComponent<Collider>(), {1, 2, 2}, {6, 4, 2}},
        {ball.GetComponent<Collider>(), {0, 0, 0}, {3, 3, 3}},
        {&capsule, {0, 0, 0}, {4, 1, 1}},
        {mesh.GetComponent<Collider>(), {1, 1, 1.5f}, {2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider->gameObject().name);
        Bounds b = c.collider->GetBounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.center[i], c.center[i], 1e-4f);
            EXPECT_NEAR(b.Size()[i], c.size[i], 1e-4f);
        }
    }
}

TEST_F(WorldTest, SceneDataSetsEveryField) {
    LoadScene(R"({"objects": [
        {"name": "Floor", "components": [{"component": "MeshCollider", "sharedMesh":
            {"vertices": [[-5, 0, -5], [5, 0, -5], [0, 0, 5]], "indices": [0, 2, 1],
             "uvs": [[0, 0], [1, 0], [0, 1]]}}]},
        {"name": "Pillar", "position": [3, 0, 0], "components": [
            {"component": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.25, "height": 3, "direction": 1,
             "isTrigger": false}]},
        {"name": "Door", "position": [0, 1, 0], "components": [
            {"component": "Rigidbody", "mass": 2},
            {"component": "BoxCollider", "size": [1, 2, 0.1]},
            {"component": "HingeJoint", "anchor": [-0.5, 0, 0], "axis": [0, 1, 0], "useLimits": true,
             "limits": {"min": -90, "max": 0, "bounciness": 0}, "useMotor": true,
             "motor": {"targetVelocity": 45, "force": 10}, "enableCollision": false,
             "autoConfigureConnectedAnchor": true, "connectedAnchor": [0, 0, 0]}]}]})");
    RunFrames(3);
    // The message is streamed only when the check fails, that is when the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    auto* hinge = GameObject::Find("Door")->GetComponent<HingeJoint>();
    EXPECT_TRUE(hinge->IsActive());
    EXPECT_EQ(hinge->motor.force, 10);
    // The data gives zero, but the automatic setting replaces it with the hinge's place in the
    // world: the door's x 0 plus the anchor's -0.5.
    EXPECT_NEAR(hinge->connectedAnchor.x, -0.5f, 1e-5f) << "written when the joint was made";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, -2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    // At z -2 the third vertex weighs (-2 + 5) / 10 = 0.3, and the other two share the rest
    // equally at 0.35 each because x is 0. With their uvs this gives u = 0.35 and v = 0.3.
    EXPECT_NEAR(hit.textureCoord.x, 0.35f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.3f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Pillar");
    // The capsule's centre is at y 1 and half of its height is 1.5, so its top is at 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

} // namespace
} // namespace ec::test
