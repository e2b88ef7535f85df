/*
 * Decides whether a mask applies: both it and the graphic found on its object must be active and
 * enabled.
 */
#include "Mask.h"

#include "CanvasNode.h"
#include "GameObject.h"
#include "Graphic.h"

namespace ec {

Graphic* Mask::GetGraphic() const {
    return CanvasNode::Find<Graphic>(gameObject());
}

bool Mask::MaskEnabled() const {
    Graphic* g = GetGraphic();
    return IsActiveAndEnabled() && g && g->IsActiveAndEnabled();
}

} // namespace ec
