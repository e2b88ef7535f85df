#pragma once
// Graphic: the base of everything the canvas draws (images, raw images, text). It holds the colour, the
// raycast-target switch that makes it hittable by the pointer, and a tint that controls apply on top of
// the colour for their press feedback (a run-time multiplier, so it never overwrites the authored colour).
// Each kind of graphic fills a CanvasMesh with its quads in its rectangle's local space.

#include "Component.h"
#include "Material.h"
#include "Math.h"
#include "TypeInfo.h"

#include <memory>

namespace ec {

class Canvas;
class CanvasMesh;
class RectTransform;

class Graphic : public Behaviour {
    EC_COMPONENT(Graphic, Behaviour)

    Color color = Color::White();
    bool raycastTarget = true;
    // Null draws with the interface's default shader. Set a copy to change properties of one graphic.
    std::shared_ptr<Material> material;

    template <class V>
    void Reflect(V& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("material", material);
    }

    // The material the canvas draws this graphic with (the material itself unless a subclass changes it).
    virtual std::shared_ptr<Material> MaterialForRendering() { return material; }

    Color Tint() const { return tint; }
    void SetTint(Color c) { tint = c; }
    // Colour times tint: what is drawn before canvas-group alpha.
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Whether a point inside the rectangle (in the rectangle's local space) counts as a hit.
    virtual bool IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }
    // Appends the graphic's triangles for its rectangle, in the rectangle's local space.
    virtual void PopulateMesh(CanvasMesh& mesh, const Rect& rect) = 0;

private:
    Color tint = Color::White();
};

} // namespace ec
