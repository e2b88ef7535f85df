#pragma once
// AnimatorControllEntity: plays its object's animations by index on an animation state machine, each index
// pairing an idle state, played once, with a loop state that follows it. The states bear the clips' names.
// While an idle state plays, a per-frame watch of its progress switches to the loop when it ends. Its lines
// are plain log lines.

#include "Animator.h"
#include "Engine.h"

#include <functional>
#include <memory>
#include <vector>

namespace ec {

class AnimatorControllEntity : public Behaviour {
    EC_COMPONENT(AnimatorControllEntity, Behaviour)

    Ref<Animator> customAnimator; // the state machine to drive, when not the object's own
    std::vector<std::shared_ptr<AnimationClip>> idleAnimations;
    std::vector<std::shared_ptr<AnimationClip>> loopAnimations;

    template <class V>
    void Reflect(V& v) {
        v.Field("customAnimator", customAnimator);
        v.Field("idleAnimations", idleAnimations);
        v.Field("loopAnimations", loopAnimations);
        v.Method("RunAnim", &AnimatorControllEntity::RunAnim);
    }

    void RunAnim(int32_t id);
    // Plays the state named like the clip (the empty name for none).
    void RunCustomAnim(const std::shared_ptr<AnimationClip>& clip);

protected:
    void Awake() override;
    void Update() override;

private:
    bool isListenForAnimationChange = false;
    std::function<void()> onIdleAnimationEnd;
    Ref<Animator> animator;

    // customAnimator, else the object's own, else the first among its descendants.
    void FindAnimator();
    void Play(const std::shared_ptr<AnimationClip>& clip);
};

} // namespace ec
