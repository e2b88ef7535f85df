/*
 * Works out which part of the target a camera draws to and converts points between world, viewport
 * and screen space. Screen conversions pass through viewport space, where (0, 0) and (1, 1) are
 * opposite corners of the camera's pixelRect and z is the distance in front of the camera. Enabled
 * cameras sit in one shared list, which main and allCameras search.
 */
#include "Camera.h"

#include "EnabledList.h"
#include "GameObject.h"
#include "Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace ec {

namespace {
EnabledList<Camera>& Cameras() {
    static EnabledList<Camera> list;
    return list;
}
} // namespace

Camera::~Camera() {
    Cameras().Remove(this);
}
void Camera::OnEnable() {
    Cameras().Add(this);
}
void Camera::OnDisable() {
    Cameras().Remove(this);
}

Camera* Camera::main() {
    for (Camera* c : Cameras().Items())
        if (c->IsActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Cameras().Items())
        if (c->IsActiveAndEnabled())
            out.push_back(c);
    // A stable sort keeps cameras of equal depth in list order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Vector2Int Camera::TargetSize() const {
    if (targetTexture)
        return {targetTexture->Width(), targetTexture->Height()};
    return {Screen::Width(), Screen::Height()};
}

Rect Camera::pixelRect() const {
    Vector2Int t = TargetSize();
    // Both edges are clamped, not the width: on an 800 pixel target, x 0.5 with width 1 starts at
    // 400 and is 400 wide.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * t.x, y0 * t.y, (x1 - x0) * t.x, (y1 - y0) * t.y};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps the depth range from being empty: near 0 and far 0 become 0.0001 and 0.0011, so
    // neither projection divides by zero.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f)), aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // View space looks down -z while the transform looks along +z, hence the flip. The object's
    // scale is left out.
    return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(camToWorld);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return glm::inverse(worldToCameraMatrix());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // A point in the camera's own plane has w 0 in perspective; the tiny substitute avoids
    // dividing by zero.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1, z = v.z;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, -z};
    } else {
        // Half the view's height at distance z is z * t: with a 90 degree field and aspect 1,
        // viewport (1, 0.5, 10) becomes (10, 0, -10) in view space.
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {nx * z * t * aspect(), ny * z * t, -z};
    }
    return Vector3(cameraToWorldMatrix() * Vector4(view, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic)
        return Ray(nearPoint, transform().Forward());
    // Perspective rays fan out from the camera's position but start on the near plane.
    return Ray(nearPoint, nearPoint - transform().Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace ec
