/*
 * Rasterises a shape on demand, once at nominal size for GetTexture and once per scale step for
 * RasterFor, and caches the results. Step rasters go into the shared atlas when it accepts them
 * and otherwise into a texture of their own.
 */
#include "ShapeSprite.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {
// Rasters are at most this many pixels on their longer side.
constexpr float kMaxRaster = 2048;

// Half-octave step, rounded up: 1.3 gives step 1, a scale of 1.41. The small slack lets a scale
// made from a step map back to that same step, which the cache key in RasterFor relies on.
int StepOf(float scale) {
    return static_cast<int>(std::ceil(std::log2(scale) * 2.0f - 1e-3f));
}
} // namespace

std::shared_ptr<ShapeSprite> ShapeSprite::FromDescription(const nlohmann::json& description) {
    return std::make_shared<ShapeSprite>(SpriteShape::Parse(description));
}

ShapeSprite::ShapeSprite(SpriteShape s) : shape(std::move(s)) {
    Vector2 pixels(shape.PixelSize(1.0f));
    rect = {0, 0, pixels.x, pixels.y};
    pivot = shape.pivot * pixels;
    border = shape.border;
    pixelsPerUnit = shape.pixelsPerUnit;
}

const std::shared_ptr<Texture2D>& ShapeSprite::GetTexture() {
    if (!texture) {
        int w = 0, h = 0;
        auto px = shape.Rasterize(1.0f, w, h);
        auto tex = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
        tex->SetPixels32(px);
        tex->Apply(false);
        texture = std::move(tex);
    }
    return texture;
}

float ShapeSprite::RasterScale(float wanted, Vector2 nominalSize) {
    // Written as a negation so that NaN is replaced too, along with zero and negative values.
    if (!(wanted > 0))
        wanted = 1;
    float cap = kMaxRaster / std::max(nominalSize.x, nominalSize.y);
    float s = std::exp2(static_cast<float>(StepOf(wanted)) * 0.5f);
    return std::min(s, cap);
}

const ShapeSprite::Raster& ShapeSprite::RasterFor(float screenPixelsPerNominal) {
    UiAtlas& atlas = UiAtlas::Shared();
    // Cached rasters hold pages and coordinates of one atlas generation, so a new generation drops
    // them. References returned earlier end with that clear, while later insertions leave them
    // valid.
    if (atlasGeneration != atlas.Generation()) {
        rasters.clear();
        atlasGeneration = atlas.Generation();
    }
    float scale = RasterScale(screenPixelsPerNominal, shape.size);
    if (shape.IsSmooth())
        scale = std::min(scale, 1.0f);
    int step = StepOf(scale);
    auto it = rasters.find(step);
    if (it != rasters.end())
        return it->second;
    int w = 0, h = 0;
    auto px = shape.Rasterize(scale, w, h);
    Raster r;
    r.scale = scale;
    if (auto e = atlas.Add(w, h, px)) {
        r.texture = e->page;
        r.uv = e->uv;
    } else {
        auto tex = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
        tex->SetPixels32(px);
        tex->Apply(false);
        r.texture = tex;
        r.uv = {0, 0, 1, 1};
    }
    return rasters.emplace(step, std::move(r)).first->second;
}

} // namespace ec
