/*
 * Pins down in which frame a routine resumes after a wait, and what ends it early. The routines
 * append steps, often with the current frame number, to a Trace owned by the test, while an Owner
 * component starts them; the tests then run a set number of 1/60 s frames and compare the steps.
 * StartCoroutine runs a routine up to its first wait inside the call, so a first step carries the
 * number of the frame already finished.
 */
#include "SceneTest.h"
#include "TypeBuilder.h"

namespace ec::test {
namespace {

class Owner : public Behaviour {
    EC_COMPONENT(Owner, Behaviour)
};

struct Trace {
    std::vector<std::string> steps;
    int Frame() const { return Time::frameCount(); }
};

Routine SecondsThenMark(Trace* t, float seconds) {
    t->steps.push_back("begin@" + std::to_string(t->Frame()));
    co_await WaitForSeconds(seconds);
    t->steps.push_back("after@" + std::to_string(t->Frame()));
}

Routine EndOfFrameTwice(Trace* t) {
    co_await WaitForEndOfFrame();
    t->steps.push_back("eof@" + std::to_string(t->Frame()));
    co_await WaitForEndOfFrame();
    t->steps.push_back("eof@" + std::to_string(t->Frame()));
}

// Notes a step before it waits, so starting it already counts as one step.
Routine Endless(Trace* t) {
    for (;;) {
        t->steps.push_back("tick@" + std::to_string(t->Frame()));
        co_await NextFrame();
    }
}

Routine Throws(Trace* t) {
    co_await NextFrame();
    t->steps.push_back("about to throw");
    throw std::runtime_error("routine failed");
}

Routine Child(Trace* t) {
    t->steps.push_back("child begin");
    co_await NextFrame();
    t->steps.push_back("child end");
}

Routine Parent(Trace* t) {
    t->steps.push_back("parent begin");
    co_await Child(t);
    t->steps.push_back("parent end@" + std::to_string(t->Frame()));
}

Routine UntilFlag(Trace* t, const bool* flag) {
    // The lambda keeps the pointer, not the value, so each check reads the flag anew; the flag
    // must outlive the routine.
    co_await WaitUntil([flag] { return *flag; });
    t->steps.push_back("flag@" + std::to_string(t->Frame()));
}

class RoutineTest : public SceneTest {
protected:
    Owner& owner = Create("Owner").AddComponent<Owner>();
    Trace trace;
    std::vector<std::string>& Steps() { return trace.steps; }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheCallAndZeroSecondsMeansNextFrame) {
    RunFrames(1); // frame 1
    owner.StartCoroutine(SecondsThenMark(&trace, 0));
    EXPECT_EQ(Steps(), std::vector<std::string>{"begin@1"});
    RunFrames(1);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"begin@1", "after@2"}));
}

TEST_F(RoutineTest, SecondsWaitResumesAtTheFirstFrameWhenTheTimeHasPassed) {
    owner.StartCoroutine(SecondsThenMark(&trace, 0.1f));
    RunFrames(5); // 5/60 = 0.083 s
    EXPECT_EQ(Steps().size(), 1u);
    RunFrames(1); // frame 6 reaches 0.1 s
    EXPECT_EQ(Steps(), (std::vector<std::string>{"begin@0", "after@6"}));
}

TEST_F(RoutineTest, EndOfFrameBegunAtTheEndOfAFrameWaitsForTheNextOne) {
    RunFrames(1);
    // The first wait begins after frame 1 and ends in frame 2. The second begins while frame 2 is
    // ending and must not be served in that same pass, hence eof@3.
    owner.StartCoroutine(EndOfFrameTwice(&trace));
    RunFrames(2);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"eof@2", "eof@3"}));
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestructionButNotByDisabling) {
    RoutineHandle h = owner.StartCoroutine(Endless(&trace));
    RunFrames(1);
    owner.SetEnabled(false);
    RunFrames(1);
    // Three steps: one in the starting call and one in each of the two frames, the second with the
    // owner disabled.
    EXPECT_EQ(Steps().size(), 3u) << "disabling the behaviour does not stop its routines";
    owner.StopCoroutine(h);
    RunFrames(2);
    EXPECT_EQ(Steps().size(), 3u);
    owner.StopCoroutine(h); // stopping again does nothing

    owner.SetEnabled(true);
    owner.StartCoroutine(Endless(&trace));
    owner.gameObject().SetActive(false);
    RunFrames(2);
    EXPECT_EQ(Steps().size(), 4u) << "deactivating the object stops them";

    owner.gameObject().SetActive(true);
    // Step 5 comes inside this call and step 6 in the next frame, because Destroy takes effect
    // only at its end.
    owner.StartCoroutine(Endless(&trace));
    Destroy(owner.gameObject());
    RunFrames(3);
    EXPECT_EQ(Steps().size(), 6u) << "one more step in the frame of the Destroy, then none";
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    ExpectError("Exception in Owner.coroutine on 'Owner': routine failed");
    owner.StartCoroutine(Throws(&trace));
    owner.StartCoroutine(Endless(&trace));
    RunFrames(2);
    EXPECT_TRUE(Logged("Exception in Owner.coroutine on 'Owner': routine failed"));
    EXPECT_EQ(engine->Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    RunFrames(1);
    owner.StartCoroutine(Parent(&trace));
    RunFrames(1);
    // Child ends in frame 2 and Parent goes on in that same frame: awaiting a routine costs no
    // extra frame.
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end@2"}));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = true;
    owner.StartCoroutine(UntilFlag(&trace, &flag));
    EXPECT_TRUE(Steps().empty()) << "never inside the call that starts it";
    RunFrames(1);
    EXPECT_EQ(Steps(), std::vector<std::string>{"flag@1"});
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    ExpectError("Coroutine couldn't be started because the game object 'Owner' is inactive");
    owner.gameObject().SetActive(false);
    // The refused start returns an empty handle and does not run even the first step.
    EXPECT_FALSE(owner.StartCoroutine(Endless(&trace)));
    EXPECT_TRUE(Steps().empty());
}

EC_DEFINE_TYPE(Owner)

} // namespace
} // namespace ec::test
