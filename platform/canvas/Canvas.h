#pragma once
// Canvas: the root of an interface tree. A root canvas sizes its own rectangle to the screen (in canvas
// units: pixels divided by the scale factor) and places itself so that, in overlay mode, world units
// below it are screen pixels from the bottom-left corner; in camera mode it sits on a plane
// planeDistance in front of worldCamera, filling that camera's view, and that camera draws it over its
// whole scene (cameras drawn after it come over it). Each frame (and whenever the event
// system or the drawing needs it) UpdateLayout runs the scaler, places the canvas and applies the layout
// of every active element below it once, parents before children. A canvas inside another canvas is laid
// out as an ordinary element; with overrideSorting it draws in its own sorting order.

#include "Camera.h"
#include "Component.h"
#include "Math.h"
#include "RenderMode.h"
#include "TypeInfo.h"

#include <vector>

namespace ec {

class RectTransform;

class Canvas final : public Behaviour {
    EC_COMPONENT(Canvas, Behaviour)

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of camera mode; in camera mode without one the canvas draws as an overlay.
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    // Canvases with a higher order draw over (and are hit before) those with a lower one.
    int sortingOrder = 0;
    bool overrideSorting = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("renderMode", renderMode);
        v.Field("worldCamera", worldCamera);
        v.Field("planeDistance", planeDistance);
        v.Field("sortingOrder", sortingOrder);
        v.Field("overrideSorting", overrideSorting);
        v.Field("scaleFactor", scaleFactor);
    }

    // Screen pixels per canvas unit. A canvas scaler on the object overwrites it in every layout pass.
    float ScaleFactor() const;
    void SetScaleFactor(float value);
    bool IsRootCanvas() const;
    // The outermost canvas above this one (itself for a root canvas).
    Canvas& RootCanvas();
    // The nearest canvas at or above the object; null when there is none.
    static Canvas* Of(const GameObject& go);
    // The sorting order that applies to this canvas's elements.
    int EffectiveSortingOrder();

    // The screen size the canvas fills, in pixels.
    Vector2 ScreenSize() const;
    // The camera that draws the canvas: worldCamera in camera mode (world space falls back to the main
    // camera); null for an overlay canvas or when that camera is missing (the canvas then draws as one).
    Camera* DrawingCamera() const;
    // The canvas's world-to-screen mapping, and back. In overlay mode it is the identity (world = pixels);
    // in camera mode it goes through the camera, ScreenToWorld landing on the canvas's plane.
    Vector2 WorldToScreen(Vector3 world);
    Vector3 ScreenToWorld(Vector2 screen);

    void UpdateLayout();
    // The layout pass of every active root canvas (the event system and the drawing start with it).
    static void UpdateAllLayouts();
    // The active and enabled canvases, root canvases only, in drawing order (lowest sorting order first).
    static std::vector<Canvas*> ActiveRootCanvases();

protected:
    void OnEnable() override;
    void LateUpdate() override { UpdateLayout(); }

private:
    float scaleFactor = 1;

    void PlaceRoot(RectTransform& rt);
    void PlaceInFrontOf(const Camera& cam, Vector2 screen);
};

} // namespace ec
