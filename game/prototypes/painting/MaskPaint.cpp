/*
 * Refreshes an interface image from a render texture, leaving its sprite alone while either is
 * unset.
 */
#include "prototypes/painting/MaskPaint.h"

#include "prototypes/painting/TextureReadback.h"

namespace ec {

void MaskPaint::Update() {
    if (!maskImage || !renderTexture)
        return;
    maskImage->sprite = SpriteOfWholeTexture(ReadBackTexture(renderTexture, TextureFormat::RGBA32));
}

} // namespace ec
