#pragma once
// StencilState: how one 2D draw uses the stencil buffer. Masks of the interface canvas write a reference
// value where their shape is drawn (Replace, optionally drawing no colour); masked content then draws only
// where the stencil equals that value. The numbering of the comparison and of the operations is the one of
// the material properties "_Stencil", "_StencilComp", "_StencilOp", "_StencilReadMask",
// "_StencilWriteMask" and "_ColorMask" (FromMaterial), so a material copy with "_StencilComp" = 6 draws only
// outside a mask's shape.

#include "CompareFunction.h"

#include <cstdint>

namespace ec {

class Material;

enum class StencilOp {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementSaturate = 3,
    DecrementSaturate = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};

struct StencilState {
    // Disabled (or Always with Keep) leaves the stencil alone.
    CompareFunction compare = CompareFunction::Disabled;
    int reference = 0;
    StencilOp passOp = StencilOp::Keep;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    // Bits: 8 red, 4 green, 2 blue, 1 alpha; 0 draws no colour (a mask that hides its own graphic).
    int colorMask = 15;

    bool operator==(const StencilState&) const = default;
    bool Enabled() const { return compare != CompareFunction::Disabled; }

    // The stencil properties a material carries, over the given defaults for those it lacks.
    static StencilState FromMaterial(const Material& material);
    static StencilState FromMaterial(const Material& material, StencilState defaults);
};

} // namespace ec
