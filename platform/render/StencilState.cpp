/*
 * Builds a stencil state by starting from defaults and overwriting each field for which the
 * material has a property; the short form starts from a disabled state.
 */
#include "StencilState.h"

#include "Material.h"

#include <algorithm>

namespace ec {

StencilState StencilState::FromMaterial(const Material& m) {
    return FromMaterial(m, StencilState{});
}

StencilState StencilState::FromMaterial(const Material& m, StencilState s) {
    // The property ids are looked up once, at the first call, and kept.
    static const int ref = Shader::PropertyToID("_Stencil");
    static const int comp = Shader::PropertyToID("_StencilComp");
    static const int op = Shader::PropertyToID("_StencilOp");
    static const int readMask = Shader::PropertyToID("_StencilReadMask");
    static const int writeMask = Shader::PropertyToID("_StencilWriteMask");
    static const int colorMask = Shader::PropertyToID("_ColorMask");
    if (m.HasProperty(ref))
        s.reference = m.GetInt(ref);
    // Clamped so the cast yields a listed value: 12 becomes 8. The masks need it too, since 300
    // cast straight to uint8_t would wrap to 44.
    if (m.HasProperty(comp))
        s.compare = static_cast<CompareFunction>(std::clamp(m.GetInt(comp), 0, 8));
    if (m.HasProperty(op))
        s.passOp = static_cast<StencilOp>(std::clamp(m.GetInt(op), 0, 7));
    if (m.HasProperty(readMask))
        s.readMask = static_cast<uint8_t>(std::clamp(m.GetInt(readMask), 0, 255));
    if (m.HasProperty(writeMask))
        s.writeMask = static_cast<uint8_t>(std::clamp(m.GetInt(writeMask), 0, 255));
    if (m.HasProperty(colorMask))
        s.colorMask = std::clamp(m.GetInt(colorMask), 0, 15);
    return s;
}

} // namespace ec
