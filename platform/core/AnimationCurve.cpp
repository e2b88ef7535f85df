/*
 * Keys stay sorted by time whether they arrive through the constructor or AddKey, because the
 * binary search in Evaluate depends on that order.
 */
#include "AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ec {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(Keyframe k) {
    // A key with a time already present goes after its equals, the same order the stable sort
    // gives.
    auto it = std::upper_bound(keys.begin(), keys.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    keys.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& key) { return v < key.time; });
    // The range checks above leave t strictly between the end times, so the key found has one
    // before it.
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value; // stepped key
    float s = (t - a.time) / dt;
    // Tangents are slopes per unit of time, hence the factor dt. Flat keys (0, 0) and (2, 10) at t
    // = 0.5 give s = 0.25, h01 = 0.15625 and a result of 1.5625.
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

} // namespace ec
