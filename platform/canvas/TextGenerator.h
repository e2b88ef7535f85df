#pragma once
// TextGenerator: lays a UTF-8 text out in a rectangle with a font: splits it into lines (at line breaks,
// and between words when wrapping at the rectangle's width; a word wider than the line is cut), drops the
// lines that do not fit the height when truncating, aligns the block, and gives each visible glyph its pen
// position on the baseline. Best fit picks the largest whole size in the allowed range at which the text
// fits without cutting words. Positions are in the rectangle's space (canvas units).

#include "Font.h"
#include "TextSettings.h"

#include <string_view>
#include <vector>

namespace ec {

struct TextGlyph {
    uint32_t index = 0; // glyph of the font
    Vector2 pen{0, 0};  // on the baseline
    Color color;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs; // visible glyphs only (no spaces, no line breaks)
    float fontSize = 0;            // the size used (best fit may change it)
    int lineCount = 0;             // lines kept
    Vector2 size{0, 0};            // extent of the kept lines
};

class TextGenerator {
public:
    static TextLayout Generate(Font& font, std::string_view text, const TextSettings& settings,
                               const Rect& rect);
    // The width of the text on one line (the longest line when it has line breaks) and the height of the
    // text wrapped at width (no wrapping when width <= 0), at the settings' font size.
    static float PreferredWidth(Font& font, std::string_view text, const TextSettings& settings);
    static float PreferredHeight(Font& font, std::string_view text, const TextSettings& settings,
                                 float width);
};

} // namespace ec
