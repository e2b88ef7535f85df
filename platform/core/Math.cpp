/*
 * Blends and parses colours, steps and measures vectors, and builds, blends and compares
 * rotations. The functions keep no state and build on one another: Euler multiplies three
 * AngleAxis turns, ToEuler undoes it, and RotateTowards measures with Angle before it slerps.
 * Sines and cosines are limited before asin or acos, since rounding just past 1 would give NaN.
 */
#include "Math.h"

#include "HexDigit.h"

namespace ec {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// out is written only when the whole text parses, so a failed call leaves it unchanged. For
// "#FF8000" the pairs give 1, 128/255 (about 0.502) and 0, and alpha keeps its preset 1.
bool Color::FromHex(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int v = 0;
        for (size_t j = 0; j < 2; ++j) {
            int d = HexDigit(text[1 + i * 2 + j]);
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

namespace Vec3 {
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDistanceDelta || dist == 0.0f)
        return target;
    return current + d / dist * maxDistanceDelta;
}

float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f)
        return 0.0f;
    float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace Vec3

namespace Quat {
Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}

Quaternion Euler(float x, float y, float z) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 ToEuler(const Quaternion& q) {
    // Inverse of qy * qx * qz, read off the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; row 1, col 2 holds -sin(x).
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, Y and Z turn about the same axis, so only their combination
        // can be read. Y takes all of it: Euler(90, 30, 10) comes back as about (90, 20, 0), the
        // same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        return Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Vec3::Normalized(forward);
    if (glm::length(f) < 1e-6f)
        return Identity();
    Vector3 r = glm::cross(up, f);
    // A vanishing cross product means up is zero or parallel to f; an axis that f is not close to
    // then takes its place.
    if (glm::length(r) < 1e-6f)
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::right, f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fmin(std::fabs(glm::dot(a, b)), 1.0f);
    // The dot is the cosine of half the angle, hence the doubling. Differences under about 0.16
    // degrees read as 0, which makes RotateTowards finish exactly on its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    return glm::normalize(glm::slerp(from, to, std::fmin(1.0f, maxDegreesDelta / angle)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = Vec3::Normalized(from), t = Vec3::Normalized(to);
    float d = glm::dot(f, t);
    // For opposite vectors both 1 + d and the cross product vanish, so a half turn about a
    // perpendicular axis is built instead.
    if (d < -0.999999f) {
        Vector3 axis = glm::cross(Vec3::right, f);
        if (glm::length(axis) < 1e-6f)
            axis = glm::cross(Vec3::up, f);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    Vector3 c = glm::cross(f, t);
    // Up to a common scale, 1 + d and c hold the cosine and sine of the half angle. From +X to +Y,
    // d = 0 and c = (0, 0, 1), which is 90 degrees about Z.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}
} // namespace Quat

} // namespace ec
