/*
 * Turns the pointer's screen position into a camera ray and either walks along it or casts it
 * against one physics layer; the reverse path projects a world position onto the screen. It keeps
 * no state, so each answer reflects the camera and pointer at the time of the call.
 */
#include "toolkit/RaycastHelper.h"

#include "Camera.h"
#include "Input.h"
#include "LayerMask.h"
#include "Log.h"
#include "Transform.h"
#include "toolkit/PhysicsRayCast.h"

namespace ec {

namespace {
Ray PointerRay(const Camera& camera) {
    return camera.ScreenPointToRay(Input::mousePosition());
}
} // namespace

Vector3 RaycastHelper::CameraRayPoint(const Camera& camera, float distanceFromCamera) {
    Ray ray = PointerRay(camera);
    // The distance counts from the ray's origin along its direction, not as depth along the
    // camera's forward axis.
    return ray.origin + ray.direction * distanceFromCamera;
}

bool RaycastHelper::DoRaycast(const Camera& camera, RaycastHit& raycastHit, float maxDistance) {
    return DoRaycast(camera, raycastHit, maxDistance, "Default");
}

bool RaycastHelper::DoRaycast(const Camera& camera, RaycastHit& raycastHit, float maxDistance,
                              std::string_view layer) {
    int index = LayerMask::NameToLayer(layer);
    // A negative index must stop here, since it cannot be a shift count below. A valid one becomes
    // a one-bit mask: index 3 gives 1u << 3 = 8.
    if (index < 0) {
        Log::Errorf("RaycastHelper.DoRaycast: there is no layer named \"{}\"", layer);
        return false;
    }
    Ray ray = PointerRay(camera);
    return detail::PhysicsRayCast(ray.origin, ray.direction, maxDistance, 1u << index, raycastHit);
}

bool RaycastHelper::WorldToScreen(const Camera& camera, Vector3 worldObjectPos, Vector2& screenPos) {
    Vector3 screen = camera.WorldToScreenPoint(worldObjectPos);
    screenPos = {screen.x, screen.y};
    // The sign of the projection on the forward axis decides. With the camera at the origin facing
    // +z, a point at z = 5 gives true, one at z = -5 or level with the camera gives false;
    // screenPos is written either way.
    return glm::dot(camera.transform().Forward(), worldObjectPos - camera.transform().Position()) > 0;
}

} // namespace ec
