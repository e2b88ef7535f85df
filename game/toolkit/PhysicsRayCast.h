#pragma once
// PhysicsRayCast: the physics ray cast behind RaycastHelper, kept in a file of its own because the
// renderer's and the physics module's headers each declare a Ray of their own and cannot meet in one
// translation unit (RaycastHelper needs the camera). Folding the two into one Ray in core removes the need.

#include "Math.h"
#include "RaycastHit.h"

#include <cstdint>

namespace ec::detail {

bool PhysicsRayCast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                    RaycastHit& hit);

} // namespace ec::detail
