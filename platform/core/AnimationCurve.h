#pragma once
// AnimationCurve: keys with time, value and in/out tangents; cubic Hermite between keys, the end values
// held outside the key range. Authored in scene data as {"keys": [[time, value, inTangent, outTangent], ...]}
// or as a short list of [time, value] pairs (flat tangents).

#include <vector>

namespace ec {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys; }
    int length() const { return static_cast<int>(keys.size()); }
    void AddKey(Keyframe k);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys; // sorted by time
};

} // namespace ec
