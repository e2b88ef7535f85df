#pragma once
// Reading and writing the world pose (position and rotation) of a transform the cheap way, as the physics
// world does for every body at every step: a root's world pose is its local one; a child's comes from its
// parent's world matrix, read or inverted as a 3x3 block instead of the 4x4 products and inverse the
// transform's own setters use. Internal to the physics module; every pose the world compares is read
// through here, so its comparisons stay exact.

#include "Transform.h"

namespace ec::detail {

inline void WorldPose(const Transform& t, Vector3& position, Quaternion& rotation) {
    const Transform* parent = t.Parent();
    if (!parent) {
        position = t.LocalPosition();
        rotation = t.LocalRotation();
        return;
    }
    position = Vector3(parent->LocalToWorldMatrix() * Vector4(t.LocalPosition(), 1.0f));
    rotation = glm::normalize(parent->Rotation() * t.LocalRotation());
}

// Places a transform at a world pose (the inverse of WorldPose).
inline void SetWorldPose(Transform& t, Vector3 position, const Quaternion& rotation) {
    const Transform* parent = t.Parent();
    if (!parent) {
        t.SetLocalPositionAndRotation(position, rotation);
        return;
    }
    const Matrix4x4& m = parent->LocalToWorldMatrix();
    glm::mat3 a(m);
    t.SetLocalPositionAndRotation(glm::inverse(a) * (position - Vector3(m[3])),
                                  glm::conjugate(parent->Rotation()) * rotation);
}

} // namespace ec::detail
