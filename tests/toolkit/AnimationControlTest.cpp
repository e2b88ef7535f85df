/*
 * Checks the components that play an idle clip and then a loop clip, with one fixture for the
 * Animation player and one derived from it for the Animator state machine. Clips and the
 * controller are JSON texts put into the AssetStore as virtual files and loaded back. A test picks
 * a pair by index with RunAnim, moves engine time on with RunSeconds, and looks at what plays just
 * before and just after the expected switch.
 */
#include "Animation.h"
#include "AnimationTypes.h"
#include "Animator.h"
#include "AssetStore.h"
#include "EventTrigger.h"
#include "PointerEventData.h"
#include "ToolkitTest.h"
#include "toolkit/AnimationControllEntity.h"
#include "toolkit/AnimatorControllEntity.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/PlayAnim.h"

#include <memory>
#include <string>
#include <vector>

namespace ec::test {
namespace {

class AnimationControlTest : public ToolkitTest {
protected:
    AnimationControlTest() {
        RegisterAnimationTypes();
        Create("CoroutineActions").AddComponent<CoroutineActions>();
    }

    // A clip named `name` of `length` seconds that moves its object along x.
    std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
        // The two keys are pairs of time and value, so x goes from 0 to 1 over the clip's length.
        // A 2 s clip has the keys (0, 0) and (2, 1).
        nlohmann::json j = {{"name", name},
                            {"length", length},
                            {"loop", loop},
                            {"curves", {{{"property", "position.x"}, {"keys", {{0, 0}, {length, 1}}}}}}};
        AssetStore::Get().AddVirtualFile("clips/" + name + ".json", j);
        return AssetStore::Get().Load<AnimationClip>("clips/" + name + ".json");
    }

    // An object with a clip player and the entity on it, set up before its creation hooks run.
    AnimationControllEntity& Entity(std::vector<std::shared_ptr<AnimationClip>> idle,
                                    std::vector<std::shared_ptr<AnimationClip>> loop, bool fading = false,
                                    bool playOnAwake = false) {
        GameObject& go = Create("Figure");
        // While the object is inactive its creation hooks wait. SetActive(true) below lets them
        // run with the clips and flags already set, which play-on-awake relies on.
        go.SetActive(false);
        go.AddComponent<Animation>().playAutomatically = false;
        auto& e = go.AddComponent<AnimationControllEntity>();
        e.idleClip = std::move(idle);
        e.loopClip = std::move(loop);
        e.isFading = fading;
        e.isPlayOnAwakeFirstAnimation = playOnAwake;
        player = go.GetComponent<Animation>();
        go.SetActive(true);
        return e;
    }

    // Set by Entity to the player of the object it made last; null until then.
    Animation* player = nullptr;
};

TEST_F(AnimationControlTest, AFadingRunSwitchesToTheLoopAFadeTimeBeforeTheIdleEnds) {
    // The fade time is 0.1 s, so for the 2 s idle clip the switch is due at 1.9 s. The checks fall
    // at 1.88, 1.92 and 2.04 s: before it, within the fade, and after its end at 2.0 s.
    auto& entity = Entity({Clip("Wave", 2)}, {Clip("Sway", 1, true)}, true);
    entity.RunAnim(0);
    EXPECT_TRUE(player->IsPlaying("Wave"));
    EXPECT_EQ(player->clip->Name(), "Wave") << "the idle clip becomes the player's default";
    EXPECT_EQ(player->wrapMode, WrapMode::Loop);
    RunSeconds(1.88f);
    EXPECT_FALSE(player->IsPlaying("Sway"));
    RunSeconds(0.04f); // 1.9 s: the switch step cross-fades
    EXPECT_TRUE(player->IsPlaying("Sway"));
    EXPECT_TRUE(player->IsPlaying("Wave")) << "fading out";
    RunSeconds(0.12f); // the fade has ended: the loop plays alone
    EXPECT_TRUE(player->IsPlaying("Sway"));
    EXPECT_FALSE(player->IsPlaying("Wave"));
    RunSeconds(3);
    EXPECT_TRUE(player->IsPlaying("Sway")) << "loops";
}

TEST_F(AnimationControlTest, OnlyTheLastRunSwitchesToItsLoop) {
    auto& entity =
        Entity({Clip("Hello", 1), Clip("Bow", 1)}, {Clip("HelloLoop", 1, true), Clip("BowLoop", 1, true)});
    entity.RunAnim(0);
    RunSeconds(0.5f);
    // Starting again at 0.5 s puts the switch at 1.5 s. At 1.2 s the first run's own switch, due
    // at 1.0 s, would have shown; at 1.6 s the second one has happened.
    entity.RunAnim(1);
    RunSeconds(0.7f);
    EXPECT_FALSE(player->IsPlaying("HelloLoop")) << "the first run's switch was cancelled";
    EXPECT_TRUE(player->IsPlaying("Bow"));
    RunSeconds(0.4f);
    EXPECT_TRUE(player->IsPlaying("BowLoop"));
    EXPECT_FALSE(player->IsPlaying("Bow"));

    // Dispose cancels a pending switch; a run without a loop part lets its idle clip end.
    entity.RunAnim(0);
    entity.Dispose();
    // 1.2 s outlasts the 1 s idle clip, so a switch that survived Dispose would show here.
    RunSeconds(1.2f);
    EXPECT_FALSE(player->IsPlaying("HelloLoop"));
    entity.loopClip = {};
    entity.testId = 1;
    entity.RunAnimTest();
    RunSeconds(0.5f);
    EXPECT_TRUE(player->IsPlaying("Bow"));
    RunSeconds(0.7f);
    EXPECT_EQ(player->wrapMode, WrapMode::Once);
    EXPECT_FALSE(player->isPlaying()) << "the idle clip ended";

    entity.RunAnim(7);
    RunFrames(2);
    EXPECT_FALSE(player->isPlaying()) << "an index beyond both lists plays nothing";
}

TEST_F(AnimationControlTest, PlayOnAwakeRunsTheFirstIndexAndAFadeWithoutALoopJustEnds) {
    // With fading on, a switch would come at 0.4 s; the empty loop list must leave the clip to end
    // by itself without a log line.
    Entity({Clip("Start", 0.5f)}, {}, true, true);
    EXPECT_TRUE(player->IsPlaying("Start")) << "on creation";
    RunSeconds(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(Lines().empty());
}

class AnimatorControlTest : public AnimationControlTest {
protected:
    Animator& Actor(const std::string& name = "Actor") {
        AssetStore::Get().AddVirtualFile("ctrl.json", nlohmann::json::parse(R"({
            "parameters": [{"name": "Tap", "type": "Trigger"}],
            "states": [{"name": "Rest"}, {"name": "Greet", "clip": "clips/Greet.json"},
                       {"name": "Dance", "clip": "clips/Dance.json"}, {"name": "Spin", "clip": "clips/Spin.json"}]})"));
        // The controller text refers to these clips by path, so they are put into the store before
        // the controller is loaded. Apart from Rest, a state has the name of its clip, which is
        // why the tests can compare state names.
        greet = Clip("Greet", 0.5f);
        dance = Clip("Dance", 1, true);
        spin = Clip("Spin", 1, true);
        GameObject& go = Create(name);
        auto& a = go.AddComponent<Animator>();
        a.controller = AssetStore::Get().Load<AnimatorController>("ctrl.json");
        return a;
    }
    std::shared_ptr<AnimationClip> greet, dance, spin;
};

TEST_F(AnimatorControlTest, TheWatchSwitchesFromIdleToLoopWhenTheIdleStateEnds) {
    Animator& animator = Actor();
    auto& entity = animator.gameObject().AddComponent<AnimatorControllEntity>();
    // Index 0 has both parts, 1 only a loop because its idle entry is null, 2 only an idle because
    // the loop list is shorter, and 3 neither. The four runs below cover these cases in turn.
    entity.idleAnimations = {greet, nullptr, greet};
    entity.loopAnimations = {dance, spin};
    entity.RunAnim(0);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Greet");
    RunSeconds(0.4f);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Greet");
    RunSeconds(0.15f);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Dance");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Play idle Greet", "On animation idle end, loop Dance"}));

    log->Clear();
    entity.RunAnim(1);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Spin") << "only a loop: played at once";
    RunSeconds(2);
    EXPECT_EQ(Texts(), std::vector<std::string>{"No idle, but have loop animation to play Spin"})
        << "no watch";

    log->Clear();
    entity.RunAnim(2);
    RunSeconds(0.6f);
    // Index 3 is past both lists and adds no line, so the two texts come from run 2 alone.
    entity.RunAnim(3);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Play idle Greet", "On animation idle end, no loop to run"}));

    entity.RunCustomAnim(spin);
    EXPECT_TRUE(Logged("Tap play on Actor, animation : Spin"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Spin");
}

TEST_F(AnimatorControlTest, TheStateMachineIsFoundBelowOrReportedMissingAndATapFiresTheTrigger) {
    GameObject& holder = Create("Holder");
    Animator& animator = Actor("Puppet");
    // The search for the animator happens as the component is added, as the error for Empty below
    // shows, so the puppet has to hang under the holder first.
    animator.transform().SetParent(&holder.transform());
    auto& found = holder.AddComponent<AnimatorControllEntity>();
    found.loopAnimations = {spin};
    found.RunAnim(0);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Spin") << "the first animator below";

    auto& lost = Create("Empty").AddComponent<AnimatorControllEntity>();
    EXPECT_TRUE(Logged("Animator for Empty didn't found"));
    lost.loopAnimations = {spin};
    lost.RunAnim(0);
    EXPECT_TRUE(Logged("No idle, but have loop animation to play Spin")) << "playing has no effect";

    auto& tap = animator.gameObject().AddComponent<PlayAnim>();
    tap.parameterName = "Tap";
    RunFrames(1);
    auto* relay = animator.gameObject().GetComponent<EventTrigger>();
    ASSERT_NE(relay, nullptr) << "the relay is added on the first frame";
    EXPECT_FALSE(animator.GetBool("Tap"));
    PointerEventData click;
    relay->OnPointerClick(click);
    EXPECT_TRUE(animator.GetBool("Tap"));
}

} // namespace
} // namespace ec::test
