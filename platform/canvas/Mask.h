#pragma once
// Mask: limits what is drawn below its object to the shape of the graphic on the same object (its
// opaque pixels, through the stencil buffer) and limits hits below it to its rectangle. With
// showMaskGraphic false the shape itself is not drawn, only used. Graphics below read the stencil with
// the comparison their material's "_StencilComp" asks for (equal by default; not-equal draws outside).

#include "Component.h"
#include "TypeInfo.h"

namespace ec {

class Graphic;

class Mask final : public Behaviour {
    EC_COMPONENT(Mask, Behaviour)

    bool showMaskGraphic = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("showMaskGraphic", showMaskGraphic);
    }

    Graphic* GetGraphic() const;
    // Active, enabled and with a graphic to take the shape from.
    bool MaskEnabled() const;
};

} // namespace ec
