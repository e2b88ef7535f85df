/*
 * Turns a graphic's corners and triangles into draw-list vertices. Begin stores the matrix, state,
 * alpha and snapping that the later Add calls use, so it has to run before them for each graphic.
 * Each Add call writes its texture into the stored state, converts its points through Vertex and
 * hands both to the list.
 */
#include "CanvasMesh.h"

#include <cmath>

namespace ec {

void CanvasMesh::Begin(const Matrix4x4& localToWorld, const UiDrawState& s, float a, float ppu,
                       bool snapToPixels) {
    matrix = localToWorld;
    state = s;
    alpha = a;
    pixelsPerUnit = ppu;
    snap = snapToPixels;
}

UiVertex CanvasMesh::Vertex(Vector2 p, Vector2 uv, Color c) const {
    UiVertex v;
    v.position = Vector3(matrix * Vector4(p, 0, 1));
    v.uv = uv;
    // Only the alpha channel is scaled: a colour alpha of 0.5 under a canvas alpha of 0.5 gives
    // 0.25.
    c.a *= alpha;
    v.color = Color32::From(c);
    return v;
}

void CanvasMesh::AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& c,
                         const Rect& uv, Color color) {
    AddQuad(texture, c, uv, {color, color, color, color});
}

void CanvasMesh::AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& c,
                         const Rect& uv, const std::array<Color, 4>& colors) {
    state.texture = texture;
    std::array<UiVertex, 4> v{Vertex(c[0], {uv.x, uv.y}, colors[0]),
                              Vertex(c[1], {uv.x, uv.y + uv.height}, colors[1]),
                              Vertex(c[2], {uv.x + uv.width, uv.y + uv.height}, colors[2]),
                              Vertex(c[3], {uv.x + uv.width, uv.y}, colors[3])};
    list.AddQuad(state, v);
}

void CanvasMesh::AddPixelQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& c,
                              const Rect& uv, Color color) {
    if (!snap) {
        AddQuad(texture, c, uv, color);
        return;
    }
    state.texture = texture;
    std::array<UiVertex, 4> v{Vertex(c[0], {uv.x, uv.y}, color),
                              Vertex(c[1], {uv.x, uv.y + uv.height}, color),
                              Vertex(c[2], {uv.x + uv.width, uv.y + uv.height}, color),
                              Vertex(c[3], {uv.x + uv.width, uv.y}, color)};
    // One shift, taken from the bottom-left corner, moves all four: a corner at x 10.3 moves by
    // -0.3, and a quad 7.5 wide stays 7.5 wide. Rounding each corner by itself could stretch the
    // quad.
    Vector3 shift(std::round(v[0].position.x) - v[0].position.x,
                  std::round(v[0].position.y) - v[0].position.y, 0);
    for (auto& x : v)
        x.position += shift;
    list.AddQuad(state, v);
}

void CanvasMesh::AddTriangles(const std::shared_ptr<Texture>& texture, std::span<const CanvasVertex> vertices,
                              std::span<const uint32_t> indices) {
    state.texture = texture;
    // Clearing keeps the capacity, so later calls reuse the buffer; the order of vertices is kept
    // because indices refer to it.
    scratch.clear();
    for (const auto& v : vertices)
        scratch.push_back(Vertex(v.position, v.uv, v.color));
    list.AddTriangles(state, scratch, indices);
}

} // namespace ec
