#pragma once
// ShapeDesc: the fields a collider's shape is built from, in one comparable record. The physics world
// keeps the description a shape was built with and compares it with the collider's fields at every step,
// so that a field written directly (not only through a setter) still reshapes the collider, and a bad
// value is refused with the last good one put back.

#include "Math.h"

#include <cstdint>
#include <string>

namespace ec::detail {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    bool trigger = false;
    int direction = 1; // capsule axis: 0 = x, 1 = y, 2 = z
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1}; // box: size; sphere: radius in x; capsule: radius in x, height in y
    const void* mesh = nullptr;
    bool operator==(const ShapeDesc&) const = default;
};

// Empty when the description can be built; else what is wrong, naming the field and its value.
std::string ShapeProblem(const ShapeDesc& d);
// Approximate volume at a world scale, to weigh the parts of a body when its centre of mass is placed.
float ShapeVolume(const ShapeDesc& d, Vector3 scale);

} // namespace ec::detail
