#pragma once
// GraphicRaycaster: the hit tester of the canvas on its object. For a screen point it lists the graphics
// of the canvas's tree that are raycast targets and contain the point, topmost first. Skipped: inactive
// objects, disabled graphics, subtrees whose canvas group does not block raycasts, elements scaled to
// zero (a hidden panel) with everything below them, and points outside an enclosing mask. Only the
// raycasters of root canvases run; they cover the canvases nested in theirs.

#include "Component.h"
#include "Math.h"
#include "RaycastResult.h"
#include "TypeInfo.h"

#include <vector>

namespace ec {

class GraphicRaycaster final : public Behaviour {
    EC_COMPONENT(GraphicRaycaster, Behaviour)

    template <class V>
    void Reflect(V&) {}

    // Appends the hits of this canvas, sorted topmost first among themselves.
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results);

    // The active raycasters of root canvases, in no particular order.
    static std::vector<GraphicRaycaster*> Active();

protected:
    void OnEnable() override;
};

} // namespace ec
