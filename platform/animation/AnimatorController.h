#pragma once
// AnimatorController: the state machine an Animator runs, as a shared asset: parameters, named states that
// play clips, and transitions between them. One layer.
//
// File (assets/animation/*.json) or inline description:
//   {"parameters": [{"name": "IsShow", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 1},
//                   {"name": "Random", "type": "Int"}, {"name": "Accelerate", "type": "Trigger"}],
//    "states": [{"name": "Idle", "clip": "animation/PanelIdle.json"},
//               {"name": "Show", "clip": {...inline clip...}, "speed": 1, "speedParameter": "Speed"},
//               {"name": "Wait"}],                                          no clip: an empty 1 s state
//    "defaultState": "Idle",                                                default: the first state
//    "transitions": [{"from": "Idle", "to": "Show", "conditions": [{"parameter": "IsShow", "mode": "If"}],
//                     "duration": 0.25},
//                    {"from": "Show", "to": "Idle", "exitTime": 1, "duration": 0.1, "offset": 0}],
//    "anyStateTransitions": [{"to": "Wait", "conditions": [{"parameter": "Accelerate"}],
//                             "canTransitionToSelf": false}]}
// Conditions: "mode" If / IfNot (Bool; If for Trigger, the default mode), Greater / Less (Float, Int, with
// "threshold"), Equals / NotEqual (Int, with "threshold"). A transition needs a condition or an exit time.
// "exitTime" (normalised time of the source state) makes the transition wait for it; "duration" is the
// cross-fade in seconds ("fixedDuration": false makes it a fraction of the source state's length);
// "offset" is the normalised time the destination starts at.

#include "AnimationClip.h"
#include "Asset.h"
#include "FieldTraits.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ec {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

template <>
struct EnumNames<AnimatorControllerParameterType> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{1, "Float"}, {3, "Int"}, {4, "Bool"}, {9, "Trigger"}}};
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<std::pair<int, const char*>, 6> values{
        {{1, "If"}, {2, "IfNot"}, {3, "Greater"}, {4, "Less"}, {6, "Equals"}, {7, "NotEqual"}}};
};

const char* ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1; // index into the parameters
    float threshold = 0;
};

struct AnimatorStateTransition {
    int from = -1; // -1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // normalised time of the source state
    float duration = 0; // seconds, or a fraction of the source length without hasFixedDuration
    bool hasFixedDuration = true;
    float offset = 0;                 // normalised start time of the destination
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; // may be empty
    float speed = 1;
    int speedParameter = -1;      // a Float parameter multiplying the speed, -1 for none
    std::vector<int> transitions; // indices of the transitions leaving this state, in order
};

class AnimatorController : public Asset {
public:
    // -1 when absent.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters; }
    const std::vector<AnimatorState>& States() const { return states; }
    const std::vector<AnimatorStateTransition>& Transitions() const { return transitions; }
    // Indices of the transitions from any state, in order; checked before the current state's own.
    const std::vector<int>& AnyStateTransitions() const { return anyState; }
    int DefaultState() const { return defaultState; }

    // Building in code (tools, tests). Names must be new; transitions name existing states.
    int AddParameter(AnimatorControllerParameter parameter);
    int AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1);
    void SetDefaultState(int state) { defaultState = state; }
    // transition.from == -1 adds an any-state transition.
    int AddTransition(AnimatorStateTransition transition);

    static std::shared_ptr<AnimatorController> FromJson(const FieldJson& data, LoadContext& ctx);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<int> anyState;
    int defaultState = 0;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex, stateIndex;
};

} // namespace ec
