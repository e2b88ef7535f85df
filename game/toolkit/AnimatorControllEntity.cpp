/*
 * Starts the idle clip of an index, stores what must follow it in a callback, and lets the
 * per-frame Update fire that callback once as the state on layer 0 reaches its end. An index with
 * just a loop clip plays it at once and needs no watch. Without a resolved animator, both Play and
 * Update do nothing.
 */
#include "toolkit/AnimatorControllEntity.h"

#include "Log.h"

namespace ec {

namespace {
// Out-of-range ids give null, so the two lists may differ in length: with 3 idle and 5 loop clips,
// id 4 has no idle part but does have a loop.
std::shared_ptr<AnimationClip> At(const std::vector<std::shared_ptr<AnimationClip>>& clips, int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < clips.size() ? clips[static_cast<size_t>(id)] : nullptr;
}

std::string NameOf(const std::shared_ptr<AnimationClip>& clip) {
    return clip ? clip->Name() : std::string();
}
} // namespace

void AnimatorControllEntity::Awake() {
    FindAnimator();
}

void AnimatorControllEntity::FindAnimator() {
    animator = customAnimator;
    if (!animator)
        animator = gameObject().GetComponent<Animator>();
    if (!animator)
        animator = gameObject().GetComponentInChildren<Animator>(true);
    if (!animator)
        Log::Infof("Animator for {} didn't found", gameObject().name);
}

void AnimatorControllEntity::Play(const std::shared_ptr<AnimationClip>& clip) {
    if (Animator* a = animator.Get())
        a->Play(NameOf(clip));
}

void AnimatorControllEntity::RunCustomAnim(const std::shared_ptr<AnimationClip>& clip) {
    FindAnimator();
    Log::Infof("Tap play on {}, animation : {}", gameObject().name, NameOf(clip));
    Play(clip);
}

void AnimatorControllEntity::RunAnim(int32_t id) {
    if (id < 0 || (static_cast<size_t>(id) >= idleAnimations.size() &&
                   static_cast<size_t>(id) >= loopAnimations.size()))
        return;
    if (auto idle = At(idleAnimations, id)) {
        Play(idle);
        Log::Info("Play idle " + NameOf(idle));
        // The loop clip is captured now, so later changes to the lists do not alter what follows
        // this idle.
        onIdleAnimationEnd = [this, loop = At(loopAnimations, id)] {
            if (loop) {
                Play(loop);
                Log::Info("On animation idle end, loop " + NameOf(loop));
            } else {
                Log::Info("On animation idle end, no loop to run");
            }
        };
        isListenForAnimationChange = true;
    } else if (auto loop = At(loopAnimations, id)) {
        // Disarms a watch left by an earlier idle run, whose callback would otherwise replace this
        // loop.
        isListenForAnimationChange = false;
        Play(loop);
        Log::Info("No idle, but have loop animation to play " + NameOf(loop));
    }
}

void AnimatorControllEntity::Update() {
    Animator* a = animator.Get();
    if (!isListenForAnimationChange || !a)
        return;
    AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
    float length = state.length;
    // Adding this frame's time fires the switch just before the end is passed: length 2, progress
    // 0.995 and a frame of 0.02 give (0.02 + 1.99) / 2 = 1.005. The length test also prevents a
    // division by zero.
    if (length > 0 && (Time::deltaTime() + length * state.normalizedTime) / length >= 1) {
        // Cleared before the callback runs, so that a run started inside it can arm the watch
        // again.
        isListenForAnimationChange = false;
        // A copy: the callback may start another run, which replaces it.
        auto end = onIdleAnimationEnd;
        if (end)
            end();
    }
}

} // namespace ec
