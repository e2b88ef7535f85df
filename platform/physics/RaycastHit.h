#pragma once
// RaycastHit: what a ray cast reports about one hit: the world point and surface normal, the distance
// from the ray's origin, the collider hit, the rigid body it belongs to (empty for static colliders), the
// transform of that body or else of the collider, and on a MeshCollider the triangle and its texture
// coordinate at the point (textureCoord is (0, 0) elsewhere).

#include "Math.h"
#include "Ref.h"

namespace ec {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Vector2 textureCoord{0, 0};
    Vector3 barycentricCoordinate{0, 0, 0};
    int triangleIndex = -1;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
};

} // namespace ec
