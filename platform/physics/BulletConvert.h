#pragma once
// Conversions between the engine's GLM math types and Bullet's, for the physics module's own sources.
// Bullet is built with single-precision btScalar here, so the conversions are plain copies; rotations
// map glm::quat (w, x, y, z) to btQuaternion (x, y, z, w). Not part of the module's public interface.

#include "Math.h"

#include <btBulletDynamicsCommon.h>

namespace ec::detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vector3 position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return glm::normalize(Quaternion(q.w(), q.x(), q.y(), q.z()));
}

inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace ec::detail
