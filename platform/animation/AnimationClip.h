#pragma once
// AnimationClip: an asset of curves over time and the events raised along the way. Each curve drives one
// property (AnimatedProperty.h) of the animated object or of a named descendant, by a path relative to it.
// A clip is shared by every animator that plays it and is not changed once loaded.
//
// File (assets/animation/*.json) or inline description:
//   {"name": "Push",                       optional; defaults to the file name without folder and .json
//    "length": 1.0,                        seconds; defaults to the last key or event time
//    "loop": true,                         or "wrapMode": "Once" | "Loop" | "PingPong" | "ClampForever"
//    "curves": [{"path": "Body/Wheel", "component": "Transform", "property": "rotation.x",
//                "keys": [[0, 0], [1, 360]]},                 keys: [time, value(, inTangent, outTangent)]
//               {"path": "Label", "component": "Text", "property": "color.a", "keys": [[0, 0], [0.2, 1]]},
//               {"path": "Glow", "property": "active", "keys": [[0, 0], [0.5, 1]]}],
//    "events": [{"time": 0.4, "function": "Accelerate"}, {"time": 0.9, "function": "Add", "arg": 2}]}
// Curves of active flags, bool and int fields hold each key's value until the next key (no easing).
// An event's "arg" is true/false, an integer, a number or a text; the receiving operation converts it.

#include "AnimatedProperty.h"
#include "AnimationCurve.h"
#include "AnimationEvent.h"
#include "Asset.h"
#include "FieldTraits.h"
#include "WrapMode.h"

#include <memory>
#include <string>
#include <vector>

namespace ec {

class LoadContext;

struct ClipCurve {
    std::string path; // "" is the animated object itself; "A/B" a descendant
    AnimatedProperty target;
    AnimationCurve curve;
};

class AnimationClip : public Asset {
public:
    std::string name;
    float length = 0; // seconds
    WrapMode wrapMode = WrapMode::Once;

    // The name, or the file name when the clip has none.
    std::string Name() const;
    bool IsLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    const std::vector<ClipCurve>& Curves() const { return curves; }
    // Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return events; }

    // Adds the curve, or replaces the one driving the same property of the same object. The clip's length
    // grows to the last key. Throws std::invalid_argument for a property that cannot be animated.
    void SetCurve(const std::string& path, const std::string& component, const std::string& property,
                  AnimationCurve curve);
    void AddEvent(AnimationEvent event);

    // The asset loader: reads the format above; failures name the file and field.
    static std::shared_ptr<AnimationClip> FromJson(const FieldJson& data, LoadContext& ctx);

private:
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;
};

} // namespace ec
