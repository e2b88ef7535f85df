/*
 * Turns a label's fields into textured quads: the fields are gathered into settings, the settings
 * are laid out as glyph positions, and the positions are joined with glyph images. The layout is
 * cached under a key of its inputs, so redrawing an unchanged label skips the generator. The
 * preferred sizes bypass that cache and ignore best fit.
 */
#include "Text.h"

#include "CanvasMesh.h"
#include "RectTransform.h"

#include <cmath>

namespace ec {

// A setting added to TextSettings must be compared here too, or changing it leaves the old layout
// in use. Fonts compare by address.
bool Text::Key::Same(const Key& o) const {
    const TextSettings& a = settings;
    const TextSettings& b = o.settings;
    return font == o.font && rect == o.rect && a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing &&
           a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.bestFit == b.bestFit &&
           a.bestFitMinSize == b.bestFitMinSize && a.bestFitMaxSize == b.bestFitMaxSize &&
           a.richText == b.richText && a.color == b.color && text == o.text;
}

Font* Text::ActiveFont() const {
    return font ? font.get() : Font::Default().get();
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = resizeTextForBestFit;
    s.bestFitMinSize = resizeTextMinSize;
    s.bestFitMaxSize = resizeTextMaxSize;
    s.richText = supportRichText;
    // Glyphs store their colour, so a colour change also needs a new layout.
    s.color = DrawColor();
    return s;
}

// The reference is to the single cached layout, which the next call with other inputs overwrites.
const TextLayout& Text::LayoutIn(const Rect& rect) {
    Font* f = ActiveFont();
    Key key{text, f, Settings(), rect};
    if (cached && key.Same(cachedKey))
        return cachedLayout;
    cachedLayout = f ? TextGenerator::Generate(*f, text, key.settings, rect) : TextLayout{};
    cachedKey = std::move(key);
    cached = true;
    return cachedLayout;
}

const TextLayout& Text::Layout() {
    RectTransform* rt = GetRectTransform();
    return LayoutIn(rt ? rt->GetRect() : Rect{});
}

float Text::PreferredWidth() const {
    Font* f = ActiveFont();
    return f ? TextGenerator::PreferredWidth(*f, text, Settings()) : 0.0f;
}

float Text::PreferredHeight() {
    Font* f = ActiveFont();
    RectTransform* rt = GetRectTransform();
    return f ? TextGenerator::PreferredHeight(*f, text, Settings(), rt ? rt->GetRect().width : 0.0f) : 0.0f;
}

void Text::PopulateMesh(CanvasMesh& mesh, const Rect& rect) {
    Font* f = ActiveFont();
    if (!f || text.empty())
        return;
    const TextLayout& layout = LayoutIn(rect);
    if (layout.glyphs.empty())
        return;
    int raster = Font::RasterSize(layout.fontSize * mesh.PixelsPerUnit());
    // At size 14 with a raster size of 28, k is 0.5, so an image 10 pixels wide spans 5 units.
    float k = layout.fontSize / static_cast<float>(raster); // units per raster pixel
    for (const TextGlyph& g : layout.glyphs) {
        const Font::GlyphImage& img = f->Image(g.index, raster);
        if (!img.entry)
            continue;
        // left and top lead from the pen to the image's top-left corner, with y upward.
        float x0 = g.pen.x + static_cast<float>(img.left) * k;
        float y1 = g.pen.y + static_cast<float>(img.top) * k;
        float x1 = x0 + static_cast<float>(img.width) * k;
        float y0 = y1 - static_cast<float>(img.height) * k;
        mesh.AddPixelQuad(img.entry->page,
                          {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)}, img.entry->uv,
                          g.color);
    }
}

} // namespace ec
