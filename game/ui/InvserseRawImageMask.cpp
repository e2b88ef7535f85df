/*
 * Changes the stencil test of a raw image at the moment its material is requested. Working on a
 * copy keeps the usual material, and whatever else draws with it, unchanged.
 */
#include "ui/InvserseRawImageMask.h"

#include "Shader.h"

namespace ec {

std::shared_ptr<Material> InvserseRawImageMask::MaterialForRendering() {
    std::shared_ptr<Material> usual = RawImage::MaterialForRendering();
    std::shared_ptr<Material> copy =
        usual ? std::make_shared<Material>(*usual) : std::make_shared<Material>(Shader::Find("UI/Default"));
    copy->SetInt("_StencilComp", kStencilNotEqual);
    return copy;
}

} // namespace ec
