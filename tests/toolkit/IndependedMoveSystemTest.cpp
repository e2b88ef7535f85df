/*
 * Tests the move system's request kinds: timed moves and rotations in world and parent space,
 * walks along a path, and repeated travel. A test files a request for a Transform, advances the
 * engine with Step in frames of 1/8 s, and checks the pose, the callback's frame and the open
 * request lists. The system holds one request per target and kind. Its pass in a frame moves the
 * targets, runs callbacks, and drops requests that are finished or whose target is gone.
 */
#include "toolkit/IndependedMoveSystem.h"

#include "ToolkitTest.h"
#include "toolkit/RepeatMoveScript.h"

#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace ec::test {
namespace {

// Frames of 1/8 s: sums of them are exact, so "the frame in which the time reaches the duration" is exact.
constexpr float kDt = 0.125f;

// A quaternion and its negative stand for the same rotation, so the sign of the dot product is
// dropped. The dot is the cosine of half the angle between the two, so the tolerance of 1e-5
// allows about half a degree.
bool SameRotation(Quaternion a, Quaternion b) {
    return std::fabs(glm::dot(a, b)) > 1 - 1e-5f;
}

MATCHER_P(Near, expected, "") {
    return Vec3::Distance(arg, expected) < 1e-4f;
}

class IndependedMoveSystemTest : public ToolkitTest {
protected:
    IndependedMoveSystemTest()
        : system(Create("MoveSystem").AddComponent<IndependedMoveSystem>()),
          mover(Create("Mover").transform()) {
        engine->SetFixedFrameTime(kDt);
    }

    void Step(int frames = 1) { engine->RunFrames(frames, kDt); }
    size_t OpenRequests() const {
        return system->moveRequests.size() + system->rotationRequests.size() + system->pathRequests.size() +
               system->repeativeMoveData.size() + system->localMoveRequests.size() +
               system->localRotationRequests.size();
    }

    Ref<IndependedMoveSystem> system;
    Ref<Transform> mover;
};

using Frames = std::vector<int>;

TEST_F(IndependedMoveSystemTest, TimedRequestsSetTheEndPoseWhenTheTimeIsUpAndCallBackOneFrameLater) {
    // The mover sits under a turned, shifted parent, so world and parent space differ.
    GameObject& parent = Create("Parent");
    // With this quarter turn and shift, a world request that wrote parent-space values, or the
    // reverse, would end at the wrong pose and fail atEnd.
    parent.transform().SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 90, 0));
    mover->SetParent(&parent.transform(), false);
    const Quaternion turned = Quat::Euler(0, 0, 90);
    struct Case {
        const char* kind;
        std::function<void(IndependedMoveSystem&, Transform&, std::function<void()>)> file;
        std::function<bool(Transform&)> atEnd;
    };
    const std::vector<Case> cases = {
        {"Move",
         [](auto& s, auto& t, auto cb) {
             s.Move(&t, {1, 2, 3}, 1, false, cb);
         },
         [](Transform& t) {
             return Vec3::Distance(t.Position(), {1, 2, 3}) < 1e-5f;
         }},
        {"MoveLocal",
         [](auto& s, auto& t, auto cb) {
             s.MoveLocal(&t, {1, 2, 3}, 1, true, cb);
         },
         [](Transform& t) {
             return Vec3::Distance(t.LocalPosition(), {1, 2, 3}) < 1e-5f;
         }},
        {"Rotate", [&](auto& s, auto& t, auto cb) { s.Rotate(&t, turned, 1, false, cb); },
         [&](Transform& t) {
             return SameRotation(t.Rotation(), turned);
         }},
        {"LocalRotate", [&](auto& s, auto& t, auto cb) { s.LocalRotate(&t, turned, 1, true, cb); },
         [&](Transform& t) {
             return SameRotation(t.LocalRotation(), turned);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        mover->SetLocalPositionAndRotation({0, 0, 0}, Quat::Identity());
        Frames calledAt;
        const int start = Time::frameCount();
        c.file(*system, *mover, [&] { calledAt.push_back(Time::frameCount() - start); });
        // The duration of 1 s is 8 frames. Frame 7 is short of the end, frame 8 sets the end pose,
        // and frame 9 runs the callback, which must not run again in the two frames after it.
        Step(7);
        EXPECT_FALSE(c.atEnd(*mover)) << "7/8 of the way";
        Step(1);
        EXPECT_TRUE(c.atEnd(*mover)) << "the frame in which the time reaches the duration";
        EXPECT_TRUE(calledAt.empty());
        Step(1);
        EXPECT_EQ(calledAt, Frames{9});
        Step(2);
        EXPECT_EQ(calledAt, Frames{9});
        EXPECT_EQ(OpenRequests(), 0u);
    }
}

TEST_F(IndependedMoveSystemTest, SmoothRequestsFollowTheCurveAndZeroDurationsCallBackUnmoved) {
    ExpectError("Cant move with 0 or negative speed");
    // At half the time the curve stands at 0.9, not at 0.5, so after 4 of 8 frames the mover is at
    // 7.2; a linear move would be at 4.
    system->smoothCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.9f, 0, 0}, {1, 1, 0, 0}});
    system->Move(mover, {8, 0, 0}, 1, true);
    Step(4);
    EXPECT_THAT(mover->Position(), Near(Vector3(8 * 0.9f, 0, 0)));

    int calls = 0;
    mover->SetPosition({1, 1, 1});
    // The first move is still open and is replaced by this one. The mover already stands on the
    // new target, so distance 0 at speed 5 gives a duration of 0.
    system->MoveWithSpeed(mover, {1, 1, 1}, 5, false, [&] { ++calls; });
    system->Rotate(mover, Quat::Euler(0, 45, 0), 0, false, [&] { ++calls; });
    Step(1);
    EXPECT_EQ(calls, 2) << "a zero duration ends in the first frame";
    EXPECT_THAT(mover->Position(), Near(Vector3(1, 1, 1)));
    EXPECT_TRUE(SameRotation(mover->Rotation(), Quat::Identity())) << "never moved";

    system->MoveWithSpeed(mover, {5, 0, 0}, 0, false, [&] { ++calls; });
    system->MoveWithSpeed(mover, {5, 0, 0}, -1, false, [&] { ++calls; });
    EXPECT_EQ(CountLogged("Cant move with 0 or negative speed"), 2u);
    // The refused calls left the mover at (1, 1, 1), so the distance is 4 and the time 4 / 8 = 0.5
    // s, or 4 frames.
    system->MoveWithSpeed(mover, {5, 1, 1}, 8, false);
    Step(4);
    EXPECT_THAT(mover->Position(), Near(Vector3(5, 1, 1))) << "4 units at 8 per second";
}

TEST_F(IndependedMoveSystemTest, AnOverwrittenMoveStartsWhereTheTargetStandsAndOnlyTheNewCallbackRuns) {
    std::vector<std::string> calls;
    system->Move(mover, {8, 0, 0}, 1, false, [&] { calls.push_back("first"); });
    Step(4);
    ASSERT_THAT(mover->Position(), Near(Vector3(4, 0, 0)));
    // In one frame x stays at 4 and z goes to 8 * 1/8 = 1. Keeping the old start would put x at
    // 0.5, and keeping the old time of 0.5 s would put z at 5.
    system->Move(mover, {4, 0, 8}, 1, false, [&] { calls.push_back("second"); });
    EXPECT_EQ(system->moveRequests.size(), 1u) << "overwritten in place";
    Step(1);
    EXPECT_THAT(mover->Position(), Near(Vector3(4, 0, 1))) << "from where it stood, with the time reset";
    Step(10);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(IndependedMoveSystemTest, EachKindKeepsOneRequestPerTargetAndAGoneTargetDropsThemSilently) {
    GameObject& node = Create("Node");
    node.transform().SetPosition({50, 0, 0});
    int calls = 0;
    // The durations and distances reach far beyond the five frames this test runs, so a request
    // leaves its list only because its target is gone, and calls must stay 0.
    auto fileAll = [&](Ref<Transform> t) {
        system->Move(t, {1, 0, 0}, 5, false, [&] { ++calls; });
        system->Rotate(t, Quat::Euler(0, 90, 0), 5, false, [&] { ++calls; });
        system->GoPath(t, {&node.transform()}, 1, 1, false, true, [&] { ++calls; });
        system->DoRepeativeMove(t, {{0, 0, 0}, {0, 0, 9}}, 5, {6, 6}, false, true, 1, [&] { ++calls; });
        system->MoveLocal(t, {0, 1, 0}, 5, false, [&] { ++calls; });
        system->LocalRotate(t, Quat::Euler(90, 0, 0), 5, false, [&] { ++calls; });
    };
    fileAll(mover);
    fileAll(mover);
    Transform& other = Create("Other").transform();
    fileAll(&other);
    for (size_t n : {system->moveRequests.size(), system->rotationRequests.size(),
                     system->pathRequests.size(), system->repeativeMoveData.size(),
                     system->localMoveRequests.size(), system->localRotationRequests.size()})
        EXPECT_EQ(n, 2u) << "one per target and kind";

    fileAll(Ref<Transform>());
    EXPECT_EQ(OpenRequests(), 12u) << "an absent target files nothing";
    Step(2);
    Destroy(mover->gameObject());
    Step(2); // removed at the end of the first frame
    EXPECT_EQ(OpenRequests(), 6u) << "the gone target's requests left in the next pass";
    // This object is gone at once, so a single pass is enough, while the mover above needed two
    // frames.
    DestroyImmediate(&other.gameObject());
    Step(1);
    EXPECT_EQ(OpenRequests(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(IndependedMoveSystemTest, GoPathWalksThePositionsTheNodesHadAtTheCallOnePointPerFrameAtMost) {
    std::vector<Ref<Transform>> nodes;
    for (Vector3 p : {Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(2, 0, 1)}) {
        Transform& node = Create("Node").transform();
        node.SetPosition(p);
        nodes.push_back(&node);
    }
    Frames calledAt;
    const int start = Time::frameCount();
    system->GoPath(mover, nodes, 2, 100, false, true,
                   [&] { calledAt.push_back(Time::frameCount() - start); });
    // The nodes move after the call, so a walk that read them live would leave the plane y = 0.
    for (const Ref<Transform>& node : nodes)
        node->SetPosition(node->Position() + Vector3(0, 5, 0));
    // 0.25 units a frame along legs of 1 unit.
    Step(4);
    EXPECT_THAT(mover->Position(), Near(Vector3(1, 0, 0)));
    EXPECT_TRUE(SameRotation(mover->Rotation(), Quat::LookRotation({1, 0, 0})));
    Step(4);
    EXPECT_THAT(mover->Position(), Near(Vector3(1, 0, 1)));
    EXPECT_TRUE(SameRotation(mover->Rotation(), Quat::LookRotation({0, 0, 1})));
    Step(3);
    EXPECT_TRUE(calledAt.empty());
    // Three legs of four frames make frame 12. A path calls back in its arrival frame, not one
    // frame later as the timed requests do.
    Step(1);
    EXPECT_EQ(mover->Position(), Vector3(2, 0, 1)) << "put exactly on the last point";
    EXPECT_EQ(calledAt, Frames{12}) << "in the frame the last point is reached";

    // Far faster than the legs: one point per frame, the rest of the frame's distance is dropped.
    mover->SetPosition({0, 0, 0});
    calledAt.clear();
    const int fast = Time::frameCount();
    // This call reads the shifted nodes, hence y = 5 in the points below. At 1000 units a second a
    // frame would cover 125 units, far more than the whole path, yet the three points take three
    // frames.
    system->GoPath(mover, nodes, 1000, 0, false, false,
                   [&] { calledAt.push_back(Time::frameCount() - fast); });
    Step(1);
    EXPECT_EQ(mover->Position(), Vector3(1, 5, 0));
    Step(1);
    EXPECT_EQ(mover->Position(), Vector3(1, 5, 1));
    Step(1);
    EXPECT_EQ(calledAt, Frames{3});

    int calls = 0;
    system->GoPath(mover, nodes, 0, 0, false, false, [&] { ++calls; });
    EXPECT_TRUE(system->pathRequests.empty()) << "no speed, no request";
    system->GoPath(mover, {}, 1, 0, false, false, [&] { ++calls; });
    Step(1);
    EXPECT_EQ(calls, 1) << "an empty path ends in its first frame";
}

TEST_F(IndependedMoveSystemTest, RepeatedTravelRestsAtTheEndForTheRolledRestOfTheCycle) {
    const std::vector<Vector3> path{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
    std::vector<float> restarts;
    system->DoRepeativeMove(mover, path, 4, {5, 10}, false, false, 0,
                            [&] { restarts.push_back(Time::time()); });
    EXPECT_FLOAT_EQ(system->repeativeMoveData[0].fullPathLength, 7);
    EXPECT_EQ(mover->Position(), path[0]) << "placed at the start at the call";
    // The legs are 3 and 4 units long, so 7 units in 4 s make 1.75 a second. After 2 s that is
    // 3.5: the whole first leg and 0.5 of the second.
    Step(16); // 2 s: 3.5 of 7 units
    EXPECT_THAT(mover->Position(), Near(Vector3(3, 0, 0.5f)));

    std::vector<float> rests;
    float arrived = -1;
    // The mover rests exactly on the last point, so plain equality detects it. arrived holds the
    // time a rest began and is -1 while travelling; a rest is recorded in the frame that finds the
    // mover off the end again.
    while (restarts.size() < 8) {
        Step(1);
        bool atEnd = mover->Position() == path.back();
        if (atEnd && arrived < 0)
            arrived = Time::time();
        if (!atEnd && arrived >= 0) {
            ASSERT_FALSE(restarts.empty());
            EXPECT_FLOAT_EQ(restarts.back(), Time::time()) << "the callback marks the jump back";
            rests.push_back(Time::time() - arrived);
            arrived = -1;
        }
    }
    ASSERT_GE(rests.size(), 7u);
    float shortest = 100, longest = 0;
    for (float rest : rests) {
        // A cycle of 5 to 10 s less the 4 s of travel leaves 1 to 6 s of rest. One frame of slack
        // is allowed, since arrival and restart are seen at whole frames.
        EXPECT_GE(rest, 1 - kDt);
        EXPECT_LE(rest, 6 + kDt);
        shortest = std::min(shortest, rest);
        longest = std::max(longest, rest);
    }
    EXPECT_GT(longest - shortest, 0.5f) << "each cycle rolls its own rest";
}

TEST_F(IndependedMoveSystemTest,
       RepeatMoveScriptFilesItsTravelOnItsFirstFrameWithoutARestWhenTheCycleIsShort) {
    ExpectError("DoRepeativeMove of Lift: the path has 1 point(s); it needs two to turn along");
    LoadScene(R"({"objects": [
        {"name": "MoveSystem", "components": [{"component": "IndependedMoveSystem"}]},
        {"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 2]},
        {"name": "Lift", "components": [{"component": "RepeatMoveScript", "path": ["A", "B"], "duration": 1,
                                         "randomTimeRepeat": [0.5, 1], "isAlsoRotate": true}]},
        {"name": "Idle", "components": [{"component": "RepeatMoveScript", "isActive": false, "path": ["A"]}]}
    ]})");
    // The loaded scene brings its own system, so the test asks Instance() for it instead of using
    // the fixture's.
    Ref<IndependedMoveSystem> moves = IndependedMoveSystem::Instance();
    Step(1);
    ASSERT_EQ(moves->repeativeMoveData.size(), 1u) << "the inactive script files nothing";
    Transform& t = GameObject::Find("Lift")->transform();
    EXPECT_TRUE(SameRotation(t.Rotation(), Quat::LookRotation({0, 0, 1}))) << "facing along the first leg";
    std::vector<float> travelled;
    // The script's first frame already moved Lift by 0.25, so the list starts at 0.5. The cycle of
    // 0.5 to 1 s is no longer than the 1 s of travel, which leaves no rest between 2 and the jump
    // to 0.
    for (int i = 0; i < 10; ++i) {
        Step(1);
        travelled.push_back(t.Position().z);
    }
    // 2 units a second: 0.25 a frame up to 2, then at once back to the start.
    EXPECT_EQ(travelled, (std::vector<float>{0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 0, 0.25f, 0.5f}));

    GameObject::Find("Idle")->GetComponent<RepeatMoveScript>()->Run();
    EXPECT_EQ(moves->repeativeMoveData.size(), 2u) << "Run files whatever isActive says";
    // A single point gives no direction to turn along, which is what the error reports.
    moves->DoRepeativeMove(&t, {{0, 0, 0}}, 1, {1, 1}, false, true, 1);
    EXPECT_TRUE(Logged("DoRepeativeMove of Lift: the path has 1 point(s); it needs two to turn along"));
}

TEST_F(IndependedMoveSystemTest, CallbacksMayFileRequestsThatRunInTheSamePass) {
    ExpectError("Exception in IndependedMoveSystem.IndependedMoveSystem end callback on 'MoveSystem': broken "
                "callback");
    Transform& other = Create("Other").transform();
    Transform& third = Create("Third").transform();
    std::vector<std::string> calls;
    system->Move(mover, {1, 0, 0}, 0, false, [&] {
        calls.push_back("first");
        // The list grows while the pass walks it. The new move takes its first step of 8 * 1/8 = 1
        // in the same pass, and the exception thrown after it must stop neither that move nor the
        // callback of third.
        system->Move(&other, {8, 0, 0}, 1, false);
        throw std::runtime_error("broken callback");
    });
    system->Move(&third, {0, 0, 0}, 0, false, [&] { calls.push_back("second"); });
    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "a throwing callback stops nothing";
    EXPECT_THAT(other.Position(), Near(Vector3(1, 0, 0)))
        << "the move filed by the callback ran in that pass";

    GameObject& holder = Create("Holder");
    holder.transform().SetPositionAndRotation({1, 2, 3}, Quat::Euler(0, 30, 0));
    // The pose is checked without a Step in between, so Attach has to take effect inside the call.
    system->Attach(mover, &holder.transform());
    EXPECT_EQ(mover->Parent(), &holder.transform());
    EXPECT_THAT(mover->Position(), Near(Vector3(1, 2, 3)));
    EXPECT_TRUE(SameRotation(mover->Rotation(), holder.transform().Rotation()));
}

} // namespace
} // namespace ec::test
