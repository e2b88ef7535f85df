#pragma once
// Sprite: a rectangle of a Texture2D drawn as a 2D image, with a pivot, a nine-slice border and a
// pixels-per-unit scale. The canvas builds sprites from descriptions and from textures made at run time
// (captures, masks); sprite renderers draw them in the world, pixelsPerUnit pixels to a world unit.

#include "Asset.h"
#include "Math.h"
#include "Texture2D.h"

#include <memory>

namespace ec {

class Sprite : public Asset {
public:
    // pivot is normalised within the rectangle ((0.5, 0.5) is its centre); border is left, bottom, right,
    // top in pixels. Throws TextureError when there is no texture or the rectangle leaves it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {0, 0, 0, 0});

    // The texture the rectangle lies in. Sprites drawn from a description make theirs at the first call.
    virtual const std::shared_ptr<Texture2D>& GetTexture() { return texture; }

    Rect rect;                  // in pixels of the texture, origin at its bottom left
    Vector2 pivot{0, 0};        // in pixels from the rectangle's bottom left
    Vector4 border{0, 0, 0, 0}; // left, bottom, right, top, in pixels
    float pixelsPerUnit = 100;
    std::string name;

    Vector2 NormalizedPivot() const;
    // The rectangle in texture coordinates: x, y of the bottom left, width, height, all 0..1.
    Rect UvRect();
    // Size in world units.
    Vector2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

protected:
    std::shared_ptr<Texture2D> texture;
};

} // namespace ec
