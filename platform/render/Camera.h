#pragma once
// Camera: draws the scene from its object's position, looking along the object's forward axis (+Z), with a
// perspective (vertical field of view in degrees) or orthographic projection (half the view height in
// world units), between two clip planes. It clears its target to a colour (or only the depth), draws the
// objects whose layer is in its culling mask, and draws into its target texture or, without one, the
// screen. Cameras draw in ascending depth. Camera::main() is the first enabled camera on an active object
// tagged "MainCamera".
//
// Coordinates: screen points are pixels from the bottom left of the camera's target, with z the distance
// in world units in front of the camera (along its forward axis); viewport points are 0..1 over the
// camera's rectangle. The view matrix (worldToCameraMatrix) looks down -Z as OpenGL does, so
// cameraToWorldMatrix maps camera space with -Z forward to the world (a shader reconstructing world
// positions from depth uses it as "_InverseView"). Without a screen the pixel size is Screen's
// (540x960 headless).

#include "Component.h"
#include "FieldTraits.h"
#include "Math.h"
#include "Ray.h"
#include "RenderTexture.h"
#include "TypeInfo.h"

#include <memory>
#include <vector>

namespace ec {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class CameraType { Game = 1, SceneView = 2, Preview = 4, Reflection = 16 };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{1, "Skybox"}, {2, "SolidColor"}, {3, "Depth"}, {4, "Nothing"}}};
};
template <>
struct EnumNames<CameraType> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{1, "Game"}, {2, "SceneView"}, {4, "Preview"}, {16, "Reflection"}}};
};

class Camera : public Behaviour {
    EC_COMPONENT(Camera, Behaviour)

    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    // Skybox clears like SolidColor: the sky of the game is drawn by the interface behind the scene.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;
    Rect rect{0, 0, 1, 1}; // viewport in 0..1 of the target
    std::shared_ptr<RenderTexture> targetTexture;
    CameraType cameraType = CameraType::Game;
    // Whether the render pipeline's features (their full-screen passes, such as fog) run for this camera.
    // A camera that only lays a layer under or over the picture of another (a sky, an overlay of effects)
    // turns them off, so a full-screen effect treats every pixel once.
    bool renderFeatures = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("fieldOfView", fieldOfView);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("orthographic", orthographic);
        v.Field("orthographicSize", orthographicSize);
        v.Field("clearFlags", clearFlags);
        v.Field("backgroundColor", backgroundColor);
        v.Field("cullingMask", cullingMask);
        v.Field("depth", depth);
        v.Field("rect", rect);
        v.Field("targetTexture", targetTexture);
        v.Field("cameraType", cameraType);
        v.Field("renderFeatures", renderFeatures);
    }

    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (ascending depth, then enabling order).
    static std::vector<Camera*> allCameras();

    // Size of the camera's part of its target, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The part of the target drawn, in pixels from its bottom left.
    Rect pixelRect() const;
    // Size of the whole target (texture or screen).
    Vector2Int TargetSize() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    ~Camera() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ec
