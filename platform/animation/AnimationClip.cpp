/*
 * Builds clips, either from JSON through FromJson or in code through SetCurve and AddEvent, and
 * keeps their curves and time-ordered events consistent. Both ways resolve a curve's component and
 * property names with AnimatedProperty::Parse and allow one curve per object, property and
 * element. They differ on a duplicate: SetCurve replaces the older curve, while FromJson reports
 * an error. FromJson reads the length last, because its default and its check depend on the curves
 * and events.
 */
#include "AnimationClip.h"

#include "AnimationJson.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace ec {

namespace {

float LastKeyTime(const AnimationCurve& c) {
    return c.Keys().empty() ? 0.0f : c.Keys().back().time;
}

// Integers are tested before numbers in general, because is_number also holds for them: 2 becomes
// an int, 2.0 a float. A null gives the same empty argument as leaving "arg" out.
MethodArg ReadArg(const nlohmann::json& j, LoadContext& ctx) {
    FieldScope scope(ctx, "arg");
    if (j.is_boolean())
        return j.get<bool>();
    if (j.is_number_integer() || j.is_number_unsigned()) {
        int v = 0;
        FieldIO<int>::Read(j, v, ctx);
        return v;
    }
    if (j.is_number()) {
        float v = 0;
        FieldIO<float>::Read(j, v, ctx);
        return v;
    }
    if (j.is_string())
        return j.get<std::string>();
    if (j.is_null())
        return std::monostate{};
    ctx.Fail("an event argument is true/false, a number or a text, got " + JsonTypeName(j));
    return std::monostate{};
}

} // namespace

std::string AnimationClip::Name() const {
    if (!name.empty() || path.empty())
        return name;
    // "animation/Push.json" gives "Push". Without a slash, find_last_of returns npos and the + 1
    // wraps to 0, so the whole path is taken.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".json") == 0)
        stem.resize(stem.size() - 5);
    return stem;
}

void AnimationClip::SetCurve(const std::string& curvePath, const std::string& component,
                             const std::string& property, AnimationCurve curve) {
    ClipCurve c;
    c.path = curvePath;
    std::string error;
    // Parsed before the clip is touched, so a rejected property leaves its length and curves as
    // they were.
    if (!AnimatedProperty::Parse(component, property, c.target, error))
        throw std::invalid_argument("AnimationClip::SetCurve: " + error);
    c.curve = std::move(curve);
    // The length never shrinks here: replacing a curve that ends at 1 s with one that ends at 0.5
    // s leaves it at 1 s.
    length = std::max(length, LastKeyTime(c.curve));
    // SameTarget ignores the element, so the slot is compared as well; otherwise "position.y"
    // would replace "position.x".
    for (auto& existing : curves)
        if (existing.path == c.path && existing.target.SameTarget(c.target) &&
            existing.target.slot == c.target.slot) {
            existing = std::move(c);
            return;
        }
    curves.push_back(std::move(c));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places the new event behind those with an equal time, so simultaneous events
    // keep the order in which they were added.
    auto it = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(it, std::move(event));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const FieldJson& field, LoadContext& ctx) {
    const nlohmann::json& data = field.value;
    using namespace animjson;
    CheckObject(data, {"name", "length", "loop", "wrapMode", "curves", "events"}, ctx, "a clip");
    auto clip = std::make_shared<AnimationClip>();
    Read(data, "name", clip->name, ctx);
    bool loop = false;
    bool hasLoop = Read(data, "loop", loop, ctx);
    // "loop" sets the mode first and an explicit "wrapMode" then overwrites it; with neither, the
    // clip plays once.
    clip->wrapMode = loop ? WrapMode::Loop : WrapMode::Once;
    if (Read(data, "wrapMode", clip->wrapMode, ctx)) {
        FieldScope scope(ctx, "wrapMode");
        if (hasLoop)
            ctx.Fail("give either \"loop\" or \"wrapMode\", not both");
        // Default means "ask the next level", and the clip is the last level the player asks, so
        // it needs a real mode.
        if (clip->wrapMode == WrapMode::Default)
            ctx.Fail("a clip's wrap mode is Once, Loop, PingPong or ClampForever");
    }

    float lastTime = 0;
    const auto& curves = List(data, "curves", ctx);
    for (size_t i = 0; i < curves.size(); ++i) {
        FieldScope listScope(ctx, "curves");
        FieldScope item(ctx, i);
        const auto& entry = curves[i];
        CheckObject(entry, {"path", "component", "property", "keys"}, ctx, "a curve");
        ClipCurve c;
        std::string component, property;
        Read(entry, "path", c.path, ctx);
        Read(entry, "component", component, ctx);
        Require(entry, "property", property, ctx);
        Require(entry, "keys", c.curve, ctx);
        std::string error;
        if (!AnimatedProperty::Parse(component, property, c.target, error)) {
            FieldScope scope(ctx, "property");
            ctx.Fail(error);
        }
        if (c.curve.Keys().empty()) {
            FieldScope scope(ctx, "keys");
            ctx.Fail("a curve needs at least one key");
        }
        // Position curves for x and y on one path may coexist because their slots differ; a second
        // x curve is refused.
        for (const auto& other : clip->curves)
            if (other.path == c.path && other.target.SameTarget(c.target) &&
                other.target.slot == c.target.slot)
                ctx.Fail("a second curve for '" + property + "' of '" + c.path + "'");
        // Looking at the first key is enough as long as the keys are in time order, which
        // LastKeyTime relies on too.
        if (c.curve.Keys().front().time < 0) {
            FieldScope scope(ctx, "keys");
            ctx.Fail("key times start at 0 or later");
        }
        lastTime = std::max(lastTime, LastKeyTime(c.curve));
        clip->curves.push_back(std::move(c));
    }

    const auto& events = List(data, "events", ctx);
    for (size_t i = 0; i < events.size(); ++i) {
        FieldScope listScope(ctx, "events");
        FieldScope item(ctx, i);
        const auto& entry = events[i];
        CheckObject(entry, {"time", "function", "arg"}, ctx, "an event");
        AnimationEvent e;
        Require(entry, "time", e.time, ctx);
        Require(entry, "function", e.functionName, ctx);
        if (e.functionName.empty()) {
            FieldScope scope(ctx, "function");
            ctx.Fail("an event needs the name of the operation it calls");
        }
        if (e.time < 0) {
            FieldScope scope(ctx, "time");
            ctx.Fail("an event time is 0 or later");
        }
        if (entry.contains("arg"))
            e.arg = ReadArg(entry["arg"], ctx);
        // Events count towards the default length: with the last key at 1 s and an event at 1.5 s
        // the clip lasts 1.5 s.
        lastTime = std::max(lastTime, e.time);
        clip->AddEvent(std::move(e));
    }

    if (Read(data, "length", clip->length, ctx)) {
        FieldScope scope(ctx, "length");
        if (clip->length < 0)
            ctx.Fail("a clip's length is 0 or more seconds");
        // The events are sorted, so the last one decides for all. Curve keys are not held to the
        // given length.
        if (!clip->events.empty() && clip->events.back().time > clip->length)
            ctx.Fail(fmt::format("an event at {} s lies beyond the clip's length", clip->events.back().time));
    } else {
        clip->length = lastTime;
    }
    return clip;
}

} // namespace ec
