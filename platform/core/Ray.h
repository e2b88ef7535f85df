#pragma once
// Ray: a half-line from an origin along a unit direction, as cameras produce for screen points and ray
// casts take. The constructor normalises the direction; a zero direction stays zero (and hits nothing).

#include "Math.h"

namespace ec {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(Vec3::Normalized(direction_)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace ec
