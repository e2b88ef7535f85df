#pragma once
// Math types and helpers over GLM, in the conventions the game code uses: +Y up, +Z forward, left-handed
// rotations as in most game engines are NOT assumed; rotations are GLM quaternions. Euler angles are in
// degrees and are applied about Z, then X, then Y (so yaw is the outermost rotation).

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

namespace ec {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Four floats in 0..1; the default is fully transparent black.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vector4 ToVec4() const { return {r, g, b, a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    // "#RRGGBB" or "#RRGGBBAA"; returns false on anything else.
    static bool FromHex(const std::string& text, Color& out);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Rounds halves to the nearest even number, as banker's rounding does.
inline float Round(float v) {
    return std::nearbyint(v);
}
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
// True when a and b differ by less than a small tolerance relative to their size.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
inline bool IsFinite(float v) {
    return std::isfinite(v);
}
} // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};

inline float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}
inline float Magnitude(Vector3 v) {
    return glm::length(v);
}
inline Vector3 Normalized(Vector3 v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
inline Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
    float sq = glm::dot(normal, normal);
    return sq < 1e-12f ? v : v - normal * (glm::dot(v, normal) / sq);
}
// Angle in degrees between two directions.
float Angle(Vector3 from, Vector3 to);
bool IsFinite(Vector3 v);
} // namespace Vec3

namespace Quat {
inline Quaternion Identity() {
    return {1, 0, 0, 0};
}
// Degrees, applied about Z, then X, then Y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 e) {
    return Euler(e.x, e.y, e.z);
}
// The Euler angles (degrees, each in [0, 360)) that Euler() turns back into q.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation whose +Z looks along forward with +Y as close to up as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);
// Normalised linear interpolation (t clamped to 0..1), taking the short way round.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion FromToRotation(Vector3 from, Vector3 to);
} // namespace Quat

} // namespace ec
