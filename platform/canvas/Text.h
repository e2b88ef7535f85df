#pragma once
// Text: a label drawn with a font (the default font when none is set) from glyph images in the shared
// atlas, rasterised at the size the label is drawn at on screen, so it is sharp on every screen. The
// layout (TextGenerator) is kept until the text, a setting, the rectangle or the font changes.

#include "Font.h"
#include "Graphic.h"
#include "TextGenerator.h"

#include <memory>
#include <string>

namespace ec {

class Text : public Graphic {
    EC_COMPONENT(Text, Graphic)

    std::string text;
    std::shared_ptr<Font> font; // null: Font::Default()
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool supportRichText = true;

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    template <class V>
    void Reflect(V& v) {
        v.Field("text", text);
        v.Field("font", font);
        v.Field("fontSize", fontSize);
        v.Field("lineSpacing", lineSpacing);
        v.Field("alignment", alignment);
        v.Field("horizontalOverflow", horizontalOverflow);
        v.Field("verticalOverflow", verticalOverflow);
        v.Field("resizeTextForBestFit", resizeTextForBestFit);
        v.Field("resizeTextMinSize", resizeTextMinSize);
        v.Field("resizeTextMaxSize", resizeTextMaxSize);
        v.Field("supportRichText", supportRichText);
    }

    Font* ActiveFont() const;
    TextSettings Settings() const;
    // The layout in the current rectangle (best fit applied).
    const TextLayout& Layout();
    // The layout for a given rectangle.
    const TextLayout& LayoutIn(const Rect& rect);
    float PreferredWidth() const;
    float PreferredHeight();

    void PopulateMesh(CanvasMesh& mesh, const Rect& rect) override;

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        TextSettings settings;
        Rect rect;
        bool Same(const Key& o) const;
    };
    Key cachedKey;
    bool cached = false;
    TextLayout cachedLayout;
};

} // namespace ec
