// The frame's phase times, measured with a clock that only the hooks move: every phase gets exactly the
// time its hooks spent, the phases add up to the frame, and the smoothed times follow the last ones.

#include "Engine.h"
#include "Routine.h"
#include "SceneTest.h"
#include "TypeBuilder.h"

namespace ec::test {
namespace {

int64_t fakeNanos = 0;
int64_t FakeClock() {
    return fakeNanos;
}
void Spend(double milliseconds) {
    fakeNanos += static_cast<int64_t>(milliseconds * 1e6);
}

Routine EveryFrame() {
    for (;;) {
        co_await NextFrame();
        Spend(5);
        co_await WaitForEndOfFrame();
        Spend(7);
    }
}

// Spends a known time in each hook; its routine spends some after the Updates and at the end of the frame.
class TimeSpender : public Behaviour {
    EC_COMPONENT(TimeSpender, Behaviour)
protected:
    void Start() override {
        Spend(1);
        StartCoroutine(EveryFrame());
    }
    void FixedUpdate() override { Spend(2); }
    void Update() override { Spend(3); }
    void LateUpdate() override { Spend(4); }
};
EC_DEFINE_TYPE(TimeSpender)

// The physics world's place: the scene systems step inside each fixed step.
class SpendingSystem : public SceneSystem {
public:
    explicit SpendingSystem(Scene&) {}
    void FixedStep(float) override { Spend(10); }
};

class SpendingRenderer : public Renderer {
public:
    void Render(Engine&) override { Spend(6); }
};

class FrameProfileTest : public SceneTest {
protected:
    FrameProfileTest() {
        TypeRegistry::Register<TimeSpender>();
        engine->Profile().SetClock(&FakeClock);
        engine->SetFixedFrameTime(0.04f); // two fixed steps a frame
        engine->SetRenderer(std::make_unique<SpendingRenderer>());
        engine->AddInputSampler([] { Spend(0.5); });
        scene().System<SpendingSystem>();
        Create("Spender").AddComponent<TimeSpender>();
    }
    ~FrameProfileTest() override { engine->Profile().SetClock(nullptr); }
};

TEST_F(FrameProfileTest, EachPhaseGetsTheTimeItsHooksSpentAndThePhasesMakeTheFrame) {
    struct Expected {
        double start, fixed, input, update, routines, late, render, end, physics, steps;
    };
    // The routine starts in Start, so it first resumes in frame 2.
    const Expected frames[] = {{1, 24, 0.5, 3, 0, 4, 6, 0, 20, 2}, {0, 24, 0.5, 3, 5, 4, 6, 7, 20, 2}};
    for (const Expected& e : frames) {
        engine->Frame(0.04f);
        const FrameTimes& t = engine->Profile().Last();
        SCOPED_TRACE(engine->GetTime().frameCount);
        EXPECT_EQ(t[FramePhase::Start], e.start);
        EXPECT_EQ(t[FramePhase::FixedSteps], e.fixed);
        EXPECT_EQ(t[FramePhase::Input], e.input);
        EXPECT_EQ(t[FramePhase::Update], e.update);
        EXPECT_EQ(t[FramePhase::Routines], e.routines);
        EXPECT_EQ(t[FramePhase::LateUpdate], e.late);
        EXPECT_EQ(t[FramePhase::Render], e.render);
        EXPECT_EQ(t[FramePhase::EndOfFrame], e.end);
        EXPECT_EQ(t.physicsStep, e.physics);
        EXPECT_EQ(t.fixedSteps, e.steps);
        EXPECT_EQ(t.frame, e.start + e.fixed + e.input + e.update + e.routines + e.late + e.render + e.end);
    }
    // The first frame seeds the smoothed times; each later one moves them a tenth of the way.
    const FrameTimes& s = engine->Profile().Smoothed();
    EXPECT_DOUBLE_EQ(s.frame, 38.5 + (49.5 - 38.5) * FrameProfile::kSmoothing);
    EXPECT_DOUBLE_EQ(s[FramePhase::Start], 1 - FrameProfile::kSmoothing);
    EXPECT_DOUBLE_EQ(s[FramePhase::EndOfFrame], 7 * FrameProfile::kSmoothing);
    EXPECT_DOUBLE_EQ(s.physicsStep, 20);
    EXPECT_EQ(engine->Profile().Frames(), 2);
}

TEST_F(FrameProfileTest, AFrameWithoutFixedStepsHasNoPhysicsTime) {
    engine->SetFixedFrameTime(0.01f);
    engine->Frame(0.01f);
    const FrameTimes& t = engine->Profile().Last();
    EXPECT_EQ(t[FramePhase::FixedSteps], 0);
    EXPECT_EQ(t.physicsStep, 0);
    EXPECT_EQ(t.fixedSteps, 0);
    EXPECT_EQ(t.frame, 1 + 0.5 + 3 + 4 + 6);
}

} // namespace
} // namespace ec::test
