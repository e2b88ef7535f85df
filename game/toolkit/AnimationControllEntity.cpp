/*
 * Plays an idle clip once and then moves on to a loop clip, directly or by cross-fade. RunAnim
 * starts the idle part and schedules SwitchToLoop, which in turn schedules EndFade when fading.
 * The two handles let a new run cancel the steps of the old one, and animationTime tells
 * SwitchToLoop whether its moment has really come.
 */
#include "toolkit/AnimationControllEntity.h"

#include "toolkit/CoroutineActions.h"

namespace ec {

namespace {
// The switch step runs at the first frame after the delay; it acts unless a later run moved the end on.
constexpr double kClockSlack = 1e-4;

// A negative id or one past the end gives null, so the idle and loop lists may differ in length
// and either part may be absent.
std::shared_ptr<AnimationClip> At(const std::vector<std::shared_ptr<AnimationClip>>& clips, int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < clips.size() ? clips[static_cast<size_t>(id)] : nullptr;
}
} // namespace

void AnimationControllEntity::Awake() {
    animationComponent = gameObject().GetComponent<Animation>();
    if (isPlayOnAwakeFirstAnimation)
        RunAnim(0);
}

AnimationControllEntity::Parts AnimationControllEntity::PartsOf(int32_t id) const {
    return {At(idleClip, id), At(loopClip, id)};
}

// Stops both delayed steps, so that nothing left from an earlier run can switch clips during the
// next one.
void AnimationControllEntity::Dispose() {
    CoroutineActions::Stop(pendingSwitch);
    CoroutineActions::Stop(pendingFadeEnd);
    pendingSwitch = {};
    pendingFadeEnd = {};
}

void AnimationControllEntity::RunAnim(int32_t id) {
    Parts parts = PartsOf(id);
    Dispose();
    Animation& player = *animationComponent;
    if (parts.idle) {
        player.clip = parts.idle;
        if (!player.GetClip(parts.idle->Name()))
            player.AddClip(parts.idle, parts.idle->Name());
    }
    if (parts.loop && !player.GetClip(parts.loop->Name()))
        player.AddClip(parts.loop, parts.loop->Name());

    // With fading the switch comes early enough for the fade to overlap the end of the idle clip:
    // a length of 2 and a fadeTime of 0.3 give 1.7. Without an idle part the delay is 0.
    float animTime = parts.idle ? parts.idle->length - (isFading ? fadeTime : 0.0f) : 0.0f;
    animationTime = Time::timeAsDouble() + animTime;
    player.Stop();
    if (parts.idle) {
        player.Play(parts.idle->Name());
        // Sampling applies the first pose at once instead of waiting for the next animation
        // update.
        player.Sample();
    }
    // The action holds a Ref and tests it when it runs, as the entity may be gone by then.
    Ref<AnimationControllEntity> self(this);
    pendingSwitch = CoroutineActions::ExecuteAction(animTime, [self, parts, animTime] {
        if (AnimationControllEntity* entity = self.Get())
            entity->SwitchToLoop(parts, animTime);
    });
    player.wrapMode = WrapMode::Loop;
}

void AnimationControllEntity::SwitchToLoop(const Parts& parts, float animTime) {
    Animation* player = animationComponent.Get();
    if (Time::timeAsDouble() + kClockSlack < animationTime || !player)
        return;
    if (parts.idle) {
        if (AnimationState* idle = player->State(parts.idle->Name()))
            idle->time = animTime;
        player->Sample();
    }
    // A cross-fade needs something to fade into: without a loop part the idle clip simply ends.
    if (!isFading || !parts.loop) {
        if (parts.loop)
            player->Play(parts.loop->Name());
        else
            player->wrapMode = WrapMode::Once;
        return;
    }
    player->CrossFade(parts.loop->Name(), fadeTime);
    Ref<AnimationControllEntity> self(this);
    // Asking for one frame less than the fade makes up for the step running on the first frame
    // after its delay: 0.3 at a frame time of 0.02 asks for 0.28.
    pendingFadeEnd = CoroutineActions::ExecuteAction(fadeTime - Time::deltaTime(), [self, parts] {
        if (AnimationControllEntity* entity = self.Get())
            entity->EndFade(parts);
    });
}

// Scheduled only when a loop part exists, so parts.loop is used here without a check.
void AnimationControllEntity::EndFade(const Parts& parts) {
    Animation* player = animationComponent.Get();
    if (!player)
        return;
    if (parts.idle) {
        player->Play(parts.idle->Name());
        if (AnimationState* idle = player->State(parts.idle->Name()))
            idle->SetNormalizedTime(1);
        player->Sample();
    }
    player->Play(parts.loop->Name());
    if (AnimationState* loop = player->State(parts.loop->Name()))
        loop->time = fadeTime;
}

} // namespace ec
