/*
 * Plays a controller's states on an object, with `current` and, during a cross-fade, `next` as the
 * playing positions. Calls that change something look the name up in `controller`, then let
 * EnsureRuntime rebuild parameters and playback if `builtFor` is another controller, so that the
 * index fits both. Advance moves the positions, delivers events, finishes or starts a fade, writes
 * the pose through the mixer and runs the IK pass, in that order. Event receivers can call back
 * into the same animator; `generation` tells Advance that they changed the state.
 */
#include "Animator.h"

#include "AnimationEventSender.h"
#include "ClipTimeline.h"
#include "Engine.h"
#include "IAnimatorIK.h"

#include <cmath>
#include <fmt/format.h>

namespace ec {

using PType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {
bool IsKeep(float t) {
    return std::isinf(t) && t < 0;
}
} // namespace

// ---- set-up and lookups -----------------------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& what) const {
    warnings.Warn(key, fmt::format("Animator on '{}': {}", gameObject().Path(), what));
}

// Makes params and playback belong to `controller`; false when there is none. The old positions
// are dropped, since their state indices mean nothing in another controller, and `generation`
// moves so that an Advance under way stops handing out the old controller's events. A controller
// without states still gives true, with current.state at -1, which callers must allow for.
bool Animator::EnsureRuntime() {
    if (Built())
        return true;
    builtFor = controller;
    current = next = Playback{};
    blending = false;
    ++generation;
    if (!controller)
        return false;
    params.assign(controller->Parameters().size(), ParamValue{});
    for (size_t i = 0; i < params.size(); ++i) {
        const auto& p = controller->Parameters()[i];
        params[i] = {p.defaultFloat, p.defaultInt, p.type == PType::Bool && p.defaultBool};
    }
    if (!controller->States().empty())
        current.state = controller->DefaultState();
    return true;
}

bool Animator::CheckLayer(int layer) const {
    if (layer == 0 || layer == -1)
        return true;
    Warn("layer:" + std::to_string(layer), fmt::format("layer {} does not exist", layer));
    return false;
}

int Animator::StateIndex(std::string_view name) const {
    if (!controller) {
        Warn("controller", "it has no controller");
        return -1;
    }
    int s = controller->FindState(name);
    if (s < 0)
        Warn("state:" + std::string(name), fmt::format("state '{}' does not exist", name));
    return s;
}

// Gives -1 and a warning for a missing controller, an unknown name or a wrong type. triggerToo
// lets GetBool read a trigger; SetBool leaves it false and so cannot set one.
int Animator::ParamIndex(std::string_view name, PType type, bool triggerToo) const {
    if (!controller) {
        Warn("controller", "it has no controller");
        return -1;
    }
    int i = controller->FindParameter(name);
    if (i < 0) {
        Warn("parameter:" + std::string(name), fmt::format("parameter '{}' does not exist", name));
        return -1;
    }
    PType actual = controller->Parameters()[i].type;
    if (actual != type && !(triggerToo && actual == PType::Trigger)) {
        Warn("type:" + std::string(name), fmt::format("parameter '{}' is a {}, not a {}", name,
                                                      ParameterTypeName(actual), ParameterTypeName(type)));
        return -1;
    }
    return i;
}

Animator::ParamValue* Animator::Param(std::string_view name, PType type) {
    int i = ParamIndex(name, type);
    if (i < 0 || !EnsureRuntime())
        return nullptr;
    return &params[i];
}

// The const getters cannot build the runtime, so until it exists they read the controller's
// defaults, the values EnsureRuntime would copy. Needs an index from ParamIndex, which also proves
// that the controller is not null.
float Animator::DefaultOrValue(int i, PType type) const {
    if (Built()) {
        const ParamValue& v = params[i];
        return type == PType::Float ? v.f
               : type == PType::Int ? static_cast<float>(v.i)
                                    : (v.b ? 1.0f : 0.0f);
    }
    const auto& p = controller->Parameters()[i];
    return type == PType::Float ? p.defaultFloat
           : type == PType::Int ? static_cast<float>(p.defaultInt)
                                : (p.type == PType::Bool && p.defaultBool ? 1.0f : 0.0f);
}

// ---- parameters -------------------------------------------------------------------------------------------

void Animator::SetBool(std::string_view name, bool value) {
    if (ParamValue* p = Param(name, PType::Bool))
        p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = ParamIndex(name, PType::Bool, true);
    return i >= 0 && DefaultOrValue(i, PType::Bool) != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParamValue* p = Param(name, PType::Float))
        p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = ParamIndex(name, PType::Float);
    return i >= 0 ? DefaultOrValue(i, PType::Float) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParamValue* p = Param(name, PType::Int))
        p->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = ParamIndex(name, PType::Int);
    if (i < 0)
        return 0;
    // Read directly, not through DefaultOrValue: a float would turn 16777217 into 16777216.
    return Built() ? params[i].i : controller->Parameters()[i].defaultInt;
}

void Animator::SetTrigger(std::string_view name) {
    if (ParamValue* p = Param(name, PType::Trigger))
        p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParamValue* p = Param(name, PType::Trigger))
        p->b = false;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// ---- states -----------------------------------------------------------------------------------------------

bool Animator::HasState(int layer, std::string_view stateName) const {
    return (layer == 0 || layer == -1) && controller && controller->FindState(stateName) >= 0;
}

// In seconds. A state without a clip counts as one second, so fractions of it still have a
// meaning; no state (-1) gives 0, which makes a normalised fade from it immediate.
float Animator::StateLength(int state) const {
    if (state < 0 || !builtFor)
        return 0;
    const auto& clip = builtFor->States()[state].clip;
    return clip ? clip->length : 1.0f;
}

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = builtFor->States()[state];
    return s.speedParameter >= 0 ? s.speed * params[s.speedParameter].f : s.speed;
}

WrapMode Animator::StateWrap(int state) const {
    const auto& clip = builtFor->States()[state].clip;
    return clip && clip->IsLooping() ? clip->wrapMode : WrapMode::Once;
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
    AnimatorStateInfo info;
    if (p.state < 0 || !builtFor)
        return info;
    info.name = builtFor->States()[p.state].name;
    info.length = StateLength(p.state);
    // Not wrapped, so the whole part counts loops: 5 s into a 2 s clip gives 2.5. A zero length
    // reads as played through.
    info.normalizedTime = info.length > 0 ? static_cast<float>(p.time / info.length) : 1.0f;
    info.speed = StateSpeed(p.state);
    info.loop = StateWrap(p.state) != WrapMode::Once;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer))
        return {};
    if (!Built()) {
        // Not stepped yet: the default state at its start.
        if (!controller || controller->States().empty())
            return {};
        AnimatorStateInfo info;
        const AnimatorState& s = controller->States()[controller->DefaultState()];
        info.name = s.name;
        info.length = s.clip ? s.clip->length : 1.0f;
        info.speed = s.speed;
        info.loop = s.clip && s.clip->IsLooping();
        return info;
    }
    return Info(current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer) || !Built() || !blending)
        return {};
    return Info(next);
}

bool Animator::IsInTransition(int layer) const {
    return (layer == 0 || layer == -1) && Built() && blending;
}

// Drops the destination; callers that want it to go on copy `next` into `current` first.
// Unfreezing matters because Step does not advance a frozen state, so a source that stays on would
// stand still.
void Animator::EndBlend() {
    blending = false;
    next = Playback{};
    current.frozen = false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!CheckLayer(layer))
        return;
    int s = StateIndex(stateName);
    // kKeepTime goes through unscaled, as minus infinity times a zero length would be NaN.
    if (s >= 0 && EnsureRuntime())
        PlayAt(s, IsKeep(normalizedTime) ? kKeepTime : normalizedTime * StateLength(s));
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    if (!CheckLayer(layer))
        return;
    int s = StateIndex(stateName);
    if (s >= 0 && EnsureRuntime())
        PlayAt(s, fixedTime);
}

// Switches to state s at once, dropping any fade. With kKeepTime, a state being faded into becomes
// the current one with its time kept, and the state already playing keeps its time too.
// `generation` rises even then, so a receiver that calls Play ends the event delivery of that
// step.
void Animator::PlayAt(int s, float fixedTime) {
    ++generation;
    if (IsKeep(fixedTime)) {
        if (blending && next.state == s) {
            current = next;
            EndBlend();
            return;
        }
        if (current.state == s) {
            EndBlend();
            return;
        }
        fixedTime = 0;
    }
    EndBlend();
    // `previous` equals `time`, so events in the skipped stretch are not raised, while `fresh`
    // lets one exactly at the start through.
    current = Playback{s, fixedTime, fixedTime, true, false};
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    if (!CheckLayer(layer))
        return;
    int s = StateIndex(stateName);
    if (s < 0 || !EnsureRuntime())
        return;
    if (IsKeep(normalizedTimeOffset)) {
        // During a fade only the destination counts as playing: asking for the source again starts
        // a new fade back to it.
        if ((blending && next.state == s) || (!blending && current.state == s))
            return;
        normalizedTimeOffset = 0;
    }
    BeginFade(s, normalizedTimeOffset * StateLength(s),
              normalizedTransitionDuration * StateLength(current.state));
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    if (!CheckLayer(layer))
        return;
    int s = StateIndex(stateName);
    if (s < 0 || !EnsureRuntime())
        return;
    BeginFade(s, IsKeep(fixedTimeOffset) ? 0.0 : fixedTimeOffset, fixedTransitionDuration);
}

// The cross-fade calls and TryTransitions meet here. The order matters: clips are bound while
// `current` and `next` still name the old states, then a running destination becomes the source,
// and only then is `next` overwritten.
void Animator::BeginFade(int state, double startTime, float duration) {
    ++generation;
    // Written this way round so that a NaN duration also switches at once, as does having no state
    // to fade from.
    if (!(duration > 0) || current.state < 0) {
        EndBlend();
        current = Playback{state, startTime, startTime, true, false};
        return;
    }
    // Bound before the snapshot, so that it covers every property either side animates.
    auto bind = [&](int s) {
        if (s >= 0 && builtFor->States()[s].clip)
            mixer.Bind(*this, builtFor->States()[s].clip);
    };
    bind(current.state);
    bind(blending ? next.state : -1);
    bind(state);
    // Fading out of a fade, or into the state already playing, starts from the pose as it stands.
    bool freeze = blending || current.state == state;
    if (blending)
        current = next;
    mixer.Snapshot(*this);
    current.frozen = freeze;
    next = Playback{state, startTime, startTime, true, false};
    blending = true;
    blendElapsed = 0;
    blendDuration = duration;
}

// Clearing builtFor makes Built() false, so EnsureRuntime starts over even with the same
// controller. Clips are bound again when SampleOf or BeginFade next needs them.
void Animator::Rebind() {
    builtFor.reset();
    mixer.Clear();
    EnsureRuntime();
}

// ---- the step ---------------------------------------------------------------------------------------------

void Animator::Step(Playback& p, float scaledDelta, std::vector<const AnimationEvent*>& events) {
    p.previous = p.time;
    if (p.frozen)
        return;
    p.time += static_cast<double>(scaledDelta) * StateSpeed(p.state);
    if (const auto& clip = builtFor->States()[p.state].clip)
        ClipTimeline::CollectEvents(*clip, StateWrap(p.state), p.previous, p.time, p.fresh, events);
    p.fresh = false;
}

// Every condition must hold; an empty list holds, which leaves the decision to the exit time.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const ParamValue& v = params[c.parameter];
        bool isInt = builtFor->Parameters()[c.parameter].type == PType::Int;
        float value = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case Mode::If:
            ok = v.b;
            break;
        case Mode::IfNot:
            ok = !v.b;
            break;
        case Mode::Greater:
            ok = value > c.threshold;
            break;
        case Mode::Less:
            ok = value < c.threshold;
            break;
        case Mode::Equals:
            // Equals and NotEqual compare integers, with the threshold rounded: 2.6 tests for 3.
            ok = v.i == Mathf::RoundToInt(c.threshold);
            break;
        case Mode::NotEqual:
            ok = v.i != Mathf::RoundToInt(c.threshold);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t) const {
    if (!t.hasExitTime)
        return true;
    float len = StateLength(current.state);
    double now = len > 0 ? current.time / len : 1.0;
    double before = len > 0 ? current.previous / len : 1.0;
    // Times here are counted in loops. With e = 0.9 a looping step from 1.85 to 1.92 passes it
    // again: floor(1.02) is 1, floor(0.95) is 0. With e = 2.5 only the step that crosses 2.5
    // counts, so conditions that come true later in that playing are too late.
    double e = t.exitTime;
    if (StateWrap(current.state) == WrapMode::Once)
        return now >= e; // a state that holds its last pose stays ready once past the exit time
    // A looping state is ready in the step that passes the exit time (each loop, for an exit time below 1).
    if (e < 1)
        return now >= e && std::floor(now - e) > std::floor(before - e);
    return before < e && now >= e;
}

bool Animator::TryTransitions() {
    const auto& all = builtFor->Transitions();
    auto tryOne = [&](int index) {
        const AnimatorStateTransition& t = all[index];
        // A negative `from` marks an any-state transition; without this test it would restart its
        // own state again and again while its conditions hold.
        if (t.from < 0 && t.to == current.state && !t.canTransitionToSelf)
            return false;
        if (!ExitTimeReached(t) || !ConditionsHold(t))
            return false;
        // Done only once the transition is certain: a trigger must stay set when another condition
        // or the exit time still holds the transition back.
        for (const auto& c : t.conditions)
            if (builtFor->Parameters()[c.parameter].type == PType::Trigger)
                params[c.parameter].b = false;
        // The fractions refer to different states: duration to the one left, offset to the one
        // entered. Leaving a 2 s state with 0.25 and entering a 1 s state with 0.5 gives a 0.5 s
        // fade that starts 0.5 s in.
        float duration = t.hasFixedDuration ? t.duration : t.duration * StateLength(current.state);
        BeginFade(t.to, static_cast<double>(t.offset) * StateLength(t.to), duration);
        return true;
    };
    for (int index : builtFor->AnyStateTransitions())
        if (tryOne(index))
            return true;
    for (int index : builtFor->States()[current.state].transitions)
        if (tryOne(index))
            return true;
    return false;
}

PoseMixer::Sample Animator::SampleOf(const Playback& p) {
    PoseMixer::Sample s;
    const auto& clip = builtFor->States()[p.state].clip;
    if (!clip)
        return s;
    s.clip = &mixer.Bind(*this, clip);
    s.time = ClipTimeline::SampleTime(p.time, clip->length, StateWrap(p.state));
    return s;
}

// During a fade the weight is the elapsed share: 0.5 s of 2 s gives 0.25. The step in which a
// transition starts a fade still uses weight 0. Outside a fade, a state without a clip writes
// nothing and the object stays as it is.
void Animator::ApplyPose() {
    if (current.state < 0)
        return;
    if (blending) {
        PoseMixer::Sample from = current.frozen ? PoseMixer::Sample{} : SampleOf(current);
        PoseMixer::Sample to = SampleOf(next);
        float w = blendDuration > 0 ? blendElapsed / blendDuration : 1.0f;
        mixer.Apply(*this, from.clip ? &from : nullptr, to, w);
    } else {
        PoseMixer::Sample to = SampleOf(current);
        if (to.clip)
            mixer.Apply(*this, nullptr, to, 1.0f);
    }
}

void Animator::RunIKPass() {
    // The receivers are looked for again only when the object's components change: a cross-cast per
    // component per step would cost more than the rest of the pass.
    uint64_t signature = gameObject().Components().size();
    for (const auto& c : gameObject().Components())
        signature = signature * 1000003u + (uint64_t(c->Id().slot) << 32 | c->Id().generation);
    // The signature covers the components' ids and order, not whether they are enabled, so that is
    // tested in each pass.
    if (signature != ikSignature) {
        ikSignature = signature;
        ikReceivers.clear();
        for (const auto& c : gameObject().Components())
            if (dynamic_cast<IAnimatorIK*>(c.get()))
                ikReceivers.emplace_back(c.get());
    }
    bool any = false;
    for (const auto& r : ikReceivers)
        any = any || (r.Get() && r.Get()->IsActiveAndEnabled());
    if (!any)
        return;
    ik.ClearWeights();
    // By id, not by pointer: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers = ikReceivers;
    for (const auto& r : receivers) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        try {
            dynamic_cast<IAnimatorIK*>(c)->OnAnimatorIK(0);
        } catch (const std::exception& e) {
            Engine::ReportException("OnAnimatorIK", c, e);
        }
    }
}

void Animator::Advance(float deltaTime) {
    if (!EnsureRuntime() || current.state < 0)
        return;
    // Event receivers may change the controller; what this step works on stays alive until it ends.
    std::shared_ptr<AnimatorController> hold = builtFor;
    const uint32_t startGeneration = generation;
    const float scaled = deltaTime * speed;

    std::vector<const AnimationEvent*> events;
    Step(current, scaled, events);
    if (blending)
        Step(next, scaled, events);
    // A receiver that changes the state (Play, CrossFade) ends the delivery of this step's older events.
    for (size_t i = 0; i < events.size() && generation == startGeneration; ++i)
        AnimationEventSender::Send(*this, *events[i], warnings);
    // Checked again because a receiver may have swapped the controller, leaving state indices of
    // the old one; the next call that needs the runtime rebuilds it.
    if (!Built() || current.state < 0)
        return;
    // A state just set by a receiver keeps its whole fade and is not left by a transition in the
    // same step; its pose is still written below.
    if (generation == startGeneration) {
        if (blending) {
            // The fade follows the animator's speed, not the states': at speed 2 with 0.125 s
            // steps, a 0.5 s fade ends in the second step. fabs lets it finish when playing
            // backwards; speed 0 holds it.
            blendElapsed += std::fabs(scaled);
            if (blendElapsed >= blendDuration) {
                current = next;
                EndBlend();
            }
        }
        if (!blending)
            TryTransitions();
    }
    ApplyPose();
    RunIKPass();
}

// ---- copies and IK ----------------------------------------------------------------------------------------

void Animator::OnCloned(const Component& original) {
    // Taking builtFor along with params and playback keeps Built() true for a copy with the same
    // controller, so it goes on instead of starting over. The IK receivers are left out, since
    // RunIKPass must find the copy's own components.
    const auto& o = static_cast<const Animator&>(original);
    builtFor = o.builtFor;
    params = o.params;
    current = o.current;
    next = o.next;
    blending = o.blending;
    blendElapsed = o.blendElapsed;
    blendDuration = o.blendDuration;
    ik = o.ik;
    mixer.CopyFrom(o.mixer);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // Weights are held to 0 to 1 on the way in, so 1.5 is stored as 1.
    ik.lookAtWeight = Mathf::Clamp01(weight);
    ik.lookAtBodyWeight = Mathf::Clamp01(bodyWeight);
    ik.lookAtHeadWeight = Mathf::Clamp01(headWeight);
    ik.lookAtEyesWeight = Mathf::Clamp01(eyesWeight);
    ik.lookAtClampWeight = Mathf::Clamp01(clampWeight);
}

} // namespace ec
