#pragma once
// InvserseRawImageMask: a raw image that draws only outside the shape of an enclosing mask. Whenever the
// canvas asks for the material to draw it with, it hands out a fresh copy of the usual one with the
// stencil comparison "_StencilComp" set to 6 (not equal), so it draws where the mask has not marked the
// stencil.

#include "Material.h"
#include "RawImage.h"
#include "TypeInfo.h"

#include <memory>

namespace ec {

class InvserseRawImageMask : public RawImage {
    EC_COMPONENT(InvserseRawImageMask, RawImage)

    static constexpr int kStencilNotEqual = 6;

    std::shared_ptr<Material> MaterialForRendering() override;
};

} // namespace ec
