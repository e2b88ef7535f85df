/*
 * Runs animators over clips that carry events and compares what the receivers record with what the
 * clip's timeline calls for. A test builds an object from inline JSON, moves time on by 1/60 s
 * frames or by one large Advance, then reads EventProbe::journal, the static list that all probes
 * share; their labels tell them apart. The fixture's constructor empties that list, so entries add
 * up within a test but not across tests. The last test instead checks the errors logged while a
 * scene loads.
 */
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

class AnimationEventTest : public AnimationTest {
protected:
    // An actor whose one state plays `clip`, with an event probe labelled "own".
    Animator& Actor(const std::string& clip) {
        // The clip text is pasted in unquoted as the value of "clip", so it has to be a complete
        // JSON object; a stray brace makes the parse throw before an animator exists.
        Animator& a = MakeAnimator(Controller(R"({"states": [{"name": "S", "clip": )" + clip + "}]}"));
        a.gameObject().AddComponent<EventProbe>().label = "own";
        return a;
    }
    static size_t Count(const std::string& entry) {
        return static_cast<size_t>(std::count(EventProbe::journal.begin(), EventProbe::journal.end(), entry));
    }
};

TEST_F(AnimationEventTest, AnEventFiresExactlyOnceWhenPlaybackCrossesIt) {
    Actor(R"({"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Ping"}]})");
    RunFrames(29); // 0.483 s
    EXPECT_EQ(Count("own.Ping"), 0u);
    RunFrames(1); // 0.5 s
    EXPECT_EQ(Count("own.Ping"), 1u);
    // 30 + 29 = 59 frames end at 0.983 s, one frame short of the wrap.
    RunFrames(29); // to the end of the first loop
    EXPECT_EQ(Count("own.Ping"), 1u) << "not again within the same loop";
    RunFrames(31); // 1.5 s
    EXPECT_EQ(Count("own.Ping"), 2u) << "again once the clip looped";
}

TEST_F(AnimationEventTest, AFrameThatJumpsOverAnEventStillRaisesItOnce) {
    Animator& a = Actor(R"({"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Ping"},
                                                               {"time": 0, "function": "Add", "arg": 7}]})");
    // One step from 0 to 0.7 covers both events. The JSON lists 0.5 before 0, yet the one at 0 is
    // expected first: order of time decides, not order of listing.
    a.Advance(0.7f);
    EXPECT_EQ(EventProbe::journal, (std::vector<std::string>{"own.Add:7", "own.Ping"}))
        << "the first step includes the start of the clip";
    a.Advance(0.7f); // 1.4: through the loop's seam, short of 1.5
    EXPECT_EQ(Count("own.Ping"), 1u);
    EXPECT_EQ(Count("own.Add:7"), 2u) << "the start of the second loop";
    a.Advance(0.2f); // 1.6
    EXPECT_EQ(Count("own.Ping"), 2u);
    // The step from 1.6 to 3.6 passes 2.0, 2.5, 3.0 and 3.5, which adds two of each event: 2 + 2 =
    // 4.
    a.Advance(2.0f); // 3.6: two whole loops in one step
    EXPECT_EQ(Count("own.Ping"), 4u);
    EXPECT_EQ(Count("own.Add:7"), 4u);
}

TEST_F(AnimationEventTest, AClipThatDoesNotLoopRaisesItsEventsOnceUntilPlayedAgain) {
    Animator& a = Actor(R"({"length": 1, "events": [{"time": 0.5, "function": "Ping"},
                                                    {"time": 1, "function": "Say", "arg": "end"}]})");
    RunSeconds(3);
    EXPECT_EQ(EventProbe::journal, (std::vector<std::string>{"own.Ping", "own.Say:end"}));
    // The explicit start time 0 restarts a state that is already current. 0.6 s then passes Ping
    // at 0.5 but stops short of Say at 1.
    a.Play("S", 0, 0);
    RunSeconds(0.6f);
    EXPECT_EQ(Count("own.Ping"), 2u);
}

TEST_F(AnimationEventTest, EventsReachEveryComponentOfTheAnimatorsObjectOnly) {
    Animator& a = Actor(R"({"length": 1, "events": [{"time": 0.1, "function": "Add", "arg": 2},
                                                    {"time": 0.2, "function": "Say", "arg": "hi"},
                                                    {"time": 0.3, "function": "Nobody"}]})");
    a.gameObject().AddComponent<EventProbe>().label = "second";
    a.gameObject().GetComponents<EventProbe>()[1]->SetEnabled(false);
    Create("Child", &a.gameObject()).AddComponent<EventProbe>().label = "child";
    RunSeconds(1);
    EXPECT_EQ(EventProbe::journal,
              (std::vector<std::string>{"own.Add:2", "second.Add:2", "own.Say:hi", "second.Say:hi"}))
        << "disabled receivers are called too; children are not";
    // The second pass raises Nobody again, which is what lets the count of 1 below show that the
    // warning is given once and not per raise.
    a.Play("S", 0, 0);
    RunSeconds(1);
    EXPECT_EQ(CountLogged("Animator on 'Actor': animation event 'Nobody' has no receiver"), 1u);
}

TEST_F(AnimationEventTest, AThrowingReceiverIsLoggedAndPlaybackGoesOn) {
    ExpectError("NullReferenceError in EventProbe.Boom on 'Actor': no stage registered");
    // Boom and Ping share the time 0.1 and run in listed order, so Ping in the journal shows that
    // the exception ended only Boom's call.
    Animator& a =
        Actor(R"({"length": 1, "curves": [{"property": "position.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}],
                            "events": [{"time": 0.1, "function": "Boom"}, {"time": 0.1, "function": "Ping"}]})");
    RunSeconds(0.5f);
    EXPECT_EQ(EventProbe::journal, (std::vector<std::string>{"own.Boom", "own.Ping"}));
    EXPECT_TRUE(Logged("NullReferenceError in EventProbe.Boom on 'Actor': no stage registered"));
    EXPECT_NEAR(a.transform().LocalPosition().x, 0.5f, 1e-3);
}

TEST_F(AnimationEventTest, AReceiverThatChangesTheStateEndsTheStepsOlderEvents) {
    auto c = Controller(R"({"states": [
        {"name": "A", "clip": {"length": 1, "events": [{"time": 0.1, "function": "PlayB"},
                                                       {"time": 0.1, "function": "Ping"}]}},
        {"name": "B", "clip": {"length": 1, "curves": [{"property": "position.y", "keys": [[0, 3]]}]}}]})");
    Animator& a = MakeAnimator(c);
    a.gameObject().AddComponent<StateSwitcher>().state = "B";
    a.gameObject().AddComponent<EventProbe>();
    // Both events lie within this one step. PlayB comes first and switches to B, so Ping, still
    // pending for A, is dropped; otherwise the probe would have recorded "p.Ping".
    a.Advance(0.2f);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "B");
    EXPECT_TRUE(EventProbe::journal.empty()) << "the state that raised it is gone";
    EXPECT_FLOAT_EQ(a.transform().LocalPosition().y, 3) << "the new state's pose is written in that step";
}

// Clip events are checked once the scene has loaded: an event no component of the player's object
// receives is reported with the file, the object and the field, once per clip and event.
TEST_F(AnimationEventTest, ALoadedSceneReportsEventsWithoutAReceiver) {
    // Kick raises Nobody twice but gets one line, and the parent comes before its child. Kick's
    // Ping is absent because the probe on Actor receives it; that probe does not count for Hat.
    const std::vector<std::string> expected = {
        "events.json: object 'Actor': field 'Animator.controller': the clip 'Kick' raises the event "
        "'Nobody', "
        "which no component of this object receives",
        "events.json: object 'Actor/Hat': field 'Animation.clips': the clip 'Wave' raises the event 'Ping', "
        "which no component of this object receives",
    };
    for (const std::string& line : expected)
        ExpectError(line);
    LoadScene(R"({"objects": [{"name": "Actor", "components": [
        {"component": "EventProbe"},
        {"component": "Animator", "controller": {"states": [
            {"name": "A", "clip": {"name": "Kick", "length": 1, "events": [
                {"time": 0.1, "function": "Ping"}, {"time": 0.2, "function": "Nobody"},
                {"time": 0.3, "function": "Nobody"}]}},
            {"name": "B", "clip": {"name": "Rest", "length": 1}}]}}],
        "children": [{"name": "Hat", "components": [{"component": "Animation", "clips": [
            {"name": "Wave", "length": 1, "events": [{"time": 0.5, "function": "Ping"}]}]}]}]}]})",
              "events.json");
    EXPECT_EQ(Errors(), expected);
}

} // namespace
} // namespace ec::test
