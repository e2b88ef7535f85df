/*
 * Tests each physics demo component in a small scene built by code: the test sets the component's
 * fields, calls it, steps the engine and compares positions, events, log lines or colliders.
 * Frames have a fixed length, so expected values follow from the number of frames run. Gravity and
 * the frame time are engine settings, not fields of a component, so a test that needs its own sets
 * them before it runs frames.
 */
#include "prototypes/physics/PhysicsDemo.h"

#include "MeshFilter.h"
#include "MeshRenderer.h"
#include "Physics.h"
#include "PrototypeTest.h"
#include "prototypes/physics/CreateBoxColliderByInternals.h"
#include "prototypes/physics/ParticleSystemPhysicsDemo.h"
#include "prototypes/physics/PingPongPhysic.h"
#include "prototypes/physics/PrimitiveModule.h"
#include "prototypes/physics/TestAnimator.h"
#include "prototypes/physics/TestCorExecOrder.h"
#include "toolkit/CoroutineActions.h"

#include <algorithm>
#include <cmath>

namespace ec::test {
namespace {

class PhysicsDemoTest : public PrototypeTest {
protected:
    // Runs before each test body, in the scene the test starts with. A test that opens a new scene
    // loses this object and has to create it again.
    PhysicsDemoTest() { Create("CoroutineActions").AddComponent<CoroutineActions>(); }
};

// A push of 2 units up over one second, its curve rising straight to 1 at the half and back.
PingPongPhysic& MakePingPong(GameObject& owner, Transform& target) {
    auto& pp = owner.AddComponent<PingPongPhysic>();
    pp.targetTr = &target;
    pp.distance = 2;
    pp.direction = {0, 1, 0};
    // Each key holds time, value and the slopes before and after it. Slopes of 2 and -2 match the
    // straight lines between the keys, so the value at 0.25 is 0.5 and the push stands at 2 * 0.5
    // = 1 unit.
    pp.moveCurve = AnimationCurve({{0, 0, 2, 2}, {0.5f, 1, 2, -2}, {1, 0, -2, -2}});
    return pp;
}

TEST_F(PhysicsDemoTest, APushGoesOutAndBackRaisingItsEventsAndRunsOneQueuedPush) {
    GameObject& node = Create("Node");
    // A start away from the origin shows that the push is added to the resting place and does not
    // replace it: the far end is (1, 2, 0).
    node.transform().SetLocalPosition({1, 0, 0});
    auto& pp = MakePingPong(Create("Pusher"), node.transform());
    int maxReached = 0, stopped = 0;
    pp.OnMaxReachedEvent().Add([&] { ++maxReached; });
    pp.OnStoppedEvent().Add([&] { ++stopped; });
    pp.Execute();
    EXPECT_EQ(pp.state, PingPongPhysic::State::Ping);
    RunFrames(15); // a quarter of the way
    EXPECT_NEAR(node.transform().LocalPosition().y, 1, 0.02);
    // Asked twice during a running push, but the queue is a single flag, so only one further push
    // follows. The event counts of 2 at the end confirm it.
    pp.Execute();
    pp.Execute();
    EXPECT_TRUE(pp.IsExecutionQueued()) << "one push queued, however often asked";
    RunFrames(15);
    EXPECT_EQ(pp.state, PingPongPhysic::State::Pong);
    // Compared exactly, since the push is set to the turning point when it gets there and does not
    // overshoot by part of a frame.
    EXPECT_EQ(pp.progress, 0.5f);
    EXPECT_EQ(node.transform().LocalPosition(), Vector3(1, 2, 0)) << "the far end exactly";
    EXPECT_EQ(maxReached, 1);
    RunFrames(31); // 60 frames of 1/60 s add up to a hair under 1
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(pp.state, PingPongPhysic::State::Ping) << "the queued push starts at once";
    EXPECT_FALSE(pp.IsExecutionQueued());
    RunFrames(61);
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(maxReached, 2);
    EXPECT_EQ(pp.state, PingPongPhysic::State::None);
    EXPECT_EQ(pp.progress, 0);
    EXPECT_EQ(node.transform().LocalPosition(), Vector3(1, 0, 0)) << "back at rest";

    // With queueing off, a request during a running push is dropped.
    pp.isQueueExectution = false;
    pp.Execute();
    pp.Execute();
    EXPECT_FALSE(pp.IsExecutionQueued());
}

TEST_F(PhysicsDemoTest, AimingAtAPointSetsTheDistanceAndDirection) {
    GameObject& node = Create("Node");
    auto& pp = MakePingPong(Create("Pusher"), node.transform());
    // From the origin to (3, 0, 4) is 5 units, and dividing by 5 gives the unit direction (0.6, 0,
    // 0.8).
    pp.ExecuteTargetPosition({3, 0, 4});
    EXPECT_FLOAT_EQ(pp.distance, 5);
    EXPECT_NEAR(Vec3::Distance(pp.direction, {0.6f, 0, 0.8f}), 0, 1e-6);
    EXPECT_EQ(pp.state, PingPongPhysic::State::Ping);
    // Outlasts the one-second push, so the node is back at rest and the next call starts a new
    // push instead of meeting a running one.
    RunSeconds(2);
    // A point where the node already is keeps the direction instead of turning it into NaN.
    pp.ExecuteTargetPosition(node.transform().Position());
    EXPECT_EQ(pp.distance, 0);
    EXPECT_NEAR(Vec3::Distance(pp.direction, {0.6f, 0, 0.8f}), 0, 1e-6);
    RunSeconds(0.3f);
    EXPECT_TRUE(std::isfinite(node.transform().Position().x));
}

TEST_F(PhysicsDemoTest, LaterAccessesOfTheEventsAreTracedWhenTheInstanceAsks) {
    GameObject& node = Create("Node");
    auto& quiet = MakePingPong(Create("Quiet"), node.transform());
    auto& loud = MakePingPong(Create("Loud"), node.transform());
    loud.isDebug = true;
    // Each event is fetched twice on both instances. The first access is silent, and the second is
    // logged only where that instance's switch is on, so eight accesses give two lines, both from
    // the loud one.
    for (auto* pp : {&quiet, &loud}) {
        pp->OnMaxReachedEvent();
        pp->OnMaxReachedEvent();
        pp->OnStoppedEvent();
        pp->OnStoppedEvent();
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "<color=#00FF00>PingPongPhysic: Event OnMaxReachedEvent is called</color>",
                           "<color=#00FF00>PingPongPhysic: Event OnStoppedEvent is called</color>"}));
}

// One row of the table: a force, the hook that applies it and the motion expected. The flags are
// compared both ways, so false demands that the motion stays at or below its threshold.
struct ForceCase {
    PhysicsDemo::ForceType type;
    PhysicsDemo::UpdateType hook;
    bool spins, rises, movesForward;
};

TEST_F(PhysicsDemoTest, EachForceRunsForOneSecondInItsHook) {
    using F = PhysicsDemo::ForceType;
    using U = PhysicsDemo::UpdateType;
    // The force at a position acts at (0.5, 0, 0), off the centre, so it turns the box as well as
    // pushing it. The explosion sits below and behind, at (0, -0.5, -0.5), on a line through the
    // centre, so it lifts and pushes without spin. Torques turn the box in place.
    const ForceCase cases[] = {
        {F::AddForce, U::FixedUpdate, false, false, true},
        {F::AddRelativeForce, U::Update, false, false, true},
        {F::AddForceAtPosition, U::LateUpdate, true, false, true},
        {F::AddTorque, U::FixedUpdate, true, false, false},
        {F::AddRelativeTorque, U::FixedUpdate, true, false, false},
        {F::AddExplosionForce, U::FixedUpdate, false, true, true},
    };
    for (const auto& c : cases) {
        // Adds the force's number to any failure, as the checks are the same lines for every row.
        SCOPED_TRACE(static_cast<int>(c.type));
        engine->NewScene("Case");
        Create("CoroutineActions").AddComponent<CoroutineActions>();
        // Without gravity, any change in height comes from the force under test.
        Physics::SetGravity({0, 0, 0});
        GameObject& box = Create("Box");
        box.AddComponent<BoxCollider>();
        auto& rb = box.AddComponent<Rigidbody>();
        auto& demo = box.AddComponent<PhysicsDemo>();
        // Disabled before the first frame, so that no force is applied and no time counted until
        // the one-second run is asked for.
        demo.SetEnabled(false);
        demo.rb = &rb;
        demo.force = 50;
        demo.forceMode = ForceMode::Acceleration;
        demo.forceType = c.type;
        demo.updateType = c.hook;
        demo.position = {0.5f, 0, 0};
        demo.explosionForce = 5;
        demo.explosionPosition = {0, -0.5f, -0.5f};
        demo.explosionRadius = 4;
        demo.resetPos = {0, 3, 0};
        RunFrames(1);
        EXPECT_EQ(demo.deltaTime, 0) << "off until asked";
        demo.EnableFor1SecAndFreeze();
        EXPECT_TRUE(demo.IsEnabled());
        // The motion is sampled halfway through the run; together with the 0.55 s below this
        // passes the one-second mark, when the component must have switched itself off.
        RunSeconds(0.5f);
        const Vector3 p = box.transform().Position();
        EXPECT_EQ(Vec3::Magnitude(rb.AngularVelocity()) > 0.1f, c.spins);
        EXPECT_EQ(p.y > 0.01f, c.rises);
        EXPECT_EQ(p.z > 0.01f, c.movesForward);
        RunSeconds(0.55f);
        EXPECT_FALSE(demo.IsEnabled());
        EXPECT_NEAR(demo.execTime, 1, 0.02);
        EXPECT_NEAR(demo.deltaTime, 1, 0.04);
        // Frozen: what is left is at most the force of the frame it stopped in.
        EXPECT_LT(Vec3::Magnitude(rb.Velocity()), 0.05f);
        demo.ResetPos();
        // The place is checked after two more frames, so a body that kept moving or was put back
        // by the physics would be noticed.
        RunFrames(2);
        EXPECT_NEAR(Vec3::Distance(box.transform().Position(), {0, 3, 0}), 0, 1e-4);
    }
    // Gravity is a global setting and has to be restored for the tests that follow.
    Physics::ResetSettings();
}

TEST_F(PhysicsDemoTest, TheParticleOperationsCountMoveSpeedUpAndCopy) {
    GameObject& go = Create("Particles");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main.playOnAwake = false;
    // Without a start speed, the velocities come only from the demo's operations.
    ps.main.startSpeed = 0;
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    auto& demo = go.AddComponent<ParticleSystemPhysicsDemo>();
    demo.ps = &ps;
    demo.velocityToAdd = {0, 1, 0};
    demo.addNewPos = {5, 5, 5};
    // A new particle copies the velocity of the last one, as checked below, so an empty system has
    // nothing to copy and stays empty.
    demo.AddParticle();
    demo.GetParticlesCount();
    EXPECT_TRUE(Logged("Count: 0")) << "an empty system adds none";
    ps.Emit(3);
    std::vector<Particle> before;
    ps.GetParticles(before);
    // No frame runs between the two snapshots, so the differences are the demo's alone. The
    // particle is added last so that its copied velocity includes the increase; its position comes
    // from addNewPos.
    demo.MoveAll();
    demo.VelocityAll();
    demo.AddParticle();
    std::vector<Particle> after;
    ps.GetParticles(after);
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(after[i].position, before[i].position + Vector3(0, 1, 0));
        EXPECT_EQ(after[i].velocity, before[i].velocity + Vector3(0, 1, 0));
    }
    EXPECT_EQ(after[3].position, Vector3(5, 5, 5));
    EXPECT_EQ(after[3].velocity, after[2].velocity);
    demo.GetParticlesCount();
    EXPECT_TRUE(Logged("Count: 4"));
    const std::string details = Texts()[Texts().size() - 2]; // a copy: Texts() is a temporary
    EXPECT_EQ(std::count(details.begin(), details.end(), '\n'), 7) << details;
}

TEST_F(PhysicsDemoTest, TheOrderProbeWritesTheEnginesFrameOrder) {
    // A frame time no multiple of the physics step comes near, so each frame's step count is certain.
    constexpr float dt = 0.0173f;
    // Set before the probe exists, so that all of its frames have this length.
    engine->SetFixedFrameTime(dt);
    Create("Probe").AddComponent<TestCorExecOrder>();
    EXPECT_EQ(engine->TargetFrameRate(), 60);
    // Both routines write their first line before any hook runs and then wait.
    std::vector<std::string> expected = {"Pre fix", "Pre UpdateCoroutine"};
    double accumulated = 0;
    for (int frame = 0; frame < 12; ++frame) {
        // Repeats the engine's step counting. Frame 1 reaches 0.0173 and gets no step; frame 2
        // reaches 0.0346, gets one and keeps 0.0146. A frame is shorter than a step, so there is
        // never more than one per frame, and the 12 frames, 0.2076 s in all, give 10.
        accumulated += dt;
        // Documented order: physics steps (their hooks, then the routines waiting for a step), the
        // per-frame hooks, and at the end of the frame the routines waiting for it.
        while (accumulated >= 0.02) {
            accumulated -= 0.02;
            expected.insert(expected.end(), {"FixedUpdate", "After fix", "Pre fix"});
        }
        // A resumed routine writes its "After" line and goes straight round to its next wait, so
        // the following "Pre" line belongs to the same frame.
        expected.insert(expected.end(), {"Update", "After UpdateCoroutine", "Pre UpdateCoroutine"});
        engine->Frame(dt);
    }
    EXPECT_EQ(Texts(), expected);
}

TEST_F(PhysicsDemoTest, TheStateMachineTesterSetsItsParameterAndSpeed) {
    GameObject& go = Create("Spinner");
    auto& anim = go.AddComponent<Animator>();
    anim.controller =
        AssetStore::Get().Load<AnimatorController>("animation/prototypes/SpinnerController.json");
    auto& tester = go.AddComponent<TestAnimator>();
    tester.m_targetAnimator = &anim;
    tester.m_boolName = "IsSpinning";
    tester.m_boolValue = true;
    tester.m_speed = 2;
    tester.SetBool();
    tester.SetSpeed();
    EXPECT_TRUE(anim.GetBool("IsSpinning"));
    EXPECT_EQ(anim.speed, 2);
    // The parameter is set at once, but the state changes only as the animator runs, so it gets
    // half a second to reach the spin.
    RunSeconds(0.5f);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Spin"));
}

TEST_F(PhysicsDemoTest, TheFittedColliderEnclosesTheMeshesInTheObjectsOwnFrame) {
    GameObject& crate = Create("Crate");
    crate.transform().SetPosition({10, 2, 0});
    crate.transform().SetLocalScale({2, 2, 2});
    GameObject& lid = PrimitiveModule::Create(PrimitiveType::Cube, {10, 3, 0}, 1);
    // Passing true keeps the cube's place and size in the world, although the parent is scaled by
    // 2.
    lid.transform().SetParent(&crate.transform(), true);
    GameObject& side = PrimitiveModule::Create(PrimitiveType::Cube, {11, 2, 0}, 1);
    side.transform().SetParent(&crate.transform(), true);
    EXPECT_EQ(side.GetComponent<MeshFilter>()->sharedMesh->name, "Cube");
    auto& fitter = crate.AddComponent<CreateBoxColliderByInternals>();
    fitter.CreateBoxCollider();
    auto* box = crate.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // World x 9.5..11.5, y 1.5..3.5, z -0.5..0.5; in the crate's frame (half scale, centred on it).
    EXPECT_NEAR(Vec3::Distance(box->center, {0.25f, 0.25f, 0}), 0, 1e-5);
    // The world size (2, 2, 1) is halved by the crate's scale. The centre likewise: (10.5, 2.5, 0)
    // less the crate's position is (0.5, 0.5, 0), and half of that is (0.25, 0.25, 0).
    EXPECT_NEAR(Vec3::Distance(box->size, {1, 1, 0.5f}), 0, 1e-5);
    // Takes the fitted box back through the crate's transform: 0.25 * 2 + 10 = 10.5, the middle of
    // the two cubes.
    EXPECT_NEAR(Vec3::Distance(box->GetBounds().center, {10.5f, 2.5f, 0}), 0, 1e-4);
}

} // namespace
} // namespace ec::test
