#pragma once
// ReadBackTexture and SpriteOfWholeTexture: a new readable texture of a texture's size holding its pixels: a
// render texture is read back from the GPU (transparent black where nothing drew, as headless), a texture
// with CPU pixels is copied. Null for no texture.

#include "Sprite.h"
#include "Texture2D.h"

#include <memory>

namespace ec {

std::shared_ptr<Texture2D> ReadBackTexture(const std::shared_ptr<Texture>& source, TextureFormat format);
// A sprite of the whole texture with its pivot at the centre; null for no texture.
std::shared_ptr<Sprite> SpriteOfWholeTexture(const std::shared_ptr<Texture2D>& texture,
                                             float pixelsPerUnit = 100);

} // namespace ec
