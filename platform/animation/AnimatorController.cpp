/*
 * Builds an animator controller, either piece by piece through the Add methods or from JSON
 * through FromJson, which ends in those same Add methods. States, transitions and conditions refer
 * to each other and to parameters by index into the vectors, so a parameter must exist before a
 * condition names it, and a state before a transition does. FromJson therefore reads parameters,
 * states, the default state and transitions in that order. The reading helpers check names first
 * and report through the LoadContext under the field concerned, while the Add methods throw
 * std::invalid_argument.
 */
#include "AnimatorController.h"

#include "AnimationJson.h"

#include <fmt/format.h>
#include <stdexcept>

namespace ec {

// Scans the enum's name table, so 3 gives "Int"; a value outside the table, such as 2, gives "?"
// and not a null pointer.
const char* ParameterTypeName(AnimatorControllerParameterType type) {
    for (auto& [value, name] : EnumNames<AnimatorControllerParameterType>::values)
        if (value == static_cast<int>(type))
            return name;
    return "?";
}

// The map's transparent hash and comparison let a string_view be looked up without building a
// std::string.
int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex.find(name);
    return it == parameterIndex.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
    auto it = stateIndex.find(name);
    return it == stateIndex.end() ? -1 : it->second;
}

int AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    if (parameter.name.empty() || FindParameter(parameter.name) >= 0)
        throw std::invalid_argument("AnimatorController: parameter name '" + parameter.name +
                                    "' is empty or used twice");
    int index = static_cast<int>(parameters.size());
    // The name is copied into the index before the move below takes it away. The index is the size
    // before the push, so the third parameter gets 2.
    parameterIndex.emplace(parameter.name, index);
    parameters.push_back(std::move(parameter));
    return index;
}

// Only a repeated name is refused here. The new state starts without a speed parameter or
// transitions: FromJson sets the former through the returned index, and AddTransition fills the
// latter.
int AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    if (FindState(name) >= 0)
        throw std::invalid_argument("AnimatorController: state name '" + name + "' used twice");
    int index = static_cast<int>(states.size());
    stateIndex.emplace(name, index);
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    states.push_back(std::move(s));
    return index;
}

// The checks all run before the first change, so a refused transition leaves the controller as it
// was. With 3 states, `to` may be 0 to 2 and `from` -1 to 2.
int AnimatorController::AddTransition(AnimatorStateTransition transition) {
    const int n = static_cast<int>(states.size());
    if (transition.to < 0 || transition.to >= n || transition.from < -1 || transition.from >= n)
        throw std::invalid_argument("AnimatorController: a transition names a state that does not exist");
    for (const auto& c : transition.conditions)
        if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters.size()))
            throw std::invalid_argument(
                "AnimatorController: a condition names a parameter that does not exist");
    int index = static_cast<int>(transitions.size());
    // The index goes into one list only, the any-state list or the source state's, and the order
    // of the calls becomes the order within that list.
    if (transition.from < 0)
        anyState.push_back(index);
    else
        states[transition.from].transitions.push_back(index);
    transitions.push_back(std::move(transition));
    return index;
}

namespace {

using animjson::CheckObject;
using animjson::List;
using animjson::Read;
using animjson::Require;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

void ReadParameter(const nlohmann::json& entry, AnimatorController& c, LoadContext& ctx) {
    CheckObject(entry, {"name", "type", "default"}, ctx, "a parameter");
    AnimatorControllerParameter p;
    Require(entry, "name", p.name, ctx);
    Require(entry, "type", p.type, ctx);
    if (p.name.empty()) {
        FieldScope scope(ctx, "name");
        ctx.Fail("a parameter needs a name");
    }
    // Checked before AddParameter would throw for the same reason, so that the failure is reported
    // under this entry's "name".
    if (c.FindParameter(p.name) >= 0) {
        FieldScope scope(ctx, "name");
        ctx.Fail("a second parameter named '" + p.name + "'");
    }
    // The type decides which of the three default members "default" is read into; the other two
    // keep their initial values.
    switch (p.type) {
    case Type::Float:
        Read(entry, "default", p.defaultFloat, ctx);
        break;
    case Type::Int:
        Read(entry, "default", p.defaultInt, ctx);
        break;
    case Type::Bool:
        Read(entry, "default", p.defaultBool, ctx);
        break;
    case Type::Trigger:
        if (entry.contains("default")) {
            FieldScope scope(ctx, "default");
            ctx.Fail("a trigger has no default; it starts unset");
        }
        break;
    }
    c.AddParameter(std::move(p));
}

// Turns the state name under `key` into its index. The state must already have been added, and a
// failure is reported under `key`.
int StateNamed(const nlohmann::json& entry, const char* key, const AnimatorController& c, LoadContext& ctx) {
    std::string name;
    Require(entry, key, name, ctx);
    int index = c.FindState(name);
    if (index < 0) {
        FieldScope scope(ctx, key);
        ctx.Fail("no state named '" + name + "'");
    }
    return index;
}

// Resolves the parameter name to an index, then checks that the mode suits the parameter's type
// and that a threshold is given exactly when the mode compares with one.
AnimatorCondition ReadCondition(const nlohmann::json& entry, const AnimatorController& c, LoadContext& ctx) {
    CheckObject(entry, {"parameter", "mode", "threshold"}, ctx, "a condition");
    AnimatorCondition cond;
    std::string name;
    Require(entry, "parameter", name, ctx);
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) {
        FieldScope scope(ctx, "parameter");
        ctx.Fail("no parameter named '" + name + "'");
    }
    // Without "mode" the condition stays at If, which then has to pass the type check below like a
    // mode that was written out.
    Read(entry, "mode", cond.mode, ctx);
    bool hasThreshold = Read(entry, "threshold", cond.threshold, ctx);
    Type type = c.Parameters()[cond.parameter].type;
    bool fits = false;
    // If takes a Bool or Trigger, IfNot only a Bool, Greater and Less a Float or Int, and the
    // equality modes only an Int. A Float parameter with Equals is therefore refused, while an Int
    // with Equals passes.
    switch (cond.mode) {
    case Mode::If:
        fits = type == Type::Bool || type == Type::Trigger;
        break;
    case Mode::IfNot:
        fits = type == Type::Bool;
        break;
    case Mode::Greater:
    case Mode::Less:
        fits = type == Type::Float || type == Type::Int;
        break;
    case Mode::Equals:
    case Mode::NotEqual:
        fits = type == Type::Int;
        break;
    }
    // This scope stays open to the end of the function, so the threshold failure below is reported
    // under "mode" as well.
    FieldScope scope(ctx, "mode");
    if (!fits)
        ctx.Fail(fmt::format("a condition on the {} parameter '{}' cannot use this mode",
                             ParameterTypeName(type), name));
    // Both mismatches fail: Greater without a threshold (true against false) and If with one
    // (false against true).
    bool needsThreshold = cond.mode != Mode::If && cond.mode != Mode::IfNot;
    if (needsThreshold != hasThreshold)
        ctx.Fail(needsThreshold ? "this mode compares with a \"threshold\""
                                : "If and IfNot take no threshold");
    return cond;
}

void ReadTransition(const nlohmann::json& entry, bool anyState, AnimatorController& c, LoadContext& ctx) {
    // The two kinds differ in their keys: "from" belongs to ordinary transitions,
    // "canTransitionToSelf" to any-state ones.
    if (anyState)
        CheckObject(
            entry,
            {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset", "canTransitionToSelf"},
            ctx, "a transition");
    else
        CheckObject(entry, {"from", "to", "conditions", "exitTime", "duration", "fixedDuration", "offset"},
                    ctx, "a transition");
    AnimatorStateTransition t;
    // -1 is the mark by which AddTransition files the transition under any state.
    t.from = anyState ? -1 : StateNamed(entry, "from", c, ctx);
    t.to = StateNamed(entry, "to", c, ctx);
    const auto& conditions = List(entry, "conditions", ctx);
    for (size_t i = 0; i < conditions.size(); ++i) {
        FieldScope listScope(ctx, "conditions");
        FieldScope item(ctx, i);
        t.conditions.push_back(ReadCondition(conditions[i], c, ctx));
    }
    // Read's result sets hasExitTime, not the value, so an "exitTime" of 0 counts as an exit time
    // and satisfies the last check below.
    t.hasExitTime = Read(entry, "exitTime", t.exitTime, ctx);
    Read(entry, "duration", t.duration, ctx);
    Read(entry, "fixedDuration", t.hasFixedDuration, ctx);
    Read(entry, "offset", t.offset, ctx);
    Read(entry, "canTransitionToSelf", t.canTransitionToSelf, ctx);
    if (t.exitTime < 0) {
        FieldScope scope(ctx, "exitTime");
        ctx.Fail("an exit time is 0 or more");
    }
    if (t.duration < 0) {
        FieldScope scope(ctx, "duration");
        ctx.Fail("a duration is 0 or more");
    }
    // Both ends are allowed: 0 starts the destination at its beginning, 1 at its end.
    if (t.offset < 0 || t.offset > 1) {
        FieldScope scope(ctx, "offset");
        ctx.Fail("an offset is a normalised time from 0 to 1");
    }
    if (t.conditions.empty() && !t.hasExitTime)
        ctx.Fail("a transition needs conditions or an exit time, or it would fire at once, every frame");
    c.AddTransition(std::move(t));
}

} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const FieldJson& field, LoadContext& ctx) {
    const nlohmann::json& data = field.value;
    CheckObject(data, {"parameters", "states", "defaultState", "transitions", "anyStateTransitions"}, ctx,
                "a controller");
    auto c = std::make_shared<AnimatorController>();
    const auto& parameters = List(data, "parameters", ctx);
    for (size_t i = 0; i < parameters.size(); ++i) {
        FieldScope listScope(ctx, "parameters");
        FieldScope item(ctx, i);
        ReadParameter(parameters[i], *c, ctx);
    }
    const auto& states = List(data, "states", ctx);
    if (states.empty())
        ctx.Fail("a controller needs at least one state in \"states\"");
    // The two scopes in the loop put the list name and the entry's position into the context of a
    // failure.
    for (size_t i = 0; i < states.size(); ++i) {
        FieldScope listScope(ctx, "states");
        FieldScope item(ctx, i);
        const auto& entry = states[i];
        CheckObject(entry, {"name", "clip", "speed", "speedParameter"}, ctx, "a state");
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
        Require(entry, "name", name, ctx);
        if (c->FindState(name) >= 0) {
            FieldScope scope(ctx, "name");
            ctx.Fail("a second state named '" + name + "'");
        }
        Read(entry, "clip", clip, ctx);
        Read(entry, "speed", speed, ctx);
        int index = c->AddState(name, std::move(clip), speed);
        std::string speedParameter;
        // The parameter must be of type Float and already loaded, which is why the parameters are
        // read before the states.
        if (Read(entry, "speedParameter", speedParameter, ctx)) {
            FieldScope scope(ctx, "speedParameter");
            int p = c->FindParameter(speedParameter);
            if (p < 0 || c->parameters[p].type != Type::Float)
                ctx.Fail("no Float parameter named '" + speedParameter + "'");
            c->states[index].speedParameter = p;
        }
    }
    // Without the key, defaultState keeps its initial 0, the first state, which exists because an
    // empty list was refused above.
    if (data.contains("defaultState"))
        c->defaultState = StateNamed(data, "defaultState", *c, ctx);
    // Read after the whole state list, so a transition may name a state that stands later in the
    // file.
    const auto& transitions = List(data, "transitions", ctx);
    for (size_t i = 0; i < transitions.size(); ++i) {
        FieldScope listScope(ctx, "transitions");
        FieldScope item(ctx, i);
        ReadTransition(transitions[i], false, *c, ctx);
    }
    // These share the transitions vector with the ordinary ones and are numbered after them:
    // following 2 ordinary transitions, the first any-state one has index 2.
    const auto& anyState = List(data, "anyStateTransitions", ctx);
    for (size_t i = 0; i < anyState.size(); ++i) {
        FieldScope listScope(ctx, "anyStateTransitions");
        FieldScope item(ctx, i);
        ReadTransition(anyState[i], true, *c, ctx);
    }
    return c;
}

} // namespace ec
