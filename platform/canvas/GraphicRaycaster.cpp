/*
 * Turns a screen point into a sorted list of the graphics under it. Raycast brings the layout up
 * to date, converts the point into the canvas root's local space and sends a Walk down the object
 * tree; Walk maps the point into each element's own space, appends hits and numbers the graphics
 * in tree order for the final sort. OnEnable puts a raycaster into a shared registry, and Active
 * drops dead entries from it and filters the rest.
 */
#include "GraphicRaycaster.h"

#include "Canvas.h"
#include "CanvasGroup.h"
#include "CanvasNode.h"
#include "GameObject.h"
#include "Graphic.h"
#include "Mask.h"
#include "RectTransform.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {
std::vector<Ref<GraphicRaycaster>>& Registry() {
    static std::vector<Ref<GraphicRaycaster>> all;
    return all;
}

// The xy part of an element's transform relative to the canvas root, as x' = a * x + b * y + t.
struct Affine2 {
    Vector2 a, b, t;

    static Affine2 From(const Matrix4x4& m) {
        return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
    }
    float Determinant() const { return a.x * b.y - b.x * a.y; }
    // The local point that maps to p; false when the element is flattened (scale 0 on x or y).
    bool Inverse(Vector2 p, Vector2& local) const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f)
            return false;
        // With a = (2, 0), b = (0, 2) and t = (10, 0), the point (14, 6) gives d = (4, 6),
        // determinant 4 and local (2, 3).
        Vector2 d = p - t;
        local = {(d.x * b.y - b.x * d.y) / det, (a.x * d.y - d.x * a.y) / det};
        return true;
    }
};

struct Walk {
    Vector2 point; // in canvas-root local units
    Vector2 screen;
    Matrix4x4 rootInv; // world to canvas-root local
    std::vector<RaycastResult>& out;
    int depth = 0;

    // The order and mask state are passed by value, so a change made here reaches the children but
    // not the siblings.
    void Visit(GameObject& go, const Rect& parentRect, int sortingOrder, bool insideMasks) {
        if (!go.ActiveSelf())
            return;
        CanvasNode node = CanvasNode::Of(go);
        if (CanvasGroup* group = node.group; group && group->IsActiveAndEnabled() && !group->blocksRaycasts)
            return;
        if (Canvas* c = node.canvas; c && c->IsEnabled() && c->overrideSorting)
            sortingOrder = c->sortingOrder;
        Affine2 m = Affine2::From(rootInv * go.transform().LocalToWorldMatrix());
        Vector2 local;
        if (!m.Inverse(point, local))
            return; // scaled to zero: neither it nor anything below can be seen
        RectTransform* rt = node.rect;
        Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
        bool inside = rt && rect.Contains(local);
        if (Graphic* graphic = node.graphic; graphic && graphic->IsEnabled()) {
            // Counts graphics that are not raycast targets too. Parents come before children and
            // earlier siblings before later ones, so a higher depth lies on top.
            ++depth;
            if (graphic->raycastTarget && insideMasks && inside && graphic->IsRaycastLocationValid(local)) {
                RaycastResult r;
                r.gameObject = &go;
                r.graphic = graphic;
                r.screenPosition = screen;
                r.worldPosition = Vector3(go.transform().LocalToWorldMatrix() * Vector4(local, 0, 1));
                r.sortingOrder = sortingOrder;
                r.depth = depth;
                out.push_back(r);
            }
        }
        // Children outside the mask are still visited, with hits ruled out, so depth keeps
        // counting them.
        if (Mask* mask = node.mask; mask && mask->MaskEnabled())
            insideMasks = insideMasks && inside;
        for (const auto& child : go.Children())
            Visit(*child, rect, sortingOrder, insideMasks);
    }
};
} // namespace

void GraphicRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled())
        return;
    canvas->UpdateLayout();
    Vector3 world = canvas->ScreenToWorld(screenPosition);
    Matrix4x4 rootInv = glm::inverse(transform().LocalToWorldMatrix());
    Vector3 p = Vector3(rootInv * Vector4(world, 1.0f));
    // Hits already in the list keep their places; only those added from here on are sorted.
    size_t first = results.size();
    Walk w{{p.x, p.y}, screenPosition, rootInv, results};
    auto* rootRt = gameObject().GetComponent<RectTransform>();
    w.Visit(gameObject(), rootRt ? rootRt->ParentRect() : Rect{}, canvas->sortingOrder, true);
    // Order 5 at depth 2 comes before order 0 at depth 9; depth decides only within one sorting
    // order.
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) {
                         if (a.sortingOrder != b.sortingOrder)
                             return a.sortingOrder > b.sortingOrder;
                         return a.depth > b.depth;
                     });
}

std::vector<GraphicRaycaster*> GraphicRaycaster::Active() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<GraphicRaycaster>& r) { return !r; });
    std::vector<GraphicRaycaster*> out;
    for (const auto& ref : reg) {
        GraphicRaycaster* r = ref.Get();
        Canvas* c = r->gameObject().GetComponent<Canvas>();
        if (r->IsActiveAndEnabled() && c && c->IsRootCanvas())
            out.push_back(r);
    }
    return out;
}

// Entries stay when a raycaster is disabled, so enabling it again must not add a second one, or
// Active would list it twice.
void GraphicRaycaster::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), Ref<GraphicRaycaster>(this)) == reg.end())
        reg.emplace_back(this);
}

} // namespace ec
