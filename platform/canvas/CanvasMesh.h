#pragma once
// CanvasMesh: what a graphic draws into while the canvas is batched: it takes quads and triangles in the
// graphic's rectangle space, moves them to the draw list's space (screen pixels for an overlay canvas,
// world for a canvas drawn by a camera), multiplies their alpha by the canvas groups above, and adds
// them with the graphic's drawing state (material, stencil) and the texture given, so consecutive
// graphics with the same state share one draw call.

#include "UiDrawList.h"

#include <array>
#include <memory>
#include <span>

namespace ec {

class Texture;

struct CanvasVertex {
    Vector2 position; // rectangle space
    Vector2 uv;
    Color color;
};

class CanvasMesh {
public:
    explicit CanvasMesh(UiDrawList& list) : list(list) {}

    // Set by the batcher before each graphic.
    void Begin(const Matrix4x4& localToWorld, const UiDrawState& state, float alpha, float pixelsPerUnit,
               bool snapToPixels);

    // Screen pixels per unit of the rectangle space (for choosing raster sizes).
    float PixelsPerUnit() const { return pixelsPerUnit; }

    // corners: bottom-left, top-left, top-right, bottom-right; uv (x, y, width, height), bottom-left origin.
    void AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners,
                 const Rect& uv, Color color);
    // A quad with a colour per corner (in the order of corners).
    void AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners,
                 const Rect& uv, const std::array<Color, 4>& colors);
    // A quad whose corners land on whole pixels when the canvas is drawn unscaled (text glyphs).
    void AddPixelQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners,
                      const Rect& uv, Color color);
    void AddTriangles(const std::shared_ptr<Texture>& texture, std::span<const CanvasVertex> vertices,
                      std::span<const uint32_t> indices);

    UiDrawList& List() { return list; }

private:
    UiDrawList& list;
    Matrix4x4 matrix{1.0f};
    UiDrawState state;
    float alpha = 1;
    float pixelsPerUnit = 1;
    bool snap = false;
    std::vector<UiVertex> scratch;

    UiVertex Vertex(Vector2 p, Vector2 uv, Color c) const;
};

} // namespace ec
