/*
 * Runs jointed bodies through simulated scenes and judges them by measured positions rather than
 * by solver internals. The fixture assembles a ragdoll part by part, parents before children,
 * because a joint takes the Rigidbody its parent already has. Each part is also recorded in a
 * shared list, so a test can switch or push all limbs in one loop. The tests then run frames,
 * compare the result with what an ideal joint would give, within a tolerance for the solver, and
 * count the world's constraints to see which joints exist.
 */
#include "CharacterJoint.h"
#include "FixedJoint.h"
#include "HingeJoint.h"
#include "PhysicsTest.h"

namespace ec::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    struct Limb {
        GameObject* go;
        Rigidbody* body;
        Collider* collider;
    };
    // Part appends here in creation order, so entry 0 is the pelvis. The list owns nothing: its
    // pointers are good only while the objects live.
    std::vector<Limb> limbs;

    // One part of the ragdoll, placed relative to its parent part and jointed to it at `anchor` (own space).
    GameObject& Part(const std::string& name, GameObject* parent, Vector3 local, Vector3 anchor,
                     std::function<Collider&(GameObject&)> shape, float mass, bool jointed = true) {
        GameObject& go = Create(name, parent);
        go.transform().SetLocalPosition(local);
        Collider& c = shape(go);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.mass = mass;
        // A jointed part needs a parent that already carries a Rigidbody. `connectedAnchor` is not
        // set here although WorstGap reads it, so the ragdoll relies on the joint filling it in
        // from the starting pose.
        if (jointed) {
            auto& j = go.AddComponent<CharacterJoint>();
            j.connectedBody = parent->GetComponent<Rigidbody>();
            j.anchor = anchor;
        }
        limbs.push_back({&go, &rb, &c});
        return go;
    }
    // Returns a recipe instead of a collider, because the object does not exist until Part creates
    // it. The size is captured by value since the lambda outlives this call.
    static std::function<Collider&(GameObject&)> BoxShape(Vector3 size) {
        return [size](GameObject& go) -> Collider& {
            auto& b = go.AddComponent<BoxCollider>();
            b.size = size;
            return b;
        };
    }
    // Direction 0 lays the capsule along x, as the arms need; 1 stands it along y, for the legs.
    static std::function<Collider&(GameObject&)> Capsule(float radius, float height, int direction) {
        return [=](GameObject& go) -> Collider& {
            auto& c = go.AddComponent<CapsuleCollider>();
            c.radius = radius;
            c.height = height;
            c.direction = direction;
            return c;
        };
    }

    // An 11-body ragdoll: pelvis, spine, head, two arms and two legs of two parts each.
    GameObject& Ragdoll(GameObject* parent, Vector3 local) {
        // The pelvis is the root and gets no joint, which is why 11 bodies make 10 constraints.
        // Its parent may therefore lack a Rigidbody, as the cart does.
        GameObject& pelvis = Part("Pelvis", parent, local, {}, BoxShape({0.3f, 0.2f, 0.2f}), 3, false);
        GameObject& spine =
            Part("Spine", &pelvis, {0, 0.3f, 0}, {0, -0.15f, 0}, BoxShape({0.3f, 0.35f, 0.2f}), 3);
        Part(
            "Head", &spine, {0, 0.32f, 0}, {0, -0.15f, 0},
            [](GameObject& go) -> Collider& {
                auto& s = go.AddComponent<SphereCollider>();
                s.radius = 0.12f;
                return s;
            },
            1);
        // `side` mirrors the x values. The left upper arm sits at x -0.28 with its anchor at
        // +0.15, so the shoulder is at -0.13 in the spine's space; on the right it is at +0.13.
        for (float side : {-1.0f, 1.0f}) {
            std::string s = side < 0 ? "L" : "R";
            GameObject& upperArm = Part("UpperArm" + s, &spine, {0.28f * side, 0.1f, 0},
                                        {-0.15f * side, 0, 0}, Capsule(0.05f, 0.3f, 0), 1);
            Part("LowerArm" + s, &upperArm, {0.31f * side, 0, 0}, {-0.15f * side, 0, 0},
                 Capsule(0.045f, 0.3f, 0), 0.8f);
            GameObject& upperLeg = Part("UpperLeg" + s, &pelvis, {0.1f * side, -0.32f, 0}, {0, 0.2f, 0},
                                        Capsule(0.07f, 0.4f, 1), 2);
            Part("LowerLeg" + s, &upperLeg, {0, -0.42f, 0}, {0, 0.2f, 0}, Capsule(0.06f, 0.4f, 1), 1.5f);
        }
        return pelvis;
    }

    // The largest distance between the two ends of any joint.
    float WorstGap() {
        // Both anchors are turned into world points, which coincide for a perfect joint. Each
        // joint in the scene must have a connected body, because it is dereferenced without a
        // check.
        float worst = 0;
        for (auto* j : FindObjectsOfType<Joint>()) {
            Vector3 own = j->transform().TransformPoint(j->anchor);
            Vector3 other = j->connectedBody->transform().TransformPoint(j->connectedAnchor);
            worst = std::max(worst, Vec3::Distance(own, other));
        }
        return worst;
    }
};

TEST_F(JointTest, RagdollLimbsStayConnectedWhileFalling) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& cart = Create("Cart");
    cart.transform().SetPosition({0, 3, 0});
    GameObject& ragdoll = Ragdoll(&cart, {0, 1, 0});
    ASSERT_EQ(limbs.size(), 11u);
    // Set up as the game does: limbs kinematic and without colliders while the animation drives them.
    for (Limb& l : limbs) {
        l.body->SetIsKinematic(true);
        l.collider->SetEnabled(false);
    }
    auto& mover = cart.AddComponent<TransformMover>();
    mover.velocity = {0, 0, 4};
    RunSeconds(0.5f);
    EXPECT_EQ(World().ConstraintCount(), 10);
    // The cart moves every frame but a body only moves with a physics step. At 4 m/s one 0.02 s
    // step is 0.08 m, so a lag of that size passes.
    EXPECT_NEAR(limbs[0].body->Position().z, cart.transform().Position().z, 0.1f) << "kinematic limbs follow";

    // Going limp: leave the cart keeping the pose, then physics, colliders and a push for every limb.
    ragdoll.transform().SetParent(nullptr, true);
    mover.SetEnabled(false);
    for (Limb& l : limbs) {
        l.body->SetIsKinematic(false);
        l.collider->SetEnabled(true);
        l.body->AddForce(Vector3(1, 0.3f, 2) * 40.0f);
    }
    // In the air the joints hold tight; the landing stretches them for a few steps (Bullet's impulse solver),
    // never so far that a limb comes loose, and they are tight again once it lies still.
    float inAir = 0, worst = 0;
    int airborneFrames = 0;
    for (int i = 0; i < 180; ++i) {
        RunFrames(1);
        float gap = WorstGap();
        worst = std::max(worst, gap);
        // A frame counts as airborne only if the lowest point of every limb's bounds is above
        // 0.05; the ground's top is at 0. One touching foot is enough to leave `inAir` alone.
        bool airborne = true;
        for (Limb& l : limbs)
            airborne = airborne && l.collider->GetBounds().Min().y > 0.05f;
        if (airborne) {
            inAir = std::max(inAir, gap);
            ++airborneFrames;
        }
    }
    // Guards the next check: with no airborne frames `inAir` would still be 0 and pass. The lowest
    // leg starts about 3 m up, roughly 47 frames of fall even without the upward push.
    EXPECT_GT(airborneFrames, 30);
    EXPECT_LT(inAir, 0.01f);
    EXPECT_LT(worst, 0.2f);
    // Measured afresh after the three seconds, so it judges the resting pose, while `worst` also
    // holds the landing.
    EXPECT_LT(WorstGap(), 0.02f);
    EXPECT_EQ(World().ConstraintCount(), 10);
    float pelvisY = ragdoll.transform().Position().y;
    EXPECT_LT(pelvisY, 1.0f) << "it fell to the ground";
    EXPECT_GT(pelvisY, 0.0f) << "and lies on it";
    for (Limb& l : limbs)
        EXPECT_TRUE(Vec3::IsFinite(l.go->transform().Position()));
}

TEST_F(JointTest, HingeTurnsOnlyAboutItsAxisWithinItsLimits) {
    for (bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limited" : "free");
        // The ball hangs one unit below its pivot, so its distance from the origin is the arm's
        // length and needs no further conversion.
        GameObject& bob = Ball("Bob", {0, -1, 0}, 0.1f);
        auto& rb = Body(bob, 1);
        auto& hinge = bob.AddComponent<HingeJoint>();
        hinge.anchor = {0, 1, 0}; // the pivot at the world origin
        hinge.axis = {0, 0, 1};
        hinge.useLimits = limited;
        hinge.limits = {-30, 30};
        // The x part swings the ball; the z part runs along the hinge axis and must be absorbed by
        // the joint. At 4 m/s the ball can rise 16 / 19.62 = 0.82, an angle of about 79 degrees,
        // well past both the limit of 30 and the 60 asked of the free hinge.
        rb.SetVelocity({4, 0, 1});
        float widest = 0;
        for (int i = 0; i < 120; ++i) {
            RunFrames(1);
            Vector3 p = bob.transform().Position();
            ASSERT_NEAR(p.z, 0, 2e-3f) << "stays in the plane across the axis";
            ASSERT_NEAR(glm::length(p), 1, 2e-2f)
                << "at the arm's length (as close as Bullet's hinge holds it)";
            // The angle is measured from straight down and is the same for either side: (0.5,
            // -0.87) and (-0.5, -0.87) both give 30 degrees.
            widest = std::max(widest, std::atan2(std::fabs(p.x), -p.y) * Mathf::Rad2Deg);
        }
        if (limited)
            EXPECT_NEAR(widest, 30, 3);
        else
            EXPECT_GT(widest, 60);
        // Removes the ball and its hinge, so the limited run does not start with a second ball in
        // the same place.
        DestroyImmediate(&bob);
    }
}

TEST_F(JointTest, AJointWaitsForItsBodyAndSaysWhatIsMissing) {
    ExpectError("HingeJoint 'Arm': it needs a Rigidbody on its own object; the joint is not made");
    ExpectError("FixedJoint 'Arm': axis must be a finite, non-zero direction; the joint is not made");
    GameObject& arm = Ball("Arm", {0, -1, 0}, 0.1f);
    auto& hinge = arm.AddComponent<HingeJoint>();
    hinge.anchor = {0, 1, 0};
    RunFrames(2);
    EXPECT_TRUE(Logged("HingeJoint 'Arm': it needs a Rigidbody on its own object; the joint is not made"));
    EXPECT_FALSE(hinge.IsActive());
    // The joint was refused two frames ago, but adding the body is enough: it is tried again
    // without being recreated.
    Body(arm);
    RunFrames(2);
    EXPECT_TRUE(hinge.IsActive()) << "made once the body is there";
    hinge.axis = {0, 0, 0};
    auto& broken = arm.AddComponent<FixedJoint>();
    broken.axis = {0, 0, 0};
    RunFrames(2);
    EXPECT_TRUE(Logged("FixedJoint 'Arm': axis must be a finite, non-zero direction; the joint is not made"));
    // The one constraint is the hinge, made while its axis was still good; zeroing the axis
    // afterwards does not take it away, and the FixedJoint adds none.
    EXPECT_EQ(World().ConstraintCount(), 1);
}

TEST_F(JointTest, FixedJointKeepsTheRelativePoseAndGoesWithItsBody) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& a = Box("A", {0, 3, 0}, {1, 1, 1});
    GameObject& b = Box("B", {1.2f, 3.5f, 0}, {0.5f, 0.5f, 0.5f});
    auto& ra = Body(a, 2);
    Body(b, 1);
    auto& glue = b.AddComponent<FixedJoint>();
    glue.connectedBody = &ra;
    ra.SetAngularVelocity({0, 3, 2});
    // B's centre is kept in A's own space, so the falling and spinning of the pair cancel out and
    // only slip between the two is measured.
    Vector3 start = a.transform().InverseTransformPoint(b.transform().Position());
    float worst = 0;
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        worst = std::max(
            worst, Vec3::Distance(a.transform().InverseTransformPoint(b.transform().Position()), start));
    }
    EXPECT_LT(worst, 0.02f);
    EXPECT_TRUE(glue.IsActive());
    // `a` and `ra` are dangling from here on; only `b` and its joint may still be used.
    DestroyImmediate(&a);
    EXPECT_FALSE(glue.IsActive()) << "the joint goes with the connected body";
    EXPECT_EQ(World().ConstraintCount(), 0);
    RunFrames(10);
    EXPECT_LT(b.transform().Position().y, 3.0f) << "and the other body falls freely";
}

} // namespace
} // namespace ec::test
