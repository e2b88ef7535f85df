#pragma once
// UiDrawList: the 2D drawing of one canvas for one frame, as the renderer consumes it: vertices, triangle
// indices and draw commands. Each command draws a run of triangles with one state (texture, material,
// stencil, clip rectangle); adding a quad whose state equals the last command's extends that command, so
// a canvas that keeps to a few textures and materials draws in a few calls. Text is quads cut from a glyph
// atlas texture.
//
// Positions: for an overlay canvas, screen pixels with the origin at the bottom left (z unused); for a
// canvas drawn by a camera (camera mode or world space), world positions, drawn with that camera's view
// and projection, tested against the scene's depth and not writing it. Colours are per vertex and
// multiply the texture and the material's "_Color". The texture is bound as "_MainTex" (white when null);
// the material's shader ("UI/Default" when null) sees the vertex attributes of UI shaders (see
// assets/shaders/README.md).

#include "Color32.h"
#include "Math.h"
#include "StencilState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ec {

class Texture;
class Material;

struct UiVertex {
    Vector3 position{0, 0, 0};
    Vector2 uv{0, 0};
    Color32 color{255, 255, 255, 255};
};

struct UiDrawState {
    std::shared_ptr<Texture> texture;   // null: white
    std::shared_ptr<Material> material; // null: "UI/Default"
    StencilState stencil;
    bool clip = false;
    Rect clipRect; // screen pixels, origin at the bottom left; only with clip

    bool operator==(const UiDrawState&) const = default;
};

struct UiDrawCommand {
    UiDrawState state;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiDrawList {
public:
    void Clear();
    bool Empty() const { return commands.empty(); }

    // corners: bottom left, top left, top right, bottom right; uv: (x, y, width, height) in 0..1 with
    // (x, y) at the bottom left corner.
    void AddQuad(const UiDrawState& state, const std::array<Vector3, 4>& corners, const Rect& uv,
                 Color32 color);
    // Vertices in the same corner order.
    void AddQuad(const UiDrawState& state, const std::array<UiVertex, 4>& vertices);
    // Any triangles (sliced and filled images): indices are into the given vertices.
    void AddTriangles(const UiDrawState& state, std::span<const UiVertex> vertices,
                      std::span<const uint32_t> indices);
    // The next addition starts a command of its own even if its state matches.
    void Break() { broken = true; }

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<UiDrawCommand>& Commands() const { return commands; }

private:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    bool broken = false;

    UiDrawCommand& CommandFor(const UiDrawState& state);
};

} // namespace ec
