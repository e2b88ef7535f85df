/*
 * Cuts a checked pixel rectangle out of a texture as a sprite, and converts its pixel pivot and
 * rectangle back to fractions.
 */
#include "Sprite.h"

#include <fmt/format.h>

namespace ec {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, const Rect& r, Vector2 pivotNorm,
                                       float ppu, Vector4 b) {
    if (!tex)
        throw TextureError("Sprite::Create: no texture");
    // The tolerance absorbs rounding: a right edge at 64.0005 fits a texture 64 wide.
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > tex->Width() + 1e-3f ||
        r.y + r.height > tex->Height() + 1e-3f)
        throw TextureError(
            fmt::format("Sprite::Create: rectangle ({}, {}, {}x{}) is not inside the {}x{} texture", r.x, r.y,
                        r.width, r.height, tex->Width(), tex->Height()));
    // Written as a negation so that NaN is refused too.
    if (!(ppu > 0))
        throw TextureError("Sprite::Create: pixelsPerUnit must be above 0");
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = r;
    // Stored in pixels from the rectangle's corner: 0.5 of a width of 32 gives 16.
    s->pivot = {pivotNorm.x * r.width, pivotNorm.y * r.height};
    s->pixelsPerUnit = ppu;
    s->border = b;
    return s;
}

Vector2 Sprite::NormalizedPivot() const {
    return {rect.width > 0 ? pivot.x / rect.width : 0.5f, rect.height > 0 ? pivot.y / rect.height : 0.5f};
}

Rect Sprite::UvRect() {
    const auto& tex = GetTexture();
    if (!tex)
        return {0, 0, 1, 1};
    float w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
    // With a texture 64 wide, x 16 and width 32 become 0.25 and 0.5.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

} // namespace ec
