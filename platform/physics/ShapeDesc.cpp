/*
 * Checks a shape description before it is built and estimates the volume it will fill. Both
 * functions switch on the kind, which decides what the size components mean. They keep no state,
 * and ShapeVolume does not validate, so its input should have passed ShapeProblem first.
 */
#include "ShapeDesc.h"

#include <algorithm>
#include <fmt/format.h>

namespace ec::detail {

namespace {
std::string Show(Vector3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}
} // namespace

std::string ShapeProblem(const ShapeDesc& d) {
    if (!Vec3::IsFinite(d.center))
        return "center must be finite, got " + Show(d.center);
    switch (d.kind) {
    case ShapeKind::Box:
        if (!Positive(d.size.x) || !Positive(d.size.y) || !Positive(d.size.z))
            return "size must be positive and finite, got " + Show(d.size);
        break;
    case ShapeKind::Sphere:
        if (!Positive(d.size.x))
            return fmt::format("radius must be positive and finite, got {}", d.size.x);
        break;
    case ShapeKind::Capsule:
        if (!Positive(d.size.x))
            return fmt::format("radius must be positive and finite, got {}", d.size.x);
        // A height of zero is allowed: the capsule is then just a sphere.
        if (!std::isfinite(d.size.y) || d.size.y < 0)
            return fmt::format("height must be finite and not negative, got {}", d.size.y);
        if (d.direction < 0 || d.direction > 2)
            return fmt::format("direction must be 0 (x), 1 (y) or 2 (z), got {}", d.direction);
        break;
    case ShapeKind::Mesh:
        break;
    }
    return {};
}

float ShapeVolume(const ShapeDesc& d, Vector3 scale) {
    Vector3 s = glm::abs(scale);
    constexpr float kPi = 3.14159265f;
    switch (d.kind) {
    case ShapeKind::Box:
        return d.size.x * s.x * d.size.y * s.y * d.size.z * s.z;
    case ShapeKind::Sphere: {
        // A sphere cannot be stretched, so the largest scale component sets its radius.
        float r = d.size.x * std::max({s.x, s.y, s.z});
        return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeKind::Capsule: {
        int axis = std::clamp(d.direction, 0, 2);
        float r = d.size.x * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        // The height includes both round ends. Radius 0.5 and height 2 at scale (1, 2, 1) along y
        // leave 4 - 1 = 3 for the cylinder; a height below the diameter leaves 0.
        float cylinder = std::max(0.0f, d.size.y * s[axis] - 2 * r);
        return kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeKind::Mesh:
        return 0;
    }
    return 0;
}

} // namespace ec::detail
