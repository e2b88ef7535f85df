/*
 * Builds the quads and triangle fans that draw a sprite in a rectangle. PopulateMesh picks the
 * path by image type: Simple draws one quad, Sliced cuts the sprite at its borders into up to nine
 * quads, and Filled draws a cropped quad or a fan over part of the rectangle. They get textures,
 * texture coordinates and sizes from SourceOf, which hides whether a sprite has a ready texture or
 * is a shape rasterised for the screen density. For the simple and filled types DrawnRect can
 * first fit the rectangle to the sprite's aspect.
 */
#include "Image.h"

#include "CanvasMesh.h"
#include "GameObject.h"
#include "RectTransform.h"
#include "ShapeSprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ec {

namespace {
// Canvas units per sprite pixel at the reference density of 100 pixels per unit.
constexpr float kReferencePixelsPerUnit = 100;

struct Source {
    std::shared_ptr<Texture> texture; // null: white
    Rect uv{0, 0, 1, 1};
    Vector2 size{0, 0};         // sprite pixels
    Vector4 border{0, 0, 0, 0}; // sprite pixels
};

// Size and border stay in the sprite's own pixels even when a shape is rasterised more densely, so
// border / size remains the right fraction of the texture. A null sprite gives no texture and size
// 0.
Source SourceOf(Sprite* s, float screenPixelsPerSpritePixel) {
    Source src;
    if (!s)
        return src;
    if (auto* shape = dynamic_cast<ShapeSprite*>(s)) {
        const ShapeSprite::Raster& r = shape->RasterFor(screenPixelsPerSpritePixel);
        src.texture = r.texture;
        src.uv = r.uv;
        src.size = shape->Shape().size;
    } else {
        src.texture = s->GetTexture();
        src.uv = src.texture ? s->UvRect() : Rect{0, 0, 1, 1};
        src.size = {s->rect.width, s->rect.height};
    }
    src.border = s->border;
    return src;
}

Vector2 UvAt(const Rect& r, const Rect& uv, Vector2 p) {
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

std::array<Vector2, 4> Corners(const Rect& r) {
    return {Vector2(r.x, r.y), Vector2(r.x, r.y + r.height), Vector2(r.x + r.width, r.y + r.height),
            Vector2(r.x + r.width, r.y)};
}

// Where a ray from c (inside or on the edge of r) leaves r.
Vector2 Exit(const Rect& r, Vector2 c, float degrees) {
    // The nearest edge in the direction d ends the ray. Components near zero are skipped: from a
    // left edge at 90 degrees the cosine comes out around -4e-8, and counting that as leftward
    // would give t = 0 and stop the ray at c.
    Vector2 d(std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad));
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f)
        t = std::min(t, (r.x + r.width - c.x) / d.x);
    else if (d.x < -1e-6f)
        t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (r.y + r.height - c.y) / d.y);
    else if (d.y < -1e-6f)
        t = std::min(t, (r.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}
} // namespace

Rect Image::DrawnRect(const Rect& rect) const {
    Sprite* s = ActiveSprite();
    if (!preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || rect.width <= 0 ||
        rect.height <= 0)
        return rect;
    float spriteAspect = s->rect.width / s->rect.height;
    float rectAspect = rect.width / rect.height;
    Vector2 pivot(0.5f);
    if (auto* rt = GetRectTransform())
        pivot = rt->Pivot();
    // A square sprite in a 200 by 100 rectangle gets width 100; with pivot 0.5 it moves right by
    // 50, with pivot 0 it stays at the left.
    Rect r = rect;
    if (rectAspect > spriteAspect) {
        float w = rect.height * spriteAspect;
        r.x += (rect.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = rect.width / spriteAspect;
        r.y += (rect.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::SetNativeSize() {
    Sprite* s = ActiveSprite();
    RectTransform* rt = GetRectTransform();
    if (!s || !rt)
        return;
    float k = kReferencePixelsPerUnit / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : kReferencePixelsPerUnit);
    // Joining the anchors first makes the size independent of the parent. A 64-pixel sprite at 200
    // pixels per unit has k = 0.5 and becomes 32 units wide.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(Vector2(s->rect.width, s->rect.height) * k);
}

void Image::PopulateMesh(CanvasMesh& mesh, const Rect& rect) {
    if (rect.width == 0 || rect.height == 0)
        return;
    switch (type) {
    case Type::Simple:
        Simple(mesh, DrawnRect(rect));
        break;
    case Type::Sliced:
    case Type::Tiled:
        Sliced(mesh, rect);
        break;
    case Type::Filled:
        Filled(mesh, DrawnRect(rect));
        break;
    }
}

void Image::Simple(CanvasMesh& mesh, const Rect& r) {
    Sprite* s = ActiveSprite();
    // Screen pixels per sprite pixel along the more stretched axis, so a shape is rasterised
    // finely enough for both: 32 pixels over 64 units at 1.5 pixels per unit ask for 3.
    float wanted = 1;
    if (s && s->rect.width > 0 && s->rect.height > 0)
        wanted = std::max(r.width / s->rect.width, r.height / s->rect.height) * mesh.PixelsPerUnit();
    // A linear gradient (or a flat fill) needs no texture: vertex colours draw it, and the pixels skip the
    // texture fetch.
    if (auto* shape = dynamic_cast<ShapeSprite*>(s))
        if (std::optional<std::array<Color, 4>> fill = shape->Shape().LinearFill()) {
            const Color tint = DrawColor();
            auto times = [&](const Color& c) {
                return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
            };
            // Corner order of the quad: bottom-left, top-left, top-right, bottom-right.
            const std::array<Color, 4>& f = *fill;
            // LinearFill lists its corners bottom-left, bottom-right, top-right, top-left, so
            // entries 1 and 3 change places.
            mesh.AddQuad(nullptr, Corners(r), {0, 0, 1, 1},
                         {times(f[0]), times(f[3]), times(f[2]), times(f[1])});
            return;
        }
    Source src = SourceOf(s, wanted);
    mesh.AddQuad(src.texture, Corners(r), src.uv, DrawColor());
}

void Image::Sliced(CanvasMesh& mesh, const Rect& r) {
    Sprite* s = ActiveSprite();
    if (!s || s->border == Vector4(0)) {
        Simple(mesh, r);
        return;
    }
    float unitsPerPixel = kReferencePixelsPerUnit /
                          (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : kReferencePixelsPerUnit) /
                          (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
    // Corners keep their own scale however far the rectangle stretches, so the raster density
    // follows unitsPerPixel and not the rectangle.
    Source src = SourceOf(s, mesh.PixelsPerUnit() * unitsPerPixel);
    if (src.size.x <= 0 || src.size.y <= 0)
        return;
    Vector4 b = src.border * unitsPerPixel; // left, bottom, right, top in canvas units
    // Borders that do not fit shrink together, as the rectangle gets smaller than the corners.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    float us[4] = {src.uv.x, src.uv.x + src.uv.width * src.border.x / src.size.x,
                   src.uv.x + src.uv.width * (1 - src.border.z / src.size.x), src.uv.x + src.uv.width};
    float vs[4] = {src.uv.y, src.uv.y + src.uv.height * src.border.y / src.size.y,
                   src.uv.y + src.uv.height * (1 - src.border.w / src.size.y), src.uv.y + src.uv.height};
    Color c = DrawColor();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter)
                continue;
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0)
                continue;
            Rect q{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
            Rect uv{us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]};
            mesh.AddQuad(src.texture, Corners(q), uv, c);
        }
}

void Image::Filled(CanvasMesh& mesh, const Rect& r) {
    float f = Mathf::Clamp01(fillAmount);
    if (f <= 0)
        return;
    Sprite* s = ActiveSprite();
    float wanted = 1;
    if (s && s->rect.width > 0 && s->rect.height > 0)
        wanted = std::max(r.width / s->rect.width, r.height / s->rect.height) * mesh.PixelsPerUnit();
    Source src = SourceOf(s, wanted);
    Color c = DrawColor();
    int origin = std::clamp(fillOrigin, 0, 3);

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // The texture coordinates are cropped with the quad, so the sprite is uncovered rather
        // than squeezed. At 0.25 of a width of 200 the quad is 50 wide, starting at r.x or, for
        // origin 1, at r.x + 150.
        Rect q = r;
        if (fillMethod == FillMethod::Horizontal) {
            q.width = r.width * f;
            if (origin == 1)
                q.x = r.x + r.width - q.width;
        } else {
            q.height = r.height * f;
            if (origin == 1)
                q.y = r.y + r.height - q.height;
        }
        Vector2 a = UvAt(r, src.uv, q.Min()), b = UvAt(r, src.uv, q.Max());
        mesh.AddQuad(src.texture, Corners(q), {a.x, a.y, b.x - a.x, b.y - a.y}, c);
        return;
    }
    if (f >= 1) {
        mesh.AddQuad(src.texture, Corners(r), src.uv, c);
        return;
    }

    // Radial fills: a fan from the centre over the part of the rectangle inside the swept angle.
    Vector2 center;
    // Angles run counter-clockwise from the x axis. For quarters and halves each origin has a
    // range that points into the rectangle, such as 0 to 90 for the bottom-left corner; a
    // clockwise fill starts at its upper end and goes down.
    float span = 0, start = 0;
    static constexpr float kSpanStart[4] = {0, -90, 180, 90}; // lowest angle of the swept half or quarter
    if (fillMethod == FillMethod::Radial90) {
        auto corners = Corners(r);
        static constexpr int kCorner[4] = {0, 1, 2, 3};
        center = corners[static_cast<size_t>(kCorner[origin])];
        span = 90;
        start = fillClockwise ? kSpanStart[origin] + 90 : kSpanStart[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        Vector2 mids[4] = {{r.x + r.width * 0.5f, r.y},
                           {r.x, r.y + r.height * 0.5f},
                           {r.x + r.width * 0.5f, r.y + r.height},
                           {r.x + r.width, r.y + r.height * 0.5f}};
        center = mids[origin];
        span = 180;
        start = fillClockwise ? kSpanStart[origin] + 180 : kSpanStart[origin];
    } else {
        static constexpr float kFrom[4] = {270, 180, 90, 0};
        center = r.Center();
        span = 360;
        start = kFrom[origin];
    }
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = span * f;
    // Each rim point carries its angle from start along the sweep. Centred on a square, from 90
    // degrees clockwise at 0.25, sweep is 90: the top-right corner has t = 45 and is kept, the
    // top-left has 315 and is not. Without the corner the edge would cut straight across from top
    // to right.
    std::vector<std::pair<float, Vector2>> rim{{0.0f, Exit(r, center, start)}};
    for (Vector2 k : Corners(r)) {
        Vector2 d = k - center;
        if (glm::length(d) < 1e-4f)
            continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float t = Mathf::Repeat(dir * (a - start), 360.0f);
        // Corners at either end are left out because Exit already supplies those points.
        if (t > 1e-3f && t < sweep - 1e-3f)
            rim.push_back({t, k});
    }
    rim.push_back({sweep, Exit(r, center, start + dir * sweep)});
    std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<CanvasVertex> verts{{center, UvAt(r, src.uv, center), c}};
    for (const auto& [t, p] : rim)
        verts.push_back({p, UvAt(r, src.uv, p), c});
    std::vector<uint32_t> idx;
    // Vertex 0 is the centre; four vertices give the triangles 0, 1, 2 and 0, 2, 3.
    for (uint32_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    mesh.AddTriangles(src.texture, verts, idx);
}

} // namespace ec
