/*
 * Refreshes a sprite mask from a render texture, keeping its last sprite while either is unset.
 */
#include "prototypes/painting/SpriteMaskPaint.h"

#include "prototypes/painting/TextureReadback.h"

namespace ec {

void SpriteMaskPaint::Update() {
    if (!spriteMask || !renderTexture)
        return;
    spriteMask->sprite = SpriteOfWholeTexture(ReadBackTexture(renderTexture, TextureFormat::RGBA32));
}

} // namespace ec
