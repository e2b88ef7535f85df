#pragma once
// Ray: an origin and a unit direction, as cameras make them through screen points.

#include "Math.h"

namespace ec {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(Vec3::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace ec
