#pragma once
// AnimationControllEntity: plays its object's animations by index on the simple clip player (Animation),
// each index pairing an idle clip, played once, with a loop clip that follows it. The switch from idle to
// loop is a deferred action (CoroutineActions) timed by the idle clip's length, less the cross-fade when
// isFading. A new RunAnim or Dispose cancels the pending switch; a stale switch step does nothing.

#include "Animation.h"
#include "Engine.h"
#include "Routine.h"

#include <memory>
#include <vector>

namespace ec {

class AnimationControllEntity : public Behaviour {
    EC_COMPONENT(AnimationControllEntity, Behaviour)

    bool isPlayOnAwakeFirstAnimation = false;
    std::vector<std::shared_ptr<AnimationClip>> idleClip; // by index; an entry may be empty
    std::vector<std::shared_ptr<AnimationClip>> loopClip;
    bool isFading = false;
    float fadeTime = 0.1f; // seconds
    int32_t testId = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("isPlayOnAwakeFirstAnimation", isPlayOnAwakeFirstAnimation);
        v.Field("idleClip", idleClip);
        v.Field("loopClip", loopClip);
        v.Field("isFading", isFading);
        v.Field("fadeTime", fadeTime);
        v.Field("testId", testId);
        v.Method("RunAnim", &AnimationControllEntity::RunAnim);
        v.Method("RunAnimTest", &AnimationControllEntity::RunAnimTest);
        v.Method("Dispose", &AnimationControllEntity::Dispose);
    }

    void RunAnim(int32_t id);
    void RunAnimTest() { RunAnim(testId); }
    // Cancels the pending switch to the loop and the pending end of the cross-fade.
    void Dispose();

protected:
    void Awake() override;

private:
    // The idle and loop clips of one run (null for a part the index lacks).
    struct Parts {
        std::shared_ptr<AnimationClip> idle;
        std::shared_ptr<AnimationClip> loop;
    };

    Ref<Animation> animationComponent;
    // Game clock at which the idle part of the last run ends (double: a float clock drifts from the
    // scheduler's after a few minutes of play).
    double animationTime = 0;
    RoutineHandle pendingSwitch;
    RoutineHandle pendingFadeEnd;

    Parts PartsOf(int32_t id) const;
    void SwitchToLoop(const Parts& parts, float animTime);
    void EndFade(const Parts& parts);
};

} // namespace ec
