/*
 * Checks how bodies move under gravity, forces, kinematic control and contact, and how bad values
 * are refused. Expected numbers come from closed formulas, which need the count of physics steps
 * rather than frames; a counting behaviour supplies it when frames are run, while other tests step
 * the world by hand so that a force acts for a known number of steps. The later tests compare two
 * whole simulations bit for bit, and feed invalid values through setters, direct field writes and
 * scene data, expecting a logged error and a body that carries on with good values.
 */
#include "PhysicsTest.h"
#include "TypeBuilder.h"

#include <cmath>
#include <functional>
#include <limits>

namespace ec::test {
namespace {

// Counts the physics steps (FixedUpdate runs once before each).
class StepCounter : public Behaviour {
    // Pairs with the EC_DEFINE_TYPE at the end of the namespace.
    EC_COMPONENT(StepCounter, Behaviour)
public:
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FreeFallFollowsTheAnalyticCurve) {
    GameObject& ball = Ball("Ball", {0, 100, 0}, 0.5f);
    Rigidbody& rb = Body(ball);
    auto& counter = ball.AddComponent<StepCounter>();
    const float g = 9.81f, dt = 0.02f;
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        // Frames are shorter than steps, 1/60 s against 0.02 s, so some frames run no step at all.
        // The formulas must use the steps really taken, not the frame number.
        int n = counter.steps;
        float t = n * dt;
        float y = ball.transform().Position().y;
        // Bullet integrates semi-implicitly (velocity first), which is exactly y0 - g dt² n(n+1)/2 ...
        ASSERT_NEAR(y, 100 - g * dt * dt * n * (n + 1) / 2, 2e-3f) << "after step " << n;
        // ... and stays within g dt t / 2 of the continuous curve.
        ASSERT_NEAR(y, 100 - 0.5f * g * t * t, 0.5f * g * dt * t + 2e-3f);
        // After n steps the speed is exactly g times n dt in either scheme; only the position
        // differs from the continuous curve. At n = 75 the fall is 11.18 m against 11.04 m, and
        // the gap of 0.147 is g dt t / 2.
        ASSERT_NEAR(rb.Velocity().y, -g * t, 1e-3f);
        ASSERT_EQ(ball.transform().Position().x, 0.0f);
    }
    EXPECT_EQ(counter.steps, 75) << "90 frames of 1/60 s are 75 steps of 0.02 s";
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    // A 2 kg ball of radius 0.5 (moment of inertia 2/5 m r² = 0.2), a push of 10 and a twist of 1 for one
    // step.
    struct Case {
        ForceMode mode;
        float dv; // m/s
        float dw; // rad/s
    };
    // Force and Acceleration are multiplied by the 0.02 s step, Impulse and VelocityChange are
    // not; Force and Impulse are divided by the mass or the moment of inertia. For the push of 10
    // this gives 0.1, 0.2, 5 and 10 m/s.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f, 1.0f / 0.2f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f, 1.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2, 1.0f / 0.2f},
        {ForceMode::VelocityChange, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& go = Ball("Ball", {0, 0, 0}, 0.5f);
        Rigidbody& rb = Body(go, 2);
        // With gravity and angular drag off, the push and the twist are the only things that
        // change the velocities.
        rb.useGravity = false;
        rb.angularDrag = 0;
        Step();
        rb.AddForce({10, 0, 0}, c.mode);
        rb.AddTorque({0, 1, 0}, c.mode);
        EXPECT_EQ(rb.Velocity(), Vector3(0)) << "nothing happens before the step";
        Step();
        EXPECT_NEAR(rb.Velocity().x, c.dv, 1e-4f);
        EXPECT_NEAR(rb.AngularVelocity().y, c.dw, 1e-4f);
        // A force left in place would act again here: in Force mode x would read 0.2 instead of
        // 0.1.
        Step();
        EXPECT_NEAR(rb.Velocity().x, c.dv, 1e-4f) << "a force acts for one step only";
        EXPECT_NEAR(rb.AngularVelocity().y, c.dw, 1e-4f);
        // The balls are all made at the origin, so each must be gone before the next case or they
        // would collide.
        DestroyImmediate(&go);
    }
}

TEST_F(RigidbodyTest, RelativeForcesAndForcesAtAPointActInTheRightFrame) {
    GameObject& go = Ball("Ball", {0, 0, 0}, 0.5f);
    go.transform().SetRotation(Quat::Euler(0, 90, 0)); // its forward (z) is world x
    Rigidbody& rb = Body(go, 1);
    rb.useGravity = false;
    rb.angularDrag = 0;
    Step();
    rb.AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    // A push along x on the top of the ball turns it about -z as well as moving it.
    rb.AddForceAtPosition({1, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
    Step();
    // Each push adds 1 m/s along world x: the relative one because the turned ball's z points
    // there, the impulse because 1 / 1 kg is 1.
    EXPECT_NEAR(rb.Velocity().x, 2, 1e-4f);
    EXPECT_NEAR(rb.Velocity().z, 0, 1e-4f);
    EXPECT_NEAR(rb.AngularVelocity().z, -0.5f / 0.1f, 1e-3f); // r × F = (0, 0, -0.5), I = 0.1
    // An explosion below pushes up, weaker with distance, and not at all beyond its radius.
    Vector3 before = rb.Velocity();
    // The distance counts from the body's centre: 2 of a radius of 4 leaves half, 5 m/s. Measured
    // from the ball's surface it would be 1.5 of 4 and give 6.25. The centre of the blast is taken
    // from the current position, as the ball has moved by now.
    rb.AddExplosionForce(10, rb.Position() + Vector3(0, -2, 0), 4, 0, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.Velocity().y - before.y, 10 * (1 - 2.0f / 4), 1e-3f);
    before = rb.Velocity();
    rb.AddExplosionForce(10, rb.Position() + Vector3(0, -5, 0), 4, 0, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(glm::length(rb.Velocity() - before), 0, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyLetGoWithAVelocityLeavesAlongIt) {
    GameObject& cart = Box("Cart", {0, 1, 0}, {1, 1, 2});
    Rigidbody& rb = Body(cart, 5, true);
    auto& mover = cart.AddComponent<TransformMover>();
    auto& counter = cart.AddComponent<StepCounter>();
    mover.velocity = {0, 0, 3};
    RunSeconds(0.5f);
    EXPECT_NEAR(cart.transform().Position().z, 1.5f, 1e-3f) << "a kinematic body follows its transform";
    // The body takes the transform's pose at a step, so it may trail by one step's travel: 3 m/s
    // times 0.02 s is 0.06.
    EXPECT_NEAR(rb.Position().z, 1.5f, 0.06f);

    // Must come before the release, or the mover would go on writing the transform every frame and
    // fight the simulated motion.
    mover.SetEnabled(false);
    Vector3 start = cart.transform().Position();
    rb.SetIsKinematic(false);
    rb.SetVelocity({0, 0, 5});
    EXPECT_EQ(rb.Velocity(), Vector3(0, 0, 5)) << "the new velocity reads back before the step";
    // The counter has been running since the cart was made, so only the difference gives the steps
    // of free flight.
    int firstStep = counter.steps;
    RunSeconds(1);
    int n = counter.steps - firstStep;
    ASSERT_GT(n, 40);
    Vector3 end = cart.transform().Position();
    EXPECT_NEAR(end.z - start.z, 5 * n * 0.02f, 1e-3f);
    EXPECT_NEAR(end.x, start.x, 1e-4f);
    // The same stepwise sum as in free fall. For 50 steps it is 9.81 * 0.0004 * 1275 = 5.0 m, and
    // there is no ground in this scene to cut it short.
    EXPECT_NEAR(start.y - end.y, 9.81f * 0.02f * 0.02f * n * (n + 1) / 2, 1e-3f) << "and falls meanwhile";
    EXPECT_NEAR(rb.Velocity().z, 5, 1e-4f);
}

TEST_F(RigidbodyTest, BodyRestingOnTheGroundSleepsAndWakesWhenPushed) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = Body(crate, 1);
    RunSeconds(4);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.05f);
    // An impulse of 200 on 1 kg gives 200 m/s, or 4 m in a single step, so three frames are plenty
    // to pass z = 1 and friction hardly matters.
    rb.AddForce({0, 0, 200}, ForceMode::Impulse);
    RunFrames(3);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_GT(crate.transform().Position().z, 1.0f);
}

TEST_F(RigidbodyTest, MoreCratesThanTheWorldPoolsContactsForAllRestOnTheGround) {
    Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    std::vector<GameObject*> crates;
    // A grid of 20 by 20 with a spacing of 1.5, where `i % 20` is the column and the integer
    // division `i / 20` the row. The crates are 0.5 apart and touch only the ground, onto which
    // they drop 0.1.
    for (int i = 0; i < 400; ++i) {
        GameObject& crate =
            Box("Crate" + std::to_string(i), {1.5f * (i % 20) - 15, 0.6f, 1.5f * (i / 20) - 15}, {1, 1, 1});
        Body(crate, 1);
        crates.push_back(&crate);
    }
    RunSeconds(1);
    // A crate that found no contact would have fallen about 4.9 m in this second, far outside the
    // tolerance.
    for (GameObject* crate : crates)
        EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.05f) << crate->name;
}

// A small scene with contacts, a joint chain and a trigger: every pose after three seconds.
std::vector<float> RunPile(Engine& engine) {
    // Each call starts from a new scene, so nothing of an earlier pile takes part. Only numbers
    // are returned, because the objects of one run need not outlive the next.
    engine.NewScene("Pile");
    Scene& s = engine.ActiveScene();
    auto box = [&](const std::string& name, Vector3 p, Vector3 size) -> GameObject& {
        GameObject& go = s.CreateObject(name);
        go.transform().SetPosition(p);
        go.AddComponent<BoxCollider>().size = size;
        return go;
    };
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    box("Zone", {0, 1, 0}, {3, 2, 3}).GetComponent<BoxCollider>()->isTrigger = true;
    std::vector<Transform*> moving;
    for (int i = 0; i < 8; ++i) {
        // Each crate is shifted and turned a little more than the one below, so the stack leans
        // and topples instead of standing still. A gap of 0.05 keeps upright crates apart at the
        // start.
        GameObject& go = box("Crate" + std::to_string(i), {0.1f * i, 0.6f + 1.05f * i, 0.05f * i}, {1, 1, 1});
        go.transform().SetRotation(Quat::Euler(0, 10.0f * i, 3.0f * i));
        go.AddComponent<Rigidbody>();
        moving.push_back(&go.transform());
    }
    engine.RunFrames(180, 1.0f / 60.0f);
    std::vector<float> poses;
    for (Transform* tr : moving) {
        Vector3 p = tr->Position();
        Quaternion q = tr->Rotation();
        // Seven values per crate, position then rotation, so 8 crates give 56 and index 1 is the
        // height of Crate0.
        poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
}

TEST_F(RigidbodyTest, TwoIdenticalRunsGiveIdenticalPoses) {
    std::vector<float> first = RunPile(*engine);
    std::vector<float> second = RunPile(*engine);
    ASSERT_EQ(first.size(), second.size());
    // Exact comparison is intended: a difference in the last bit already means that the two runs
    // took different paths.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "value " << i;
    // Two runs in which nothing moved would also be identical. Crate0 starts at y = 0.6 and has to
    // have left it.
    EXPECT_GT(std::fabs(first[1] - 0.6f), 1e-3f) << "the pile moved";
}

TEST_F(RigidbodyTest, BadInputIsRefusedWithAnErrorNamingTheObject) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(GameObject&, Rigidbody&, BoxCollider&)> act;
        std::string error;
    };
    // The lambdas with `[&]` borrow `nan` and `inf` from this function, which is fine because they
    // are only called in the loop below. Values written directly into a field pass no setter; they
    // are noticed in the steps that follow.
    const Case cases[] = {
        {"zero mass", [](GameObject&, Rigidbody& rb, BoxCollider&) { rb.SetMass(0); },
         "Rigidbody 'Crate': mass must be positive and finite, got 0; refused"},
        {"negative mass written directly", [](GameObject&, Rigidbody& rb, BoxCollider&) { rb.mass = -1; },
         "Rigidbody 'Crate': mass must be positive and finite, got -1; refused"},
        {"zero box size",
         [](GameObject&, Rigidbody&, BoxCollider& box) {
             box.SetSize({1, 0, 1});
         },
         "BoxCollider 'Crate': size must be positive and finite, got (1, 0, 1); refused"},
        {"negative box size written directly",
         [](GameObject&, Rigidbody&, BoxCollider& box) { box.size.x = -1; },
         "BoxCollider 'Crate': size must be positive and finite, got (-1, 1, 1); refused"},
        {"non-finite velocity",
         [&](GameObject&, Rigidbody& rb, BoxCollider&) {
             rb.SetVelocity({nan, 0, 0});
         },
         "Rigidbody 'Crate': SetVelocity needs a finite vector, got (nan, 0, 0); refused"},
        {"non-finite force",
         [&](GameObject&, Rigidbody& rb, BoxCollider&) {
             rb.AddForce({inf, 0, 0});
         },
         "Rigidbody 'Crate': AddForce needs a finite vector, got (inf, 0, 0); refused"},
        {"non-finite move",
         [&](GameObject&, Rigidbody& rb, BoxCollider&) {
             rb.MovePosition({0, inf, 0});
         },
         "Rigidbody 'Crate': MovePosition needs a finite vector, got (0, inf, 0); refused"},
        {"non-finite transform",
         [&](GameObject& go, Rigidbody&, BoxCollider&) {
             go.transform().SetPosition({nan, 0, 0});
         },
         "Rigidbody 'Crate': its transform's position or rotation is not finite; the body keeps its last "
         "pose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectError(c.error);
        // Empties the log so that the count below sees this case alone.
        log->Clear();
        GameObject& go = Box("Crate", {0, 10, 0}, {1, 1, 1});
        auto& box = *go.GetComponent<BoxCollider>();
        Rigidbody& rb = Body(go, 2);
        Step(2);
        c.act(go, rb, box);
        Step(3);
        // Three steps follow the bad value, yet the message must appear once, not once per step.
        EXPECT_EQ(CountLogged(c.error), 1u);
        // The value from before the bad write is kept: 2, not the default mass of 1.
        EXPECT_EQ(rb.mass, 2.0f);
        EXPECT_EQ(box.size, Vector3(1));
        EXPECT_TRUE(Vec3::IsFinite(rb.Position()) && Vec3::IsFinite(rb.Velocity()));
        EXPECT_TRUE(Vec3::IsFinite(go.transform().Position())) << "the body writes its good pose back";
        // Gravity has to act in all five steps, two before the bad value and three after: 5 * 0.02
        // * 9.81 = 0.98, while four would give only 0.78.
        EXPECT_LT(rb.Velocity().y, -0.9f) << "and goes on falling";
        DestroyImmediate(&go);
    }
}

TEST_F(RigidbodyTest, BadValuesInSceneDataFallBackToTheDefaults) {
    // Announced before loading, since the errors may already be logged while the scene is read.
    ExpectError("Rigidbody 'Crate': mass must be positive and finite, got 0; refused");
    ExpectError("Rigidbody 'Crate': drag must be finite and not negative, got -1; refused");
    ExpectError("BoxCollider 'Crate': size must be positive and finite, got (0, 1, 1); refused");
    LoadScene(R"({"objects": [{"name": "Crate", "position": [0, 5, 0], "components": [
        {"component": "Rigidbody", "mass": 0, "drag": -1},
        {"component": "BoxCollider", "size": [0, 1, 1]}]}]})");
    // Two frames last 0.033 s, enough for one step of 0.02 s. That drops the crate by about 0.004,
    // which the last check relies on.
    RunFrames(2);
    EXPECT_TRUE(Logged("Rigidbody 'Crate': mass must be positive and finite, got 0; refused"));
    EXPECT_TRUE(Logged("Rigidbody 'Crate': drag must be finite and not negative, got -1; refused"));
    EXPECT_TRUE(Logged("BoxCollider 'Crate': size must be positive and finite, got (0, 1, 1); refused"));
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    // Data from a scene has no earlier good value to keep, so the default of 1 applies, for the
    // mass as for each side of the box.
    EXPECT_EQ(crate->GetComponent<Rigidbody>()->mass, 1.0f);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->size, Vector3(1));
    EXPECT_LT(crate->transform().Position().y, 5.0f);
}

// StepCounter exists only in this unnamed namespace, so its type has to be defined here too,
// unlike the shared probes of the fixture.
EC_DEFINE_TYPE(StepCounter)

} // namespace
} // namespace ec::test
