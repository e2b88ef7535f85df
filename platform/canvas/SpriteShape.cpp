/*
 * Turns a JSON description into layers and the layers into pixels. Parsing checks the input and
 * throws on the first problem, storing polygon and stroke geometry as fractions of the layer's
 * rectangle. Rasterising converts that geometry to nominal pixels, takes a signed distance per
 * pixel and layer, maps it to coverage and composites the layers in list order, the first at the
 * bottom. Since distances stay in nominal pixels at every scale, thickness, radii, outlines and
 * shadows keep their proportions.
 */
#include "SpriteShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace ec {

namespace {
using json = nlohmann::json;

// Marked as not returning because callers such as ColorOf end with this call and have no value to
// return after it.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw SpriteDescriptionError("sprite description: " + where + ": " + what);
}

float Number(const json& j, const std::string& where) {
    if (!j.is_number() || !std::isfinite(j.get<double>()))
        Bad(where, "expected a number, got " + j.dump());
    return j.get<float>();
}

Vector2 Vec2(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2)
        Bad(where, "expected [x, y], got " + j.dump());
    return {Number(j[0], where), Number(j[1], where)};
}

// Array components are passed on without a range check, and a missing fourth one means opaque.
Color ColorOf(const json& j, const std::string& where) {
    Color c;
    if (j.is_string()) {
        if (!Color::FromHex(j.get<std::string>(), c))
            Bad(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
        return c;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
        return {Number(j[0], where), Number(j[1], where), Number(j[2], where),
                j.size() == 4 ? Number(j[3], where) : 1.0f};
    Bad(where, "expected a colour, got " + j.dump());
}

// Counter-clockwise for positive angles with y pointing up: (1, 0) turned by 90 degrees becomes
// (0, 1).
Vector2 Rotate(Vector2 p, float degrees) {
    float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

std::vector<Vector2> RotatedPoly(std::vector<Vector2> pts, const std::string& direction,
                                 const std::string& where) {
    // The value 1 marks an unknown name, which works because no real direction maps to it.
    float deg = direction == "up"      ? 0
                : direction == "left"  ? 90
                : direction == "down"  ? 180
                : direction == "right" ? -90
                                       : 1;
    if (deg == 1)
        Bad(where, "unknown direction \"" + direction + "\" (up, down, left, right)");
    // Turns about the middle of the unit square. For "left" the arrow tip (0.5, 1) has the offset
    // (0, 0.5), which becomes (-0.5, 0), so the tip lands on (0, 0.5).
    for (auto& p : pts)
        p = Rotate(p - Vector2(0.5f), deg) + Vector2(0.5f);
    return pts;
}

// Builds one layer in a fixed sequence: geometry from the shape name, placement, colours, then
// effects. Points and segments are fractions of the layer's rectangle, whereas thickness, radii,
// outline and shadow sizes are nominal pixels.
SpriteShapeLayer ParseLayer(const json& j, const std::string& where) {
    if (!j.is_object())
        Bad(where, "a layer is an object");
    SpriteShapeLayer L;
    std::string shape = j.value("shape", "rect");
    // Zero stands for "not given"; rings and strokes replace it, and negative values too, with 8.
    float thickness = j.contains("thickness") ? Number(j["thickness"], where + ".thickness") : 0;
    auto strokes = [&](std::vector<Vector4> segs) {
        L.kind = SpriteShapeLayer::Kind::Strokes;
        L.segments = std::move(segs);
        L.thickness = thickness > 0 ? thickness : 8;
    };
    // A new shape has to be added both here and to the chain below. A name present only in this
    // list would pass the check and leave the layer with its default kind.
    static const std::vector<std::string> known{"rect",    "roundedRect", "circle",   "ellipse", "ring",
                                                "polygon", "star",        "triangle", "arrow",   "line",
                                                "check",   "cross",       "plus",     "minus",   "play"};
    if (std::find(known.begin(), known.end(), shape) == known.end())
        Bad(where, "unknown shape \"" + shape + "\"");
    if (shape == "rect") {
        L.kind = SpriteShapeLayer::Kind::Rect;
    } else if (shape == "roundedRect") {
        L.kind = SpriteShapeLayer::Kind::RoundedRect;
        const json& r = j.contains("radius") ? j["radius"] : json(8);
        if (r.is_array()) {
            if (r.size() != 4)
                Bad(where + ".radius", "expected a number or [bottomLeft, bottomRight, topRight, topLeft]");
            L.radii = {Number(r[0], where), Number(r[1], where), Number(r[2], where), Number(r[3], where)};
        } else {
            L.radii = Vector4(Number(r, where + ".radius"));
        }
    } else if (shape == "circle" || shape == "ellipse") {
        L.kind = SpriteShapeLayer::Kind::Ellipse;
    } else if (shape == "ring") {
        L.kind = SpriteShapeLayer::Kind::Ring;
        L.thickness = thickness > 0 ? thickness : 8;
    } else if (shape == "polygon") {
        L.kind = SpriteShapeLayer::Kind::Polygon;
        if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 3)
            Bad(where + ".points", "a polygon needs at least 3 points");
        for (const auto& p : j["points"])
            L.points.push_back(Vec2(p, where + ".points"));
    } else if (shape == "star") {
        L.kind = SpriteShapeLayer::Kind::Polygon;
        int count = j.value("count", 5);
        float inner = j.contains("innerRatio") ? Number(j["innerRatio"], where) : 0.45f;
        if (count < 2 || count > 64)
            Bad(where + ".count", "a star has 2 to 64 points");
        // Vertices alternate between the outer and the inner radius, starting at the top. Five
        // points give ten vertices 36 degrees apart: the first at 90 degrees with radius 0.5, the
        // next at 126 degrees with 0.5 * 0.45 = 0.225.
        for (int i = 0; i < count * 2; ++i) {
            float a = 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(count);
            float rr = (i % 2 == 0 ? 0.5f : 0.5f * inner);
            L.points.push_back(Vector2(0.5f) + Rotate({rr, 0}, a));
        }
    } else if (shape == "triangle" || shape == "arrow" || shape == "play") {
        L.kind = SpriteShapeLayer::Kind::Polygon;
        std::vector<Vector2> pts;
        if (shape == "arrow")
            pts = {{0.5f, 1}, {0, 0.5f}, {0.32f, 0.5f}, {0.32f, 0}, {0.68f, 0}, {0.68f, 0.5f}, {1, 0.5f}};
        else
            pts = {{0.5f, 1}, {0, 0.067f}, {1, 0.067f}};
        // "play" is the same triangle as "triangle", differing only in its default direction.
        L.points = RotatedPoly(
            pts, shape == "play" ? j.value("direction", "right") : j.value("direction", "up"), where);
    } else if (shape == "line") {
        Vector2 a = j.contains("from") ? Vec2(j["from"], where + ".from") : Vector2(0, 0.5f);
        Vector2 b = j.contains("to") ? Vec2(j["to"], where + ".to") : Vector2(1, 0.5f);
        strokes({{a.x, a.y, b.x, b.y}});
    } else if (shape == "check") {
        strokes({{0.14f, 0.52f, 0.4f, 0.26f}, {0.4f, 0.26f, 0.86f, 0.76f}});
    } else if (shape == "cross") {
        strokes({{0.2f, 0.2f, 0.8f, 0.8f}, {0.2f, 0.8f, 0.8f, 0.2f}});
    } else if (shape == "plus") {
        strokes({{0.5f, 0.15f, 0.5f, 0.85f}, {0.15f, 0.5f, 0.85f, 0.5f}});
    } else if (shape == "minus") {
        strokes({{0.15f, 0.5f, 0.85f, 0.5f}});
    }
    if (j.contains("rect")) {
        const json& r = j["rect"];
        if (!r.is_array() || r.size() != 4)
            Bad(where + ".rect", "expected [x, y, width, height] in 0..1 of the sprite");
        L.rect = {Number(r[0], where), Number(r[1], where), Number(r[2], where), Number(r[3], where)};
        if (L.rect.width <= 0 || L.rect.height <= 0)
            Bad(where + ".rect", "width and height must be positive");
    }
    if (j.contains("rotation"))
        L.rotation = Number(j["rotation"], where + ".rotation");
    if (j.contains("origin")) {
        L.origin = Vec2(j["origin"], where + ".origin");
        L.hasOrigin = true;
    }
    if (j.contains("repeat")) {
        // Anything but an integer becomes 0, so the range check below rejects it with the same
        // message.
        L.repeat = j["repeat"].is_number_integer() ? j["repeat"].get<int>() : 0;
        if (L.repeat < 1 || L.repeat > 64)
            Bad(where + ".repeat", "expected a whole number from 1 to 64");
    }
    Color fill = j.contains("fill") ? ColorOf(j["fill"], where + ".fill") : Color::White();
    // Corners run bottom-left, bottom-right, top-right, top-left. A gradient is read afterwards
    // and overwrites all four, so it wins over a fill given with it.
    for (auto& c : L.corners)
        c = fill;
    if (j.contains("gradient")) {
        const json& g = j["gradient"];
        std::string gw = where + ".gradient";
        if (!g.is_object())
            Bad(gw, "expected {\"top\", \"bottom\"}, {\"left\", \"right\"} or the four corners");
        // One side is enough to choose this form, and the absent side becomes white. The
        // four-corner form has no such default and requires every name.
        if (g.contains("top") || g.contains("bottom")) {
            Color t = ColorOf(g.value("top", json("#FFFFFF")), gw),
                  b = ColorOf(g.value("bottom", json("#FFFFFF")), gw);
            L.corners[0] = L.corners[1] = b;
            L.corners[2] = L.corners[3] = t;
        } else if (g.contains("left") || g.contains("right")) {
            Color l = ColorOf(g.value("left", json("#FFFFFF")), gw),
                  r = ColorOf(g.value("right", json("#FFFFFF")), gw);
            L.corners[0] = L.corners[3] = l;
            L.corners[1] = L.corners[2] = r;
        } else {
            const char* names[4] = {"bottomLeft", "bottomRight", "topRight", "topLeft"};
            for (int i = 0; i < 4; ++i) {
                if (!g.contains(names[i]))
                    Bad(gw, std::string("missing \"") + names[i] + "\"");
                L.corners[i] = ColorOf(g[names[i]], gw + "." + names[i]);
            }
        }
    }
    if (j.contains("outline")) {
        const json& o = j["outline"];
        if (!o.is_object())
            Bad(where + ".outline", "expected {\"width\": px, \"color\": colour}");
        L.outlineWidth = Number(o.value("width", json(2)), where + ".outline.width");
        L.outlineColor = ColorOf(o.value("color", json("#000000")), where + ".outline.color");
    }
    if (j.contains("shadow")) {
        const json& s = j["shadow"];
        if (!s.is_object())
            Bad(where + ".shadow", "expected {\"offset\": [x, y], \"blur\": px, \"color\": colour}");
        L.shadowOffset = s.contains("offset") ? Vec2(s["offset"], where + ".shadow.offset") : Vector2(0, -4);
        L.shadowBlur = Number(s.value("blur", json(6)), where + ".shadow.blur");
        L.shadowColor = ColorOf(s.value("color", json("#00000066")), where + ".shadow.color");
    }
    // Every field read above must also be listed here, or descriptions using it are rejected. The
    // check catches misspellings, but not a known field that the chosen shape ignores, such as a
    // radius on a circle.
    static const std::vector<std::string> keys{
        "shape", "rect",     "radius", "thickness", "points", "count",    "innerRatio", "direction", "from",
        "to",    "rotation", "repeat", "origin",    "fill",   "gradient", "outline",    "shadow"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            Bad(where, "unknown field \"" + it.key() + "\"");
    return L;
}

// ---- signed distances, in nominal pixels (negative inside) ----------------------------------------------

float RoundedBox(Vector2 p, Vector2 half, Vector4 radii) {
    // Corner radius by quadrant: bottom-left, bottom-right, top-right, top-left.
    float r = p.x < 0 ? (p.y < 0 ? radii.x : radii.w) : (p.y < 0 ? radii.y : radii.z);
    // Limits the radius to the shorter half side, so an oversized radius yields a capsule or a
    // circle instead of breaking the distance.
    r = std::min(r, std::min(half.x, half.y));
    // q is measured from the centre of the corner arc. With half (10, 10), radius 4 and p (12, 0),
    // q is (6, -6), so the result is 6 + 0 - 4 = 2, two pixels outside the right edge.
    Vector2 q = glm::abs(p) - half + Vector2(r);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Exact for circles. Otherwise it is an estimate that divides the ellipse equation by its
// gradient, accurate close to the edge where coverage is decided. For radii (20, 10) and p (30,
// 0), k0 is 1.5 and k1 is 0.075, which gives 10.
float EllipseDist(Vector2 p, Vector2 radius) {
    if (std::fabs(radius.x - radius.y) < 1e-3f)
        return glm::length(p) - radius.x;
    float k0 = glm::length(p / radius);
    float k1 = glm::length(p / (radius * radius));
    // At the centre the gradient vanishes and the division would be 0/0; the nearest edge is the
    // shorter radius away.
    if (k1 < 1e-6f)
        return -std::min(radius.x, radius.y);
    return k0 * (k0 - 1.0f) / k1;
}

// Finds the nearest edge by squared distance, taking one root at the end, and flips the sign for
// each edge that crosses the horizontal line through p on one side of it. An odd number of flips
// means inside, so doubly covered parts of a self-crossing outline count as outside.
float PolygonDist(Vector2 p, const std::vector<Vector2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        // The lower bound on the divisor covers repeated points, whose edge has no length; the
        // distance is then the one to the point itself.
        Vector2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f));
        d = std::min(d, glm::dot(b, b));
        // One end is compared with >= and the other with <, so a vertex exactly level with p is
        // not counted for both of its edges.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

float SegmentDist(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    float h = Mathf::Clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f));
    return glm::length(pa - ba * h);
}

// A layer prepared for one raster: everything in nominal pixels.
struct Prepared {
    // Borrowed from the SpriteShape's layers, so this struct is valid only while that vector lives
    // unchanged.
    const SpriteShapeLayer* layer;
    Vector2 origin, size, center;
    Vector2 pivot; // of rotation and repeat
    std::vector<Vector2> poly;
    std::vector<Vector4> segs;

    // Boxes and ellipses are measured from the rectangle's centre, while polygons and strokes
    // already hold absolute nominal pixels and take p as it is.
    float Base(Vector2 p) const {
        const SpriteShapeLayer& L = *layer;
        Vector2 half = size * 0.5f;
        Vector2 c = p - center;
        switch (L.kind) {
        case SpriteShapeLayer::Kind::Rect:
            return RoundedBox(c, half, Vector4(0));
        case SpriteShapeLayer::Kind::RoundedRect:
            return RoundedBox(c, half, L.radii);
        case SpriteShapeLayer::Kind::Ellipse:
            return EllipseDist(c, half);
        case SpriteShapeLayer::Kind::Ring: {
            float t = L.thickness * 0.5f;
            // The centre line is pulled in by half the thickness, which keeps the outer edge on
            // the rectangle: half size 50 and thickness 8 give a centre line at 46 and a band from
            // 42 to 50. The 0.5 minimum keeps the radius above zero for very thick rings.
            return std::fabs(EllipseDist(c, glm::max(half - Vector2(t), Vector2(0.5f)))) - t;
        }
        case SpriteShapeLayer::Kind::Polygon:
            return PolygonDist(p, poly);
        case SpriteShapeLayer::Kind::Strokes: {
            float d = std::numeric_limits<float>::max();
            for (const auto& s : segs)
                d = std::min(d, SegmentDist(p, {s.x, s.y}, {s.z, s.w}));
            return d - L.thickness * 0.5f;
        }
        }
        return 1e9f;
    }
    // Rotates the point backwards instead of the shape forwards, and takes the smallest distance
    // over the copies, which is their union. With repeat 4 and no rotation the copies sit at 0,
    // 90, 180 and 270 degrees.
    float Dist(Vector2 p) const {
        const SpriteShapeLayer& L = *layer;
        if (L.rotation == 0 && L.repeat == 1)
            return Base(p);
        float d = std::numeric_limits<float>::max();
        for (int i = 0; i < L.repeat; ++i) {
            float a = L.rotation + 360.0f * static_cast<float>(i) / static_cast<float>(L.repeat);
            d = std::min(d, Base(Rotate(p - pivot, -a) + pivot));
        }
        return d;
    }
    // Blends the corners by position in the unrotated rectangle, so a gradient keeps its direction
    // when the shape turns. Clamping extends the edge colours to rotated parts that reach beyond
    // the rectangle.
    Color FillAt(Vector2 p) const {
        const Color* c = layer->corners;
        float u = Mathf::Clamp01((p.x - origin.x) / size.x), v = Mathf::Clamp01((p.y - origin.y) / size.y);
        Color bottom = Color::Lerp(c[0], c[1], u), top = Color::Lerp(c[3], c[2], u);
        return Color::Lerp(bottom, top, v);
    }
};

// Colour already multiplied by alpha, which lets layers be stacked with one formula per channel.
// Half-covered opaque red over nothing leaves r = 0.5 and a = 0.5; dividing at the end restores
// full red.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
    void Over(Color c, float coverage) {
        float sa = c.a * coverage;
        r = c.r * sa + r * (1 - sa);
        g = c.g * sa + g * (1 - sa);
        b = c.b * sa + b * (1 - sa);
        a = sa + a * (1 - sa);
    }
};
} // namespace

// Accepts a list under "layers" or a single layer whose fields stand at the top level, but not a
// mixture. Borders come last because "auto" reads the parsed layer.
SpriteShape SpriteShape::Parse(const json& j) {
    if (!j.is_object())
        Bad("(top)", "expected an object");
    SpriteShape s;
    if (!j.contains("size"))
        Bad("size", "missing (the nominal [width, height] in pixels)");
    s.size = Vec2(j["size"], "size");
    if (s.size.x < 1 || s.size.y < 1 || s.size.x > 4096 || s.size.y > 4096)
        Bad("size", "width and height must be 1 to 4096 pixels");
    if (j.contains("pivot"))
        s.pivot = Vec2(j["pivot"], "pivot");
    if (j.contains("pixelsPerUnit")) {
        s.pixelsPerUnit = Number(j["pixelsPerUnit"], "pixelsPerUnit");
        if (s.pixelsPerUnit <= 0)
            Bad("pixelsPerUnit", "must be positive");
    }
    // Gathers whatever is not a sprite field. A misspelled top-level name therefore ends up here
    // and is rejected, either by ParseLayer or by the check against "layers". A "name" is accepted
    // and ignored.
    json layerFields = json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "size" && it.key() != "pivot" && it.key() != "border" &&
            it.key() != "pixelsPerUnit" && it.key() != "layers" && it.key() != "name")
            layerFields[it.key()] = it.value();
    if (j.contains("layers")) {
        if (!layerFields.empty())
            Bad(layerFields.begin().key(), "put layer fields inside \"layers\" or leave \"layers\" out");
        if (!j["layers"].is_array() || j["layers"].empty())
            Bad("layers", "expected a non-empty list of layers");
        for (size_t i = 0; i < j["layers"].size(); ++i)
            s.layers.push_back(ParseLayer(j["layers"][i], "layers[" + std::to_string(i) + "]"));
    } else {
        s.layers.push_back(ParseLayer(layerFields, "(layer)"));
    }
    if (j.contains("border")) {
        const json& b = j["border"];
        if (b == "auto") {
            const SpriteShapeLayer& L = s.layers.front();
            // Only a single upright box has straight edges that can be stretched between fixed
            // corners. For other shapes "auto" leaves the border at its default.
            bool boxy =
                s.layers.size() == 1 && L.rotation == 0 && L.repeat == 1 &&
                (L.kind == SpriteShapeLayer::Kind::Rect || L.kind == SpriteShapeLayer::Kind::RoundedRect);
            if (boxy) {
                float r = std::max(std::max(L.radii.x, L.radii.y), std::max(L.radii.z, L.radii.w));
                float shadow = L.shadowColor.a > 0 ? glm::length(L.shadowOffset) + L.shadowBlur : 0;
                // Each border must contain the corner, the outline, the reach of the shadow and 2
                // spare pixels. A full-size 100 x 100 box with radius 8, outline 2 and no shadow
                // gets 8 + 2 + 0 + 2 = 12 on each side.
                float e = r + L.outlineWidth + shadow + 2;
                Vector4 inset(L.rect.x * s.size.x, L.rect.y * s.size.y,
                              (1 - L.rect.x - L.rect.width) * s.size.x,
                              (1 - L.rect.y - L.rect.height) * s.size.y);
                // Half the size is the most a side may take, so opposite borders cannot overlap.
                float capX = std::floor(s.size.x * 0.5f), capY = std::floor(s.size.y * 0.5f);
                s.border = {std::min(std::ceil(inset.x + e), capX), std::min(std::ceil(inset.y + e), capY),
                            std::min(std::ceil(inset.z + e), capX), std::min(std::ceil(inset.w + e), capY)};
            }
        } else if (b.is_array() && b.size() == 4) {
            s.border = {Number(b[0], "border"), Number(b[1], "border"), Number(b[2], "border"),
                        Number(b[3], "border")};
        } else {
            Bad("border", "expected \"auto\" or [left, bottom, right, top]");
        }
    }
    return s;
}

Vector2Int SpriteShape::PixelSize(float scale) const {
    return {std::max(1, static_cast<int>(std::ceil(size.x * scale - 1e-3f))),
            std::max(1, static_cast<int>(std::ceil(size.y * scale - 1e-3f)))};
}

// True when nothing but colour ramps fills the image: no inner edges, outlines or shadows. Such
// content gains no sharpness from a larger raster, and LinearFill builds on the same test.
bool SpriteShape::IsSmooth() const {
    return std::all_of(layers.begin(), layers.end(), [](const SpriteShapeLayer& l) {
        return l.kind == SpriteShapeLayer::Kind::Rect && l.rect == Rect{0, 0, 1, 1} && l.rotation == 0 &&
               l.repeat == 1 && l.outlineWidth <= 0 && l.shadowColor.a <= 0;
    });
}

std::optional<std::array<Color, 4>> SpriteShape::LinearFill() const {
    if (layers.size() != 1 || !IsSmooth())
        return std::nullopt;
    const Color* c = layers[0].corners;
    // Bilinear between the corners is linear (what a quad's two triangles interpolate) when the corners
    // have no twist: bottom-left + top-right = bottom-right + top-left.
    const Vector4 twist = c[0].ToVec4() + c[2].ToVec4() - c[1].ToVec4() - c[3].ToVec4();
    // Half of one 8-bit colour level is tolerated. A top-to-bottom gradient has a twist of 0 and
    // passes; black and white corners in a checker pattern give 2 and fail.
    if (glm::any(glm::greaterThan(glm::abs(twist), Vector4(0.5f / 255.0f))))
        return std::nullopt;
    return std::array<Color, 4>{c[0], c[1], c[2], c[3]};
}

// Rows are written bottom first, since y grows upwards in the layer coordinates. The dimensions
// are returned through width and height.
std::vector<Color32> SpriteShape::Rasterize(float scale, int& width, int& height) const {
    Vector2Int pixels = PixelSize(scale);
    width = pixels.x;
    height = pixels.y;
    std::vector<Prepared> prepared;
    for (const auto& L : layers) {
        Prepared p{&L,
                   {L.rect.x * size.x, L.rect.y * size.y},
                   {L.rect.width * size.x, L.rect.height * size.y},
                   {},
                   {},
                   {}};
        p.center = p.origin + p.size * 0.5f;
        // An explicit origin is a fraction of the whole sprite, not of the layer's rectangle, so
        // several layers can turn about one shared point.
        p.pivot = L.hasOrigin ? L.origin * size : p.center;
        for (auto v : L.points)
            p.poly.push_back(p.origin + v * p.size);
        for (auto sg : L.segments)
            p.segs.push_back({p.origin.x + sg.x * p.size.x, p.origin.y + sg.y * p.size.y,
                              p.origin.x + sg.z * p.size.x, p.origin.y + sg.w * p.size.y});
        prepared.push_back(std::move(p));
    }
    // The image spans the nominal size exactly, so each output pixel covers size / pixels nominal pixels.
    Vector2 step(size.x / static_cast<float>(width), size.y / static_cast<float>(height));
    float aa = std::max(step.x, step.y); // one output pixel of edge ramp
    // The edge itself gets 0.5, and the ramp is centred on it. With aa = 1 a pixel is full at d =
    // -0.5 and empty at 0.5; a blur of 6 widens that to -3 and 3.
    auto coverage = [aa](float d, float soft) {
        return Mathf::Clamp01(0.5f - d / std::max(aa, soft));
    };
    std::vector<Color32> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vector2 p((static_cast<float>(x) + 0.5f) * step.x, (static_cast<float>(y) + 0.5f) * step.y);
            // Starts transparent and is divided by its alpha after the last layer. A pixel nothing
            // covered becomes transparent white, which also avoids 0/0.
            Premul acc;
            for (const auto& L : prepared) {
                const SpriteShapeLayer& l = *L.layer;
                if (l.shadowColor.a > 0) {
                    // Sampling at p minus the offset moves the shadow by the offset: with (0, -4)
                    // it appears four pixels lower.
                    float ds = L.Dist(p - l.shadowOffset);
                    acc.Over(l.shadowColor, coverage(ds, l.shadowBlur));
                }
                float d = L.Dist(p);
                float shape = coverage(d, 0);
                // Comes after the shadow, which may be visible where the shape itself is not.
                if (shape <= 0)
                    continue;
                if (l.outlineWidth > 0) {
                    // The outline grows inwards: the whole shape is painted in its colour, then
                    // the fill covers a version shrunk by the width. With width 2 and aa = 1, a
                    // pixel at d = -1 has inner 0 and stays outline, while one at d = -3 has inner
                    // 1 and shows the fill.
                    float inner = coverage(d + l.outlineWidth, 0);
                    acc.Over(l.outlineColor, shape);
                    acc.Over(L.FillAt(p), inner);
                } else {
                    acc.Over(L.FillAt(p), shape);
                }
            }
            // Straight alpha for the texture.
            Color c =
                acc.a > 0 ? Color(acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a) : Color(1, 1, 1, 0);
            out[static_cast<size_t>(y * width + x)] = Color32::From(c);
        }
    return out;
}

} // namespace ec
