#pragma once
// Animator: runs an AnimatorController on its object. It keeps the controller's parameters, the state it
// plays and any cross-fade in progress, and each step:
//   1. advances the playing state (and the state being faded from) by the frame time × `speed` × the
//      state's speed, raising the clip events passed (AnimationEventSender.h);
//   2. ends a cross-fade whose time is up;
//   3. outside a cross-fade, takes the first transition whose conditions hold (any-state transitions
//      first, then the current state's, in order; at most one per step); the triggers its conditions test
//      are consumed, other triggers stay set until a transition uses them or ResetTrigger;
//   4. writes the pose (PoseMixer.h) and runs the inverse-kinematics pass (IAnimatorIK.h).
// It steps in LateUpdate, after every Update and routine of the frame, so parameters set anywhere in a frame
// act in that frame's pose; under a fixed frame time the playback is deterministic. Play and CrossFade take
// effect at once (the state reported changes in the call; the pose follows at the next step).
// Disabling the animator, or its object, freezes it where it is; enabling it again goes on from there.
// Assigning another controller starts that one afresh, at its default state with default parameters.
// Parameter, state and layer names must match exactly: an unknown one logs a warning once per animator and
// name and changes nothing. There is one layer, 0 (-1 also means it). Instantiate copies the whole state.

#include "AnimatorController.h"
#include "AnimatorIKGoals.h"
#include "AnimatorStateInfo.h"
#include "OnceLog.h"
#include "PoseMixer.h"
#include "Time.h"
#include "TypeInfo.h"

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace ec {

class Animator : public Behaviour {
    EC_COMPONENT(Animator, Behaviour)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1; // playback speed of everything the animator plays

    template <class V>
    void Reflect(V& v) {
        v.Field("controller", controller);
        v.Field("speed", speed);
    }

    // ---- parameters ---------------------------------------------------------------------------------------
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const; // also reads whether a trigger is set
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // ---- states
    // ---------------------------------------------------------------------------------------------
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    bool HasState(int layer, std::string_view stateName) const;
    bool HasState(std::string_view stateName) const { return HasState(0, stateName); }
    // Jumps to the state. With kKeepTime (the default) a state that is already playing goes on where it is
    // and another starts from its beginning; any other value starts at that normalised time.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = kKeepTime);
    // Cross-fades into the state over a fraction of the current state's length; kKeepTime leaves a state
    // already playing (or being faded into) alone and starts another from its beginning.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // Cross-fades over seconds, the destination starting `fixedTimeOffset` seconds in.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);
    // The state playing (during a cross-fade: the one faded from) and the one faded into.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int LayerCount() const { return 1; }

    // One step of `deltaTime` seconds (LateUpdate calls it with the frame time).
    void Advance(float deltaTime);
    // Back to the default state with default parameters; properties are found again by name.
    void Rebind();

    // ---- inverse kinematics ----------------------------------------------------------------------------
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    void SetLookAtPosition(Vector3 position) { ik.lookAtPosition = position; }
    void SetIKPositionWeight(AvatarIKGoal goal, float value) {
        ik.Of(goal).positionWeight = Mathf::Clamp01(value);
    }
    void SetIKPosition(AvatarIKGoal goal, Vector3 position) { ik.Of(goal).position = position; }
    void SetIKRotationWeight(AvatarIKGoal goal, float value) {
        ik.Of(goal).rotationWeight = Mathf::Clamp01(value);
    }
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { ik.Of(goal).rotation = rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return ik.Of(goal).positionWeight; }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik.Of(goal).position; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return ik.Of(goal).rotationWeight; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return ik.Of(goal).rotation; }
    const AnimatorIKGoals& IKGoals() const { return ik; }

protected:
    void LateUpdate() override { Advance(Time::deltaTime()); }
    void OnCloned(const Component& original) override;

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false; // bools and triggers
    };
    struct Playback {
        int state = -1;
        double time = 0;     // seconds on the playing line (grows through loops)
        double previous = 0; // before the last step
        bool fresh = true;   // the next step raises events exactly at `time` too
        bool frozen = false; // a cross-fade source held still: its pose is the snapshot
    };

    std::shared_ptr<AnimatorController> builtFor; // the controller the state below belongs to
    std::vector<ParamValue> params;
    Playback current, next;
    bool blending = false;
    float blendElapsed = 0, blendDuration = 0;
    uint32_t generation = 0; // bumped by every change of state, to notice changes made by event receivers
    PoseMixer mixer;
    AnimatorIKGoals ik;
    uint64_t ikSignature = 0; // of the object's components when ikReceivers was filled
    std::vector<Ref<Component>> ikReceivers;
    mutable OnceLog warnings;

    bool EnsureRuntime();
    bool Built() const { return controller && builtFor == controller; }
    bool CheckLayer(int layer) const;
    int StateIndex(std::string_view name) const;
    int ParamIndex(std::string_view name, AnimatorControllerParameterType type,
                   bool triggerToo = false) const;
    ParamValue* Param(std::string_view name, AnimatorControllerParameterType type);
    float DefaultOrValue(int index, AnimatorControllerParameterType type) const;

    float StateLength(int state) const;
    float StateSpeed(int state) const;
    WrapMode StateWrap(int state) const;
    AnimatorStateInfo Info(const Playback& p) const;
    void Step(Playback& p, float scaledDelta, std::vector<const AnimationEvent*>& events);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t) const;
    bool TryTransitions();
    void PlayAt(int state, float fixedTime);
    void BeginFade(int state, double startTime, float duration);
    void EndBlend();
    PoseMixer::Sample SampleOf(const Playback& p);
    void ApplyPose();
    void RunIKPass();
    void Warn(const std::string& key, const std::string& what) const;
};

} // namespace ec
