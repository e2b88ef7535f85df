#pragma once
// SpriteShape: a sprite described by shapes instead of pixels, rasterised at whatever resolution it is
// drawn at (anti-aliased from signed distances), so icons and panels stay crisp on every screen. A
// description (assets/ui/sprites/*.json) has a nominal size in pixels and one or more layers drawn in
// order, each a shape with a fill (flat, or a gradient between four corner colours), an optional outline
// and an optional soft drop shadow:
//
//   {"size": [200, 80], "pivot": [0.5, 0.5], "border": "auto",
//    "layers": [{"shape": "roundedRect", "radius": 24, "fill": "#FFB300",
//                "gradient": {"top": "#FFD54F", "bottom": "#FF8F00"},
//                "outline": {"width": 4, "color": "#FFFFFF"},
//                "shadow": {"offset": [0, -6], "blur": 8, "color": "#00000066"}}]}
//
// A single layer may be written at the top level instead of in "layers". Shapes: rect, roundedRect
// ("radius": px or [bottomLeft, bottomRight, topRight, topLeft]), circle / ellipse, ring ("thickness"),
// polygon ("points": [[x, y], ...] in 0..1 of the layer), star ("count", "innerRatio"), triangle, arrow
// ("direction": up/down/left/right), line ("from", "to", "thickness"), and the icons check, cross, plus,
// minus and play (strokes take "thickness"). Every layer may take "rect": [x, y, w, h] in 0..1 of the
// sprite (default the whole sprite), "rotation" in degrees and "repeat": n (n copies turned by 360/n, for
// rays and gear teeth), both about "origin" ([x, y] in 0..1 of the sprite; default the layer's centre).
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a]. "border" is the nine-slice border [left, bottom, right,
// top] in nominal pixels, or "auto" (the corner radius plus outline and shadow, for a single rectangle
// layer); "pixelsPerUnit" defaults to 100.

#include "Color32.h"
#include "Math.h"

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ec {

// A description that cannot be used; the message names the part that is wrong.
class SpriteDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SpriteShapeLayer {
    enum class Kind { Rect, RoundedRect, Ellipse, Ring, Polygon, Strokes };
    Kind kind = Kind::Rect;
    Rect rect{0, 0, 1, 1};         // in 0..1 of the sprite
    Vector4 radii{0, 0, 0, 0};     // bottom-left, bottom-right, top-right, top-left (nominal px)
    float thickness = 0;           // ring width, stroke width
    std::vector<Vector2> points;   // polygon, in 0..1 of the layer
    std::vector<Vector4> segments; // strokes: (x0, y0, x1, y1) in 0..1 of the layer
    float rotation = 0;            // degrees, counter-clockwise
    bool hasOrigin = false;
    Vector2 origin{0.5f, 0.5f}; // of rotation and repeat, in 0..1 of the sprite
    int repeat = 1;
    Color corners[4]; // fill: bottom-left, bottom-right, top-right, top-left
    float outlineWidth = 0;
    Color outlineColor;
    Vector2 shadowOffset{0, 0};
    float shadowBlur = 0;
    Color shadowColor;
};

struct SpriteShape {
    Vector2 size{64, 64}; // nominal pixels
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{0, 0, 0, 0}; // left, bottom, right, top
    float pixelsPerUnit = 100;
    std::vector<SpriteShapeLayer> layers;

    // Throws SpriteDescriptionError.
    static SpriteShape Parse(const nlohmann::json& description);
    // RGBA pixels of the shape drawn at scale (output pixels per nominal pixel), rows from the bottom;
    // the image is ceil(size * scale) pixels.
    std::vector<Color32> Rasterize(float scale, int& width, int& height) const;
    // The size in pixels of the image Rasterize makes at scale.
    Vector2Int PixelSize(float scale) const;
    // True when the image has no edge inside it: every layer is an unturned rectangle over the whole sprite
    // without outline or shadow, so its pixels are a gradient that a linear filter stretches without
    // loss, and more pixels than the nominal size add nothing.
    bool IsSmooth() const;
    // The fill's corner colours (bottom-left, bottom-right, top-right, top-left) when the image is one
    // rectangle whose colour varies linearly over it: a quad with these vertex colours draws the same
    // picture without a texture.
    std::optional<std::array<Color, 4>> LinearFill() const;
};

} // namespace ec
