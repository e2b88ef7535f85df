/*
 * Steps small state machines frame by frame and checks which state is current, how far its time
 * has run and which pose reaches the transforms. Controllers are parsed from inline JSON;
 * parameters set between steps take effect in the next one, whereas Play and the cross-fade calls
 * change the reported states at once. A transition without a duration enters its target at time 0
 * in the step that takes it, so several frame counts below are one more than the clip time they
 * stand for. Poses are constants or straight lines, which lets blends be worked out by hand.
 */
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

// Idle --Jump--> Jump --exit--> Idle; Idle --Go && Mode == 2--> Run (speed from "Speed").
constexpr const char* kBasic = R"({
    "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "Go", "type": "Bool"},
                   {"name": "Speed", "type": "Float", "default": 1}, {"name": "Mode", "type": "Int"}],
    "states": [
        {"name": "Idle", "clip": {"length": 1, "loop": true,
                                  "curves": [{"property": "position.y", "keys": [[0, 0]]}]}},
        {"name": "Jump", "clip": {"length": 0.5, "curves": [{"property": "position.y", "keys": [[0, 1]]}]}},
        {"name": "Run", "speedParameter": "Speed",
         "clip": {"length": 1, "loop": true, "curves": [
             {"path": "Body", "property": "position.x", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}]}}],
    "transitions": [
        {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
        {"from": "Jump", "to": "Idle", "exitTime": 1},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "mode": "If"},
                                                     {"parameter": "Mode", "mode": "Equals", "threshold": 2}]}]})";

// Two looping poses (A turning at 60 degrees a second), a non-looping move along x, an empty state.
constexpr const char* kPoses = R"({
    "states": [
        {"name": "A", "clip": {"length": 1, "loop": true, "curves": [
            {"property": "position.x", "keys": [[0, 0]]},
            {"property": "rotation.y", "keys": [[0, 0, 60, 60], [1, 60, 60, 60]]}]}},
        {"name": "B", "clip": {"length": 1, "loop": true, "curves": [
            {"property": "position.x", "keys": [[0, 10]]}, {"property": "rotation.y", "keys": [[0, 90]]},
            {"property": "scale.y", "keys": [[0, 2]]}]}},
        {"name": "Move", "clip": {"length": 1, "curves": [
            {"property": "position.x", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}]}},
        {"name": "Empty"}]})";

class AnimatorTest : public AnimationTest {
protected:
    Animator& Basic(const std::string& name = "Actor") {
        Animator& a = MakeAnimator(Controller(kBasic), name);
        // Run's curve addresses the path "Body", so the child has to exist for its movement to
        // show.
        Create("Body", &a.gameObject());
        return a;
    }
    static std::string StateOf(const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }
    static float Y(const Animator& a) { return a.transform().LocalPosition().y; }
};

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
    Animator& a = Basic();
    RunFrames(1);
    EXPECT_EQ(StateOf(a), "Idle");
    a.SetTrigger("Jump");
    a.SetTrigger("Jump"); // setting it twice is still one trigger
    EXPECT_TRUE(a.GetBool("Jump"));
    RunFrames(1);
    EXPECT_EQ(StateOf(a), "Jump");
    EXPECT_FLOAT_EQ(Y(a), 1) << "the new state's pose is written in the same step";
    EXPECT_FALSE(a.GetBool("Jump")) << "the transition consumed the trigger";
    // Jump was entered at time 0 and lasts 0.5 s, or 30 frames: 25 leave it running, and the next
    // 10 pass the exit time.
    RunFrames(25);
    EXPECT_EQ(StateOf(a), "Jump");
    RunFrames(10);
    EXPECT_EQ(StateOf(a), "Idle") << "left through the exit time";
    EXPECT_FLOAT_EQ(Y(a), 0);
    RunFrames(60);
    EXPECT_EQ(StateOf(a), "Idle") << "no trigger left to jump again";
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesStaysSetUntilOneDoesOrItIsReset) {
    Animator& a = Basic();
    a.SetTrigger("Jump");
    RunFrames(2);
    ASSERT_EQ(StateOf(a), "Jump");
    a.SetTrigger("Jump"); // nothing leaving Jump tests it
    // Jump needs about 30 frames to end, Idle then finds the trigger still set, and the second
    // Jump is under way when the 40 are over. Jump is current at both ends of this stretch, so the
    // cleared trigger is what shows the second entry.
    RunFrames(40);
    EXPECT_EQ(StateOf(a), "Jump") << "back to Idle, then straight into Jump again";
    EXPECT_FALSE(a.GetBool("Jump"));

    RunFrames(40);
    ASSERT_EQ(StateOf(a), "Idle");
    a.SetTrigger("Jump");
    // No step lies between the two calls, so no transition sees the trigger.
    a.ResetTrigger("Jump");
    RunFrames(5);
    EXPECT_EQ(StateOf(a), "Idle");
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
    Animator& a = Basic();
    // One condition of two holds for three steps; a transition content with any single one would
    // leave Idle here.
    a.SetBool("Go", true);
    RunFrames(3);
    EXPECT_EQ(StateOf(a), "Idle") << "Mode is still 0";
    a.SetInteger("Mode", 2);
    RunFrames(1);
    EXPECT_EQ(StateOf(a), "Run");
    EXPECT_EQ(a.GetInteger("Mode"), 2);
    EXPECT_TRUE(a.GetBool("Go")) << "bools are not consumed";
}

TEST_F(AnimatorTest, ExitTimeTransitions) {
    Animator& a = MakeAnimator(Controller(R"({
        "parameters": [{"name": "Go", "type": "Bool"}],
        "states": [{"name": "A", "clip": {"length": 1, "curves": [{"property": "position.x", "keys": [[0, 1]]}]}},
                   {"name": "B", "clip": {"length": 1, "loop": true,
                                          "curves": [{"property": "position.x", "keys": [[0, 2]]}]}},
                   {"name": "C"}],
        "transitions": [{"from": "A", "to": "B", "exitTime": 0.5},
                        {"from": "B", "to": "C", "exitTime": 0.75, "conditions": [{"parameter": "Go"}]}]})"));
    RunFrames(29); // 0.483 s
    EXPECT_EQ(StateOf(a), "A");
    // Reaching the exit time counts as passing it: A leaves at 0.5, and B starts from 0 in that
    // step instead of taking over A's time.
    RunFrames(1); // 0.5 s
    EXPECT_EQ(StateOf(a), "B");
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6);

    RunFrames(50); // B at 0.83: past this loop's exit time
    // Go was still false when B passed 0.75, so that loop's chance is gone.
    a.SetBool("Go", true);
    // 100 frames put B at 1.67. Go is set, but the second loop's exit time is 1.75 and is passed
    // only in the 10 frames after these.
    RunFrames(50); // B at 1.67
    EXPECT_EQ(StateOf(a), "B") << "a looping state leaves only when a loop passes the exit time";
    RunFrames(10); // B at 1.83
    EXPECT_EQ(StateOf(a), "C");
    AnimatorStateInfo c = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(c.IsName("C"));
    EXPECT_FLOAT_EQ(c.length, 1) << "a state without a clip lasts one second";
}

TEST_F(AnimatorTest, PlayJumpsToANormalisedTime) {
    Animator& a = MakeAnimator(Controller(kPoses));
    a.Play("Move", 0, 0.5f);
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Move")) << "Play changes the state at once";
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 1);
    // The start time of 0.5 is followed by one full frame, so x is 5 + 10/60, not 5.
    RunFrames(1);
    EXPECT_NEAR(a.transform().LocalPosition().x, 5 + 10.0f / 60, 1e-4);

    a.Play("Move"); // already playing: goes on
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1.0f / 60, 1e-5);
    // Time 0 is a real request here, unlike the call without a time above, which leaves a running
    // state alone.
    a.Play("Move", -1, 0); // an explicit time restarts it
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a.Play("Move", 0, 1);
    // 0.5 s past the end puts the normalised time at 1.5; the bound of 1.4 leaves room for
    // rounding.
    RunFrames(30);
    EXPECT_FLOAT_EQ(a.transform().LocalPosition().x, 10) << "a clip that does not loop holds its end";
    EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f) << "while its time goes on";
}

TEST_F(AnimatorTest, CrossFadesBlendPositionRotationAndScale) {
    Animator& a = MakeAnimator(Controller(kPoses));
    RunFrames(1);
    a.CrossFadeInFixedTime("B", 0.5f);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(StateOf(a), "A") << "the current state is the one faded from";
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("B"));

    // A has turned for 16 frames at one degree each, one before the fade and 15 during it, so the
    // angle is (16 + 90) / 2 = 53. Scale goes from 1 towards 2 and stands at 1.5.
    RunFrames(15); // half way
    const Transform& t = a.transform();
    EXPECT_NEAR(t.LocalPosition().x, 5, 1e-3);
    EXPECT_NEAR(t.LocalEulerAngles().y, (16 + 90) / 2, 1e-2)
        << "A, still turning, blended with B's 90 degrees";
    EXPECT_NEAR(t.LocalScale().y, 1.5f, 1e-3)
        << "only B animates scale: it blends from the pose at the start";
    EXPECT_TRUE(a.IsInTransition(0));

    RunFrames(15);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(StateOf(a), "B");
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 10);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 2);
}

TEST_F(AnimatorTest, CrossFadeByNormalisedDurationAndOutOfAFade) {
    Animator& a = MakeAnimator(Controller(kPoses));
    RunFrames(1);
    a.CrossFade("B", 0.25f); // a quarter of A's one second
    // 0.1 s of a 0.25 s fade is a weight of 0.4, so x is 4 on the way from 0 to 10.
    RunFrames(6);            // 0.1 s
    EXPECT_NEAR(a.transform().LocalPosition().x, 4, 1e-3);

    // The interrupted fade's target, B, becomes the current state, but the blend starts from x = 4
    // and not from B's 10. Half of the new fade then gives 2; starting at B's pose would give 5.
    a.CrossFadeInFixedTime("A", 0.5f); // turn back half way: from the pose as it stands
    EXPECT_EQ(StateOf(a), "B");
    RunFrames(15);
    EXPECT_NEAR(a.transform().LocalPosition().x, 2, 1e-3);
    RunFrames(15);
    EXPECT_EQ(StateOf(a), "A");
    EXPECT_FLOAT_EQ(a.transform().LocalPosition().x, 0);

    a.CrossFade("A", 0.5f); // already playing: nothing to do
    EXPECT_FALSE(a.IsInTransition(0));

    a.CrossFadeInFixedTime("Empty", 0.2f); // into a state without a clip: A fades into the pose it left
    RunFrames(6);
    EXPECT_TRUE(a.IsInTransition(0));
    // 12 frames complete the 0.2 s fade. Empty has no curves, so x stays at the value A left.
    RunFrames(6);
    EXPECT_EQ(StateOf(a), "Empty");
    EXPECT_FLOAT_EQ(a.transform().LocalPosition().x, 0);
}

TEST_F(AnimatorTest, TransitionDurationsCrossFade) {
    auto c = Controller(R"({
        "parameters": [{"name": "Go", "type": "Bool"}],
        "states": [{"name": "A", "clip": {"length": 1, "loop": true,
                                          "curves": [{"property": "position.x", "keys": [[0, 0]]}]}},
                   {"name": "B", "clip": {"length": 2, "loop": true,
                                          "curves": [{"property": "position.x", "keys": [[0, 10]]}]}}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.2, "offset": 0.5,
                         "conditions": [{"parameter": "Go"}]}]})");
    Animator& a = MakeAnimator(c);
    a.SetBool("Go", true);
    RunFrames(7); // the transition starts in the first step; 0.1 s of it after six more
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_NEAR(a.transform().LocalPosition().x, 5, 1e-3);
    // B lasts 2 s, so 0.1 s of playback adds 0.05 to the normalised offset of 0.5.
    EXPECT_NEAR(a.GetNextAnimatorStateInfo(0).normalizedTime, 0.5f + 0.1f / 2, 1e-4)
        << "started at the offset";
    RunFrames(6);
    EXPECT_EQ(StateOf(a), "B");
}

TEST_F(AnimatorTest, PlaybackSpeedAndSpeedParameter) {
    Animator& a = Basic();
    a.SetBool("Go", true);
    a.SetInteger("Mode", 2);
    RunFrames(1);
    ASSERT_EQ(StateOf(a), "Run");
    a.speed = 2;
    // 15 frames are 0.25 s, doubled to half of the one-second clip.
    RunFrames(15);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
    a.speed = 1;
    a.SetFloat("Speed", 0.5f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
    // With the animator's speed back at 1, the parameter halves 0.5 s to 0.25, so the time moves
    // from 0.5 to 0.75 and x to 7.5.
    RunFrames(30);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).speed, 0.5f);
    EXPECT_NEAR(a.transform().Find("Body")->LocalPosition().x, 7.5f, 1e-3) << "the path reaches the child";
}

TEST_F(AnimatorTest, DisablingFreezesAndEnablingGoesOn) {
    Animator& a = Basic();
    a.SetBool("Go", true);
    a.SetInteger("Mode", 2);
    // One frame enters Run, six take it to 0.1.
    RunFrames(7);
    float before = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
    a.SetEnabled(false);
    RunFrames(30);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    a.SetEnabled(true);
    // Six frames add 0.1 to the time from before the pause: neither the 30 frames in between nor
    // enabling changes it, and Run stays current instead of the default state.
    RunFrames(6);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.1f, 1e-4);
    EXPECT_EQ(StateOf(a), "Run");
}

TEST_F(AnimatorTest, UnknownNamesWarnOncePerAnimatorAndNameAndChangeNothing) {
    Animator& a = Basic();
    RunFrames(1);
    a.SetBool("Nope", true);
    a.SetBool("Nope", false);
    // Reading an unknown parameter gives 0 and adds no warning to the one from the two writes.
    EXPECT_EQ(a.GetFloat("Nope"), 0.0f);
    a.SetFloat("Go", 1); // Go is a bool
    a.SetFloat("Go", 1);
    a.Play("Nowhere");
    a.CrossFade("Nowhere", 0.1f);
    a.Play("Jump", 3);
    a.Play("Jump", 3);
    EXPECT_EQ(CountLogged("Animator on 'Actor': parameter 'Nope' does not exist"), 1u);
    EXPECT_EQ(CountLogged("Animator on 'Actor': parameter 'Go' is a Bool, not a Float"), 1u);
    EXPECT_EQ(CountLogged("Animator on 'Actor': state 'Nowhere' does not exist"), 1u);
    EXPECT_EQ(CountLogged("Animator on 'Actor': layer 3 does not exist"), 1u);
    EXPECT_FALSE(a.GetBool("Go"));
    EXPECT_EQ(StateOf(a), "Idle");
    EXPECT_TRUE(a.HasState(0, "Jump"));
    EXPECT_FALSE(a.HasState(0, "jump")) << "names match exactly";

    Animator& other = Basic("Other");
    other.SetBool("Nope", true);
    EXPECT_EQ(CountLogged("Animator on 'Other': parameter 'Nope' does not exist"), 1u)
        << "each animator warns";

    Animator& bare = Create("Bare").AddComponent<Animator>();
    // Two different calls, one warning: the lack of a controller is reported once for the
    // animator, whatever name was asked for.
    bare.SetTrigger("Jump");
    bare.Play("Idle");
    EXPECT_EQ(CountLogged("Animator on 'Bare': it has no controller"), 1u);
    RunFrames(1); // and steps without one
}

TEST_F(AnimatorTest, InstantiateCopiesTheStateAndAnimatesTheCopy) {
    Animator& a = Basic();
    a.SetBool("Go", true);
    a.SetInteger("Mode", 2);
    // One frame enters Run and 18 take it to 0.3, so Body is at x = 3 when it is copied.
    RunFrames(19); // Run at 0.3
    GameObject& copy = Instantiate(a.gameObject());
    auto* b = copy.GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(StateOf(*b), "Run");
    EXPECT_FLOAT_EQ(b->GetCurrentAnimatorStateInfo(0).normalizedTime,
                    a.GetCurrentAnimatorStateInfo(0).normalizedTime);
    EXPECT_TRUE(b->GetBool("Go"));
    EXPECT_EQ(b->GetInteger("Mode"), 2);

    // Set after the copy, so the copy keeps speed 1 and its 12 frames reach 0.5. Each animator
    // moves the Body under its own object: x = 3 and x = 5.
    a.speed = 0; // the original stands still; the copy runs its own tree
    RunFrames(12);
    EXPECT_NEAR(a.transform().Find("Body")->LocalPosition().x, 3, 1e-3);
    EXPECT_NEAR(copy.transform().Find("Body")->LocalPosition().x, 5, 1e-3);
}

TEST_F(AnimatorTest, InstantiateFromATemplateStartsAtTheDefaultState) {
    AssetStore::Get().AddVirtualFile("test/basic.json", nlohmann::json::parse(kBasic));
    GameObject& tpl = LoadTemplate(R"({"name": "Racer", "components": [
        {"component": "Animator", "controller": "test/basic.json", "speed": 2}],
        "children": [{"name": "Body"}]})");
    GameObject& racer = Instantiate(tpl);
    auto* a = racer.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, 2);
    a->SetBool("Go", true);
    a->SetInteger("Mode", 2);
    // One frame enters Run and three at the template's speed of 2 play 0.1 s of clip, so x is 1;
    // at speed 1 it would be 0.5.
    RunFrames(4);
    EXPECT_EQ(StateOf(*a), "Run");
    EXPECT_NEAR(racer.transform().Find("Body")->LocalPosition().x, 1, 1e-3);
    EXPECT_FLOAT_EQ(tpl.transform().Find("Body")->LocalPosition().x, 0) << "the template is never animated";
}

TEST_F(AnimatorTest, InverseKinematicsPassStoresTheGoals) {
    Animator& a = Basic();
    auto& probe = a.gameObject().AddComponent<IKProbe>();
    RunFrames(2);
    EXPECT_EQ(probe.calls, 2) << "once per step";
    const AnimatorIKGoals& g = a.IKGoals();
    EXPECT_FLOAT_EQ(g.lookAtWeight, 0.8f);
    EXPECT_FLOAT_EQ(g.lookAtBodyWeight, 0.1f);
    // The probe passes two weights to SetLookAtWeight, so the head weight of 1 is the default for
    // one it leaves out.
    EXPECT_FLOAT_EQ(g.lookAtHeadWeight, 1);
    EXPECT_EQ(g.lookAtPosition, Vector3(0, 2, 5));
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 0, 0)) << "called for layer 0";
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarIKGoal::RightFoot), 1) << "weights are clamped to 0..1";
    // The dot product of two equal unit quaternions is 1, which allows for rounding where an exact
    // comparison would not.
    EXPECT_NEAR(glm::dot(a.GetIKRotation(AvatarIKGoal::RightFoot), Quat::Euler(0, 90, 0)), 1, 1e-6);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 0);

    probe.active = false; // called, but sets nothing: the weights of the pass start at zero
    RunFrames(1);
    EXPECT_EQ(probe.calls, 3);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
    EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 0, 0)) << "targets keep their last values";
    probe.SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(probe.calls, 3) << "a disabled behaviour takes no part";
}

} // namespace
} // namespace ec::test
