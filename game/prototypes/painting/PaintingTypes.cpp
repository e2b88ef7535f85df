/*
 * Defines the type data of the painting components and enters them in the type registry; a new
 * component needs a line in both the definition and the registration list.
 */
#include "prototypes/painting/PaintingTypes.h"

#include "TypeBuilder.h"
#include "prototypes/painting/MaskPaint.h"
#include "prototypes/painting/PaintingDriver.h"
#include "prototypes/painting/SpriteMaskPaint.h"
#include "prototypes/painting/SpritePainter.h"

namespace ec {

EC_DEFINE_TYPE(MaskPaint)
EC_DEFINE_TYPE(PaintingDriver)
EC_DEFINE_TYPE(SpriteMaskPaint)
EC_DEFINE_TYPE(SpritePainter)

void RegisterPaintingTypes() {
    TypeRegistry::Register<MaskPaint>();
    TypeRegistry::Register<PaintingDriver>();
    TypeRegistry::Register<SpriteMaskPaint>();
    TypeRegistry::Register<SpritePainter>();
}

} // namespace ec
