/*
 * Limits the handle's offset from the anchor in stages: distance, horizontal angle, then
 * elevation. Each angle stage works on the direction left by the one before. The reported values
 * are measured again from the final position, so they describe the limited place and not the
 * input.
 */
#include "tools/rig/SpecialRotationHandle.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {
// Degrees from a to b about axis, positive when turning a about axis reaches b the short way.
float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
    // Both arguments grow with the lengths of a and b, so neither needs normalising as long as
    // both are perpendicular to a unit axis.
    return std::atan2(glm::dot(glm::cross(a, b), axis), glm::dot(a, b)) * Mathf::Rad2Deg;
}
} // namespace

void SpecialRotationHandle::Update() {
    if (!anchorTr || !handleTr)
        return;
    const Transform& anchor = *anchorTr;
    const Vector3 origin = anchor.Position();
    const Vector3 up = anchor.Up();
    const Vector3 forward = anchor.Forward();
    Vector3 v = handleTr->Position() - origin;
    float distance = std::clamp(Vec3::Magnitude(v), minDistance, maxDistance);
    // A handle exactly on the anchor has no direction, so forward stands in for it.
    Vector3 dir = Vec3::Magnitude(v) > 0 ? Vec3::Normalized(v) : forward;

    float h = SignedAngle(forward, Vec3::ProjectOnPlane(dir, up), up);
    // Turns back by the excess only: with a limit of 45, an angle of 60 is turned by -15 and one
    // of -60 by 15.
    if (std::abs(h) > rotationLimitHorizontal)
        dir = Quat::AngleAxis((h > 0 ? rotationLimitHorizontal : -rotationLimitHorizontal) - h, up) * dir;
    Vector3 candidate = origin + dir * distance;

    if (isLimitVertical) {
        Vector3 u = Vec3::Normalized(candidate - origin);
        Vector3 flat = Vec3::ProjectOnPlane(u, up);
        // Rounding can push the dot product just past 1, where asin would return NaN.
        float e = std::asin(std::clamp(glm::dot(u, up), -1.0f, 1.0f)) * Mathf::Rad2Deg;
        if (std::abs(e) > rotationLimitVertical && Vec3::Magnitude(flat) > 1e-6f) {
            float limit = rotationLimitVertical * Mathf::Deg2Rad;
            // Keeps the heading and replaces the elevation; cosine and sine make a unit vector
            // again, so the distance is unchanged.
            u = Vec3::Normalized(flat) * std::cos(limit) + up * (e > 0 ? std::sin(limit) : -std::sin(limit));
        }
        candidate = origin + u * distance;
    }

    handleTr->SetPosition(candidate);
    Vector3 offset = candidate - origin;
    currentDistance = Vec3::Magnitude(offset);
    Vector3 u = currentDistance > 0 ? offset / currentDistance : forward;
    currentHorizontal = SignedAngle(forward, Vec3::ProjectOnPlane(u, up), up);
    currentVertical = std::asin(std::clamp(glm::dot(u, up), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

} // namespace ec
