/*
 * Copies a texture's pixels into a new texture and wraps such a texture in a sprite, two steps the
 * painting components chain. Null passes through both, so callers need no check in between.
 */
#include "prototypes/painting/TextureReadback.h"

#include "RenderTexture.h"

namespace ec {

std::shared_ptr<Texture2D> ReadBackTexture(const std::shared_ptr<Texture>& source, TextureFormat format) {
    if (!source)
        return nullptr;
    auto copy = std::make_shared<Texture2D>(source->Width(), source->Height(), format, false);
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(source)) {
        // ReadPixels takes its data from the active render texture, so the source is made active
        // just for the call. The previous one is put back because later work may depend on it.
        const std::shared_ptr<RenderTexture> previous = RenderTexture::Active();
        RenderTexture::SetActive(rt);
        copy->ReadPixels(Rect(0, 0, static_cast<float>(rt->Width()), static_cast<float>(rt->Height())), 0, 0,
                         false);
        RenderTexture::SetActive(previous);
    } else if (auto pixels = std::dynamic_pointer_cast<Texture2D>(source); pixels && pixels->IsReadable()) {
        copy->SetPixels(pixels->GetPixels());
    }
    // Uploads the pixels set above to the GPU; false leaves mipmaps out, as the copy was made
    // without them.
    copy->Apply(false);
    return copy;
}

std::shared_ptr<Sprite> SpriteOfWholeTexture(const std::shared_ptr<Texture2D>& texture, float pixelsPerUnit) {
    if (!texture)
        return nullptr;
    const Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Sprite::Create(texture, whole, {0.5f, 0.5f}, pixelsPerUnit);
}

} // namespace ec
