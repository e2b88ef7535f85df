#pragma once
// ShapeSprite: a Sprite drawn from a SpriteShape description. As a plain Sprite it carries a texture of its
// own with the shape rasterised at its nominal size (for readers of the texture such as masks and
// aspect-fitting code), made at the first GetTexture(): a run that never reads or draws it (headless)
// rasterises nothing. The canvas draws it from rasters made for the size it is drawn at: scales in
// steps of a factor of about 1.4, packed into the shared interface atlas (large ones get a texture of
// their own), so it looks sharp at every size and batches with the rest of the canvas.

#include "Sprite.h"
#include "SpriteShape.h"
#include "UiAtlas.h"

#include <map>
#include <memory>

namespace ec {

class ShapeSprite : public Sprite {
public:
    // Throws SpriteDescriptionError.
    static std::shared_ptr<ShapeSprite> FromDescription(const nlohmann::json& description);
    explicit ShapeSprite(SpriteShape shape);

    const std::shared_ptr<Texture2D>& GetTexture() override;

    const SpriteShape& Shape() const { return shape; }

    struct Raster {
        std::shared_ptr<Texture2D> texture;
        Rect uv;         // in 0..1 of texture
        float scale = 1; // raster pixels per nominal pixel
    };
    // The raster to draw with when one nominal pixel covers this many screen pixels.
    const Raster& RasterFor(float screenPixelsPerNominal);
    // The scale step RasterFor uses for a wanted scale (never below it unless capped).
    static float RasterScale(float wanted, Vector2 nominalSize);

private:
    SpriteShape shape;
    std::map<int, Raster> rasters; // by step
    uint64_t atlasGeneration = 0;
};

} // namespace ec
