/*
 * Hands the ray, its range and the layer mask unchanged to the physics module and returns its
 * answer.
 */
#include "toolkit/PhysicsRayCast.h"

#include "Physics.h"

namespace ec::detail {

bool PhysicsRayCast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                    RaycastHit& hit) {
    return Physics::Raycast(origin, direction, maxDistance, layerMask, hit);
}

} // namespace ec::detail
