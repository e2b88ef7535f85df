#pragma once
// Helpers for the collider kinds' world bounds. Internal to the physics module.

#include "Math.h"

#include <cmath>

namespace ec::detail {

// The largest axis of a (world) scale: what a sphere's radius grows with.
inline float LargestAxis(Vector3 v) {
    v = glm::abs(v);
    return std::fmax(v.x, std::fmax(v.y, v.z));
}

} // namespace ec::detail
