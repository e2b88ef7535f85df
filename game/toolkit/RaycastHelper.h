#pragma once
// RaycastHelper: the pointer (Input::mousePosition) seen through a camera: a point along the camera's ray,
// a physics ray cast against one layer, and a world position on the screen.

#include "Math.h"
#include "RaycastHit.h"

#include <string_view>

namespace ec {

class Camera;

class RaycastHelper {
public:
    // The world point distanceFromCamera along the ray from the camera through the pointer.
    static Vector3 CameraRayPoint(const Camera& camera, float distanceFromCamera);
    // Whether a ray through the pointer hits a collider on the layer "Default" within maxDistance; the
    // first hit fills raycastHit.
    static bool DoRaycast(const Camera& camera, RaycastHit& raycastHit, float maxDistance);
    // The same against the named layer only (a layer name that does not exist hits nothing).
    static bool DoRaycast(const Camera& camera, RaycastHit& raycastHit, float maxDistance,
                          std::string_view layer);
    // Writes the screen position of the world position; true when it lies in front of the camera.
    static bool WorldToScreen(const Camera& camera, Vector3 worldObjectPos, Vector2& screenPos);
};

} // namespace ec
