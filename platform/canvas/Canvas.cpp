/*
 * Lays out and places canvases, and maps points between world and screen. OnEnable enters each
 * canvas in a shared registry, from which ActiveRootCanvases picks the roots to lay out. A layout
 * pass settles the canvas's own rectangle and transform first, then walks down its children.
 * Mapping goes through the root canvas's camera, or takes world units as pixels when there is
 * none.
 */
#include "Canvas.h"

#include "CanvasNode.h"
#include "CanvasScaler.h"
#include "GameObject.h"
#include "RectTransform.h"
#include "Screen.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {
// Canvases that have been enabled in a scene; handles of destroyed ones read empty and are dropped.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Each child is laid out before its own children, because their rectangles are computed from its
// rectangle. An inactive child ends the walk for its subtree; one without a RectTransform passes a
// zero-sized rectangle down.
void LayoutChildren(GameObject& go, const Rect& parentRect) {
    for (const auto& child : go.Children()) {
        if (!child->ActiveSelf())
            continue;
        Rect r{};
        if (auto* rt = CanvasNode::Find<RectTransform>(*child)) {
            rt->ApplyLayout(parentRect);
            r = rt->RectIn(parentRect);
        }
        LayoutChildren(*child, r);
    }
}
} // namespace

float Canvas::ScaleFactor() const {
    return scaleFactor;
}

void Canvas::SetScaleFactor(float value) {
    // Zero, negative and non-finite values leave the earlier factor in place, since PlaceRoot
    // divides by it.
    if (value > 0 && Mathf::IsFinite(value))
        scaleFactor = value;
}

bool Canvas::IsRootCanvas() const {
    GameObject* p = gameObject().Parent();
    return !p || !Of(*p);
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().Parent(); p; p = p->Parent())
        if (auto* c = CanvasNode::Find<Canvas>(*p))
            root = c;
    return *root;
}

Canvas* Canvas::Of(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent())
        if (auto* c = CanvasNode::Find<Canvas>(*g))
            return c;
    return nullptr;
}

int Canvas::EffectiveSortingOrder() {
    // Climbs from canvas to enclosing canvas until one sorts for itself or is the root. A nested
    // canvas with order 5 but no overrideSorting, under a root with order 2, gets 2.
    for (Canvas* c = this; c; c = c->gameObject().Parent() ? Of(*c->gameObject().Parent()) : nullptr)
        if (c->overrideSorting || c->IsRootCanvas())
            return c->sortingOrder;
    return sortingOrder;
}

Camera* Canvas::DrawingCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    Camera* cam = worldCamera.Get();
    if (!cam && renderMode == RenderMode::WorldSpace)
        cam = Camera::main();
    // A camera that is inactive or disabled counts as missing, which turns a camera-mode canvas
    // into an overlay.
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

Vector2 Canvas::ScreenSize() const {
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = DrawingCamera())
            return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 Canvas::WorldToScreen(Vector3 world) {
    if (Camera* cam = RootCanvas().DrawingCamera()) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) {
    Canvas& root = RootCanvas();
    Camera* cam = root.DrawingCamera();
    if (!cam)
        return {screen.x, screen.y, 0};
    if (root.renderMode == RenderMode::ScreenSpaceCamera)
        return cam->ScreenToWorldPoint({screen.x, screen.y, root.planeDistance});
    // World space: where the ray through the point meets the canvas's plane.
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    const Matrix4x4& m = root.transform().LocalToWorldMatrix();
    // The cross product of the canvas's x and y axes is the plane's normal; t is the distance
    // along the ray at which it reaches the plane through the canvas's position. When the ray runs
    // almost parallel to the plane, denom nears zero and the ray's origin is returned instead of
    // dividing.
    Vector3 n = glm::cross(Vector3(m[0]), Vector3(m[1]));
    float denom = glm::dot(n, ray.direction);
    if (std::fabs(denom) < 1e-9f)
        return ray.origin;
    float t = glm::dot(n, Vector3(m[3]) - ray.origin) / denom;
    return ray.GetPoint(t);
}

void Canvas::PlaceInFrontOf(const Camera& cam, Vector2 screen) {
    // Canvas units map to the camera's pixels on the plane planeDistance in front of it.
    float d = std::max(planeDistance, cam.nearClipPlane + 1e-3f);
    // Three points on the same plane, the middle of the screen and its neighbours one pixel right
    // and up, give the world direction and size of a pixel there.
    Vector3 center = cam.ScreenToWorldPoint({screen.x * 0.5f, screen.y * 0.5f, d});
    Vector3 right = cam.ScreenToWorldPoint({screen.x * 0.5f + 1, screen.y * 0.5f, d}) - center;
    Vector3 up = cam.ScreenToWorldPoint({screen.x * 0.5f, screen.y * 0.5f + 1, d}) - center;
    float perPixel = glm::length(up);
    Vector3 forward = cam.transform().Forward();
    Quaternion rot = Quat::LookRotation(forward, Vec3::Normalized(up));
    // The canvas's +x must run to the right of the screen; mirror it when the rotation alone does not.
    float sx = glm::dot(rot * Vec3::right, right) >= 0 ? 1.0f : -1.0f;
    Transform& t = transform();
    t.SetPosition(center);
    t.SetRotation(rot);
    // One canvas unit covers scaleFactor pixels: with 0.05 world units per pixel and a factor of
    // 2, the scale is 0.1.
    float k = perPixel * scaleFactor;
    t.SetLocalScale({sx * k, k, k});
}

void Canvas::PlaceRoot(RectTransform& rt) {
    Vector2 screen = ScreenSize();
    // The scaler has to run before the size comparison below, which uses the new factor.
    if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled())
        SetScaleFactor(scaler->ComputeScaleFactor(screen, Screen::Dpi()));
    // A new screen size or scale resizes the canvas: moves made inside the old one are taken in first.
    Rect old = rt.GetRect();
    if (old.width != screen.x / scaleFactor || old.height != screen.y / scaleFactor)
        RectTransform::CommitChildMoves(gameObject(), old);
    float s = scaleFactor;
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? DrawingCamera() : nullptr;
    if (cam) {
        PlaceInFrontOf(*cam, screen);
    } else {
        Transform& t = transform();
        t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
        t.SetRotation(Quat::Identity());
        t.SetLocalScale({s, s, s});
    }
    // The rectangle is in canvas units: a 1920x1080 screen at factor 2 gives 960x540, which the
    // transform's scale brings back to the full screen.
    rt.SetDrivenLayout(screen / s);
}

void Canvas::UpdateLayout() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt)
        return;
    // Nested and world-space canvases keep the placement their own RectTransform gives them; only
    // the other roots are fitted to the screen.
    if (IsRootCanvas() && renderMode != RenderMode::WorldSpace)
        PlaceRoot(*rt);
    else
        rt->ApplyLayout();
    LayoutChildren(gameObject(), rt->GetRect());
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* c : ActiveRootCanvases())
        c->UpdateLayout();
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    auto& reg = Registry();
    // Dropping the empty handles here is what lets the loop below use ref.Get() without a null
    // test.
    std::erase_if(reg, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (const auto& ref : reg)
        if (Canvas* c = ref.Get(); c->IsActiveAndEnabled() && c->IsRootCanvas())
            out.push_back(c);
    // The stable sort keeps canvases of equal order in the order they were registered.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::OnEnable() {
    auto& reg = Registry();
    // A canvas enabled again must not be entered twice, or it would be laid out and drawn twice.
    if (std::find(reg.begin(), reg.end(), Ref<Canvas>(this)) == reg.end())
        reg.emplace_back(this);
    UpdateLayout();
}

} // namespace ec
