#include "prototypes/painting/PaintingTypes.h"

#include "prototypes/painting/MaskPaint.h"
#include "prototypes/painting/PaintingDriver.h"
#include "prototypes/painting/SpriteMaskPaint.h"
#include "prototypes/painting/SpritePainter.h"

namespace ec {

void RegisterPaintingTypes() {
    TypeRegistry::Register<MaskPaint>();
    TypeRegistry::Register<PaintingDriver>();
    TypeRegistry::Register<SpriteMaskPaint>();
    TypeRegistry::Register<SpritePainter>();
}

} // namespace ec
