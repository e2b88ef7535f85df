/*
 * Pins down when the static CoroutineActions calls run their callbacks: inside the call, on a
 * later frame, or not at all. The fixture puts a manager into the scene; tests file requests
 * through the static methods, step the engine, and compare run counts or recorded frame numbers.
 * Requests made between frames and from inside an Update are both covered, the second kind through
 * UpdateHook and CallInNextUpdate. A request that starts nothing, or ends inside the call, returns
 * a handle that tests as false. The last test turns on the trace switch and compares log lines.
 */
#include "toolkit/CoroutineActions.h"

#include "ToolkitTest.h"
#include "TypeBuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace ec::test {
namespace {

// Calls a test's callback from its Update, so a request can be made in the middle of a frame.
class UpdateHook : public Behaviour {
    EC_COMPONENT(UpdateHook, Behaviour)
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
};

class CoroutineActionsTest : public ToolkitTest {
protected:
    // A request needs a manager in the scene; without one it returns an empty handle, as a test
    // below shows.
    CoroutineActionsTest() : manager(Create("CoroutineActions").AddComponent<CoroutineActions>()) {}

    bool Running(RoutineHandle h) { return engine->Routines().IsRunning(h); }
    // Runs `call` once, from the Update of the next frame.
    void CallInNextUpdate(std::function<void()> call) {
        auto& hook = Create("Hook").AddComponent<UpdateHook>();
        // The hook stays in the scene and its Update runs on later frames too, so done limits call
        // to one run. It is set before call(), so a call that throws is not repeated either. The
        // lambda is mutable, which keeps the flag in the stored function between frames.
        hook.onUpdate = [&hook, call, done = false]() mutable {
            if (!done) {
                done = true;
                call();
            }
        };
        // The frame is run here, so when this returns, call has been made and the end of that
        // frame has passed.
        RunFrames(1);
    }
    static std::string Trace(const std::string& message) {
        return "<color=#000000>CoroutineActions: " + message + "</color>";
    }

    Ref<CoroutineActions> manager;
};

using Frames = std::vector<int>;

TEST_F(CoroutineActionsTest, ExecuteActionWaitsAtLeastUntilTheNextFrame) {
    int runs = 0;
    RoutineHandle h = CoroutineActions::ExecuteAction(0, [&] { ++runs; });
    EXPECT_TRUE(h);
    EXPECT_EQ(runs, 0) << "not inside the call";
    RunFrames(1);
    EXPECT_EQ(runs, 1);
    RunFrames(2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Running(h));

    Frames ranAt;
    // The request is made in frame N, and N is over when CallInNextUpdate returns; one more frame
    // makes it N + 1. The recorded number must equal that, so a run still within frame N would
    // fail.
    CallInNextUpdate(
        [&] { CoroutineActions::ExecuteAction(0, [&] { ranAt.push_back(Time::frameCount()); }); });
    RunFrames(1);
    EXPECT_EQ(ranAt, Frames{Time::frameCount()}) << "a request made in an Update runs on the next frame";

    runs = 0;
    CoroutineActions::ExecuteAction(0.5f, [&] { ++runs; });
    RunSeconds(0.45f);
    EXPECT_EQ(runs, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Lines().empty()) << "nothing is traced while the switch is off";
}

TEST_F(CoroutineActionsTest, DoActionUntilConditionIsTrueEndsAtOnceOnAFalseCondition) {
    int runs = 0;
    int ends = 0;
    EXPECT_FALSE(CoroutineActions::DoActionUntilConditionIsTrue([] { return false; }, [&] { ++runs; }));
    EXPECT_FALSE(CoroutineActions::DoActionUntilConditionIsTrue([] { return false; }, [&] { ++runs; },
                                                                [&] { ++ends; }));
    EXPECT_EQ(ends, 1) << "the end action runs inside the call";
    RunFrames(3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(CoroutineActionsTest, DoActionUntilConditionIsTrueRunsOncePerFrameUntilTheCheckFails) {
    // Requested in the middle of frame 1: the first run is inside the call, then one per frame at the end
    // of frames; the condition checked at the end of frame 1 decides the run of frame 2.
    int left = 3;
    int ends = 0;
    Frames ranAt;
    RoutineHandle h;
    CallInNextUpdate([&] {
        h = CoroutineActions::DoActionUntilConditionIsTrue([&] { return left > 0; },
                                                           [&] {
                                                               ranAt.push_back(Time::frameCount());
                                                               --left;
                                                           },
                                                           [&] { ++ends; });
        EXPECT_EQ(ranAt, Frames{1}) << "a true condition runs the action inside the call";
    });
    EXPECT_TRUE(Running(h));
    // The call in frame 1 and the frames 2 and 3 take left from 3 to 0. The end action still
    // waits, because the failing check comes in frame 4.
    RunFrames(2);
    EXPECT_EQ(ranAt, (Frames{1, 2, 3}));
    EXPECT_EQ(ends, 0);
    RunFrames(1);
    EXPECT_EQ(ends, 1) << "at the first end-of-frame check that fails";
    EXPECT_FALSE(Running(h));
    RunFrames(2);
    EXPECT_EQ(ranAt, (Frames{1, 2, 3}));
    EXPECT_EQ(ends, 1);
}

TEST_F(CoroutineActionsTest, IdFormRefusesTheSameIdInOneFrameAndReplacesItLater) {
    auto always = [] {
        return true;
    };
    int first = 0;
    int second = 0;
    RoutineHandle h1 = CoroutineActions::DoActionUntilConditionIsTrue(1, always, [&] { ++first; });
    RoutineHandle refused = CoroutineActions::DoActionUntilConditionIsTrue(1, always, [&] { ++second; });
    EXPECT_TRUE(h1);
    EXPECT_FALSE(refused);
    EXPECT_EQ(second, 0) << "a refused request starts nothing";
    RoutineHandle other = CoroutineActions::DoActionUntilConditionIsTrue(2, always, [] {});
    EXPECT_TRUE(other) << "ids do not block one another";
    RunFrames(1);
    EXPECT_EQ(first, 2) << "the first routine goes on";

    // This request comes one frame after h1, so it takes over id 1 and stops h1. Its run inside
    // the call and the two frames below bring second to 3, while first stays at 2.
    RoutineHandle h2 = CoroutineActions::DoActionUntilConditionIsTrue(1, always, [&] { ++second; });
    EXPECT_TRUE(h2);
    EXPECT_FALSE(Running(h1)) << "replaced one frame later";
    EXPECT_TRUE(Running(other));
    RunFrames(2);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
}

TEST_F(CoroutineActionsTest, IdRegistryOutlivesScenesButNotTheEngine) {
    CoroutineActions::DoActionUntilConditionIsTrue(
        5, [] { return false; }, [] {});
    engine->NewScene("Next");
    Create("CoroutineActions").AddComponent<CoroutineActions>();
    EXPECT_FALSE(CoroutineActions::DoActionUntilConditionIsTrue(
        5, [] { return false; }, [] {}))
        << "the entry of the same frame survives the scene change";

    // Assigning make_unique directly would build the new engine while the old one still exists;
    // the reset ends the old one first. The frame time, scene and manager are set up again because
    // they belonged to the old engine.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->SetFixedFrameTime(kFrameTime);
    engine->NewScene("Fresh");
    Create("CoroutineActions").AddComponent<CoroutineActions>();
    int runs = 0;
    // The true condition makes acceptance visible: an accepted request runs its action inside the
    // call, a refused one would leave runs at 0.
    EXPECT_TRUE(CoroutineActions::DoActionUntilConditionIsTrue(
        5, [] { return true; }, [&] { ++runs; }))
        << "a new engine starts with an empty registry";
    EXPECT_EQ(runs, 1);
}

TEST_F(CoroutineActionsTest, WaitForConditionAndDoActionRunsTheActionOnceAtTheFirstTrueCheck) {
    int runs = 0;
    EXPECT_FALSE(CoroutineActions::WaitForConditionAndDoAction([] { return true; }, [&] { ++runs; }))
        << "ended inside the call";
    EXPECT_EQ(runs, 1);

    bool ready = false;
    int checks = 0;
    int later = 0;
    RoutineHandle h = CoroutineActions::WaitForConditionAndDoAction(
        [&] {
            ++checks;
            return ready;
        },
        [&] { ++later; });
    RunFrames(2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(checks, 3) << "at the call and at the end of each frame";
    ready = true;
    RunFrames(1);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(Running(h));
    RunFrames(2);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(runs, 1);
}

TEST_F(CoroutineActionsTest, ChangeFloatWithoutDurationHandsOverOnlyTheEnds) {
    std::vector<float> insta;
    // The arguments after the callback are from, to, delay, duration and whether from is handed
    // over at once. With the flag, 2 comes inside the call and 8 on the next frame; without it, 8
    // alone comes, after the delay.
    CoroutineActions::ChangeFloat([&](float v) { insta.push_back(v); }, 2, 8, 0, 0, true);
    EXPECT_EQ(insta, std::vector<float>{2});
    RunFrames(1);
    EXPECT_EQ(insta, (std::vector<float>{2, 8}));

    std::vector<float> delayed;
    CoroutineActions::ChangeFloat([&](float v) { delayed.push_back(v); }, 2, 8, 0.5f, 0, false);
    RunSeconds(0.45f);
    EXPECT_TRUE(delayed.empty()) << "nothing before the delay";
    RunSeconds(0.1f);
    EXPECT_EQ(delayed, std::vector<float>{8});
    RunFrames(2);
    EXPECT_EQ(delayed.size(), 1u);
    EXPECT_EQ(insta.size(), 2u);
}

TEST_F(CoroutineActionsTest, ChangeFloatApproachesOncePerFrameAndEndsExactlyOnTheTarget) {
    // At 30 frames a second the 1 s change takes about 30 frames, hence the bounds 30 and 32 on
    // the number of values.
    engine->SetFixedFrameTime(1 / 30.f);
    std::vector<float> values;
    Frames frames;
    RoutineHandle h = CoroutineActions::ChangeFloat(
        [&](float v) {
            values.push_back(v);
            frames.push_back(Time::frameCount());
        },
        10, 0, 0, 1, false);
    // The limit of 100 frames makes a routine that does not end fail the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 100 && Running(h); ++i)
        RunFrames(1);
    ASSERT_FALSE(Running(h));
    ASSERT_GE(values.size(), 30u);
    EXPECT_LE(values.size(), 32u);
    EXPECT_EQ(values.front(), 10) << "the first value is from";
    EXPECT_EQ(values.back(), 0) << "the last value is exactly to";
    // The last value is left out: it equals to, so the check that a value stays above 0 would fail
    // for it.
    for (size_t i = 1; i + 1 < values.size(); ++i) {
        EXPECT_LT(values[i], values[i - 1]) << "value " << i << " moves towards to";
        EXPECT_GT(values[i], 0) << "value " << i << " stays short of to";
    }
    // The final pair is not compared, so the exact target may arrive in the same frame as the
    // value before it.
    for (size_t i = 1; i + 1 < frames.size(); ++i)
        EXPECT_LT(frames[i - 1], frames[i]) << "one value per frame";
}

TEST_F(CoroutineActionsTest, OnValueChangeEndlessRunsOnFramesWhereTheConditionHoldsUntilStopped) {
    bool on = true;
    Frames ranAt;
    RoutineHandle h;
    CallInNextUpdate([&] {
        h = CoroutineActions::OnValueChangeEndless([&] { return on; },
                                                   [&] { ranAt.push_back(Time::frameCount()); });
    });
    RunFrames(2);
    EXPECT_EQ(ranAt, (Frames{1, 2, 3})) << "once per frame, the first inside the call";
    on = false;
    RunFrames(2);
    // The flag is false for frames 4 and 5 and true again for frame 6, so the gap in the numbers
    // shows that the routine went on checking without running the action.
    on = true;
    RunFrames(1);
    EXPECT_EQ(ranAt, (Frames{1, 2, 3, 6}));
    EXPECT_TRUE(Running(h)) << "never ends by itself";
    CoroutineActions::Stop(h);
    RunFrames(2);
    EXPECT_EQ(ranAt, (Frames{1, 2, 3, 6}));
    EXPECT_FALSE(Running(h));
}

TEST_F(CoroutineActionsTest, StopDropsPendingStepsAndIgnoresEndedOrAbsentHandles) {
    int stopped = 0;
    CoroutineActions::Stop(CoroutineActions::ExecuteAction(0.1f, [&] { ++stopped; }));
    RoutineHandle ended = CoroutineActions::ExecuteAction(0, [] {});
    RunFrames(1);
    ASSERT_FALSE(Running(ended));
    int runs = 0;
    RoutineHandle live = CoroutineActions::ExecuteAction(0.1f, [&] { ++runs; });
    // By now ended names a finished routine, and live was started after it. Stopping through the
    // old handle, or through an empty one, must leave live running.
    CoroutineActions::Stop(ended);
    CoroutineActions::Stop({});
    EXPECT_TRUE(Running(live)) << "a stale handle does not reach the routine that took over its slot";
    RunSeconds(0.2f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stopped, 0);
}

TEST_F(CoroutineActionsTest, WithoutAManagerNothingStartsAndRoutinesEndWithTheirManager) {
    int runs = 0;
    // This action would be due 0.5 s later; the new scene removes its manager, so the 1 s run
    // below must not bring it.
    CoroutineActions::ExecuteAction(0.5f, [&] { ++runs; });
    engine->NewScene("Empty");
    auto always = [] {
        return true;
    };
    auto act = [&] {
        ++runs;
    };
    EXPECT_FALSE(CoroutineActions::ExecuteAction(0, act));
    EXPECT_FALSE(CoroutineActions::DoActionUntilConditionIsTrue(always, act));
    EXPECT_FALSE(CoroutineActions::DoActionUntilConditionIsTrue(always, act, act));
    EXPECT_FALSE(CoroutineActions::DoActionUntilConditionIsTrue(3, always, act));
    EXPECT_FALSE(CoroutineActions::WaitForConditionAndDoAction(always, act));
    EXPECT_FALSE(CoroutineActions::ChangeFloat([&](float) { ++runs; }, 0, 1, 0, 0, true));
    EXPECT_FALSE(CoroutineActions::OnValueChangeEndless(always, act));
    // A made-up handle checks that Stop, too, does nothing without a manager.
    CoroutineActions::Stop(RoutineHandle{1, 1});
    RunSeconds(1);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CoroutineActionsTest, AFailingCallbackEndsOnlyItsOwnRoutine) {
    ExpectError("Exception in CoroutineActions.coroutine on 'CoroutineActions': coin lost");
    // The action throws in its first run, inside the call, so the routine is over before the call
    // returns and the handle is empty. The error goes to the log, not to the caller.
    RoutineHandle failing = CoroutineActions::DoActionUntilConditionIsTrue(
        [] { return true; }, [] { throw std::runtime_error("coin lost"); });
    EXPECT_FALSE(failing);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].level, LogLevel::Error);
    EXPECT_NE(Lines()[0].text.find("coin lost"), std::string::npos);
    int runs = 0;
    CoroutineActions::ExecuteAction(0, [&] { ++runs; });
    RunFrames(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(CoroutineActionsTest, EmptyCallbacksAreRefusedWithAnError) {
    ExpectError("CoroutineActions.ExecuteAction: the action callback is empty");
    ExpectError("CoroutineActions.WaitForConditionAndDoAction: the condition callback is empty");
    EXPECT_FALSE(CoroutineActions::ExecuteAction(0, {}));
    EXPECT_FALSE(CoroutineActions::WaitForConditionAndDoAction({}, [] {}));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"CoroutineActions.ExecuteAction: the action callback is empty",
                                        "CoroutineActions.WaitForConditionAndDoAction: the condition "
                                        "callback is empty"}));
    EXPECT_EQ(Lines()[0].level, LogLevel::Error);
}

struct TraceCase {
    const char* what;
    std::function<void()> call;
    int frames; // run after the call
    std::vector<std::string> messages;
};

TEST_F(CoroutineActionsTest, TracesEachOperationWhenTheSwitchIsOn) {
    ASSERT_TRUE(TypeRegistry::EnableDebug("CoroutineActions")) << "the switch is reachable by name (--debug)";
    ASSERT_TRUE(CoroutineActions::isDebug);
    auto never = [] {
        return false;
    };
    auto always = [] {
        return true;
    };
    auto nothing = [] {
    };
    RoutineHandle endless;
    // The order matters: "endless" stores the handle that "stop" uses, and the cases share one
    // scene, so a pending routine carries over to the next case. The 1 s delay stays pending:
    // after its case just one more frame runs, so its action line cannot show up in another case.
    const std::vector<TraceCase> cases = {
        {"delayed action",
         [&] { CoroutineActions::ExecuteAction(0.5f, nothing); },
         31,
         {"ExecuteAction delay 0.5", "ExecuteAction action"}},
        {"whole-second delay",
         [&] { CoroutineActions::ExecuteAction(1, nothing); },
         0,
         {"ExecuteAction delay 1"}},
        {"repeated action",
         [&] { CoroutineActions::DoActionUntilConditionIsTrue(never, nothing, nothing); },
         0,
         {"DoActionUntilConditionIsTrue", "DoActionUntilConditionIsTrueCoroutine"}},
        {"repeated action by id",
         [&] { CoroutineActions::DoActionUntilConditionIsTrue(7, never, nothing); },
         0,
         {"DoActionUntilConditionIsTrue id: 7", "DoActionUntilConditionIsTrueCoroutine"}},
        {"wait for a condition",
         [&] { CoroutineActions::WaitForConditionAndDoAction(always, nothing); },
         0,
         {"WaitForConditionAndDoAction", "WaitForConditionAndDoActionCoroutine"}},
        {"float change",
         [&] { CoroutineActions::ChangeFloat([](float) {}, 0, 1, 0, 0, true); },
         1,
         {"ChangeFloat"}},
        {"endless",
         [&] { endless = CoroutineActions::OnValueChangeEndless(never, nothing); },
         0,
         {"OnValueChangeEndless", "OnValueChangeEndlessCoroutine"}},
        {"stop", [&] { CoroutineActions::Stop(endless); }, 0, {"Stop"}},
        {"set-up of a manager",
         [&] { Create("Again").AddComponent<CoroutineActions>(); },
         0,
         {"CoroutineActions.DebugEnabled"}},
    };
    for (const TraceCase& c : cases) {
        log->Clear();
        c.call();
        RunFrames(c.frames);
        std::vector<std::string> expected;
        for (const std::string& m : c.messages)
            expected.push_back(Trace(m));
        EXPECT_EQ(Texts(), expected) << c.what;
    }
}

EC_DEFINE_TYPE(UpdateHook)

} // namespace
} // namespace ec::test
