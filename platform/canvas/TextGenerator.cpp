/*
 * Decodes the text into coloured code points, breaks those into lines by summed advances, then
 * walks each kept line again to place its glyphs. Measuring and placing apply kerning and advance
 * in the same order, so the widths used for alignment match what is drawn. Best fit repeats the
 * line breaking at trial sizes before the final one. Comparisons with the rectangle allow a slack
 * of 0.001, so rounding does not wrap or drop text that fits exactly.
 */
#include "TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ec {

namespace {
struct Char {
    char32_t c;
    Color color;
};

// Decodes UTF-8 (bad bytes become U+FFFD) and, for rich text, applies and removes colour tags.
std::vector<Char> Decode(std::string_view s, bool rich, Color base) {
    std::vector<Char> out;
    out.reserve(s.size());
    // The base colour stays at the bottom, so back() is always valid; a closing tag with no open
    // one is kept as text.
    std::vector<Color> stack{base};
    size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            if (s.compare(i, 7, "<color=") == 0) {
                size_t close = s.find('>', i);
                Color c;
                if (close != std::string_view::npos &&
                    Color::FromHex(std::string(s.substr(i + 7, close - i - 7)), c)) {
                    // The tag's alpha is scaled by the label's, so a faded label fades its tagged
                    // text too: 0.5 in a label at 0.5 gives 0.25.
                    stack.push_back({c.r, c.g, c.b, c.a * base.a});
                    i = close + 1;
                    continue;
                }
            } else if (s.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
                stack.pop_back();
                i += 8;
                continue;
            }
        }
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        int len = 1;
        // The lead byte gives the length and the high bits of the code point: E2 82 AC starts as
        // 2, becomes 0x82 after the second byte and 0x20AC after the third.
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        } else {
            len = 0;
        }
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back({0xFFFD, stack.back()});
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = ok && (cb & 0xC0) == 0x80;
            cp = (cp << 6) | (cb & 0x3F);
        }
        out.push_back({ok ? cp : 0xFFFD, stack.back()});
        // After a bad sequence only its first byte is skipped, so a valid character inside it is
        // still read.
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

struct Line {
    size_t begin = 0, end = 0; // chars, end exclusive
    float width = 0;           // without trailing spaces
    bool cut = false;          // broken inside a word
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

class Breaker {
public:
    Breaker(Font& f, const std::vector<Char>& cs, float sz) : font(f), chars(cs), size(sz) {}

    // Kerning against the previous glyph is added before the advance, and prev moves on to this
    // glyph. A tab is measured as a space.
    float Advance(size_t i, uint32_t& prev) {
        const Font::GlyphMetrics& g = font.Glyph(chars[i].c == '\t' ? U' ' : chars[i].c);
        float a = (g.advance + font.Kerning(prev, g.index)) * size;
        prev = g.index;
        return a;
    }
    // Width of chars [b, e) without trailing spaces.
    float Measure(size_t b, size_t e) {
        uint32_t prev = 0;
        float pen = 0, visible = 0;
        for (size_t i = b; i < e; ++i) {
            pen += Advance(i, prev);
            if (!IsSpace(chars[i].c))
                visible = pen;
        }
        return visible;
    }

    // Breaks greedily in one pass: pen is the width so far, visible the same up to the last
    // non-space. At least one line is always returned, and a final line break adds an empty one.
    // With advances of 10 and a width of 40, "ab cd" overflows at d, so the first line ends at the
    // space with width 20 and "cd" starts the next.
    std::vector<Line> Break(float maxWidth) {
        std::vector<Line> lines;
        size_t start = 0;
        size_t lastSpace = std::numeric_limits<size_t>::max();
        float pen = 0, visible = 0, widthAtSpace = 0;
        uint32_t prev = 0;
        const float limit = maxWidth + 1e-3f;
        for (size_t i = 0; i < chars.size(); ++i) {
            char32_t c = chars[i].c;
            if (c == '\n') {
                lines.push_back({start, i, visible, false});
                start = i + 1;
                pen = visible = 0;
                prev = 0;
                lastSpace = std::numeric_limits<size_t>::max();
                continue;
            }
            // Tried on a copy of prev, since a break before this character changes what it is
            // kerned against.
            uint32_t p = prev;
            float adv = Advance(i, p);
            // Spaces may hang past the edge, and i > start keeps at least one character on a line
            // however narrow the width.
            if (!IsSpace(c) && pen + adv > limit && i > start) {
                if (lastSpace != std::numeric_limits<size_t>::max()) {
                    lines.push_back({start, lastSpace, widthAtSpace, false});
                    start = lastSpace + 1;
                    lastSpace = std::numeric_limits<size_t>::max();
                    pen = 0;
                    prev = 0;
                    // The characters after the space move to the new line, so their width is
                    // summed again from its start.
                    for (size_t k = start; k < i; ++k)
                        pen += Advance(k, prev);
                    visible = Measure(start, i);
                    p = prev;
                    adv = Advance(i, p);
                }
                // With no space to break at, or when the moved part is still too wide, the word is
                // cut before this character: "abcde" with advances of 10 in a width of 30 gives
                // "abc" and "de".
                if (pen + adv > limit && i > start) {
                    lines.push_back({start, i, visible, true});
                    start = i;
                    pen = visible = 0;
                    p = 0;
                    adv = Advance(i, p);
                }
            }
            if (IsSpace(c)) {
                lastSpace = i;
                widthAtSpace = visible;
            }
            pen += adv;
            prev = p;
            if (!IsSpace(c))
                visible = pen;
        }
        lines.push_back({start, chars.size(), visible, false});
        return lines;
    }

private:
    Font& font;
    const std::vector<Char>& chars;
    float size;
};

// One step for each line after the first, plus one em: three lines at size 10, line height 1.2 and
// spacing 1 take 2 * 12 + 10 = 34.
float BlockHeight(const Font& font, float size, float spacing, int lines) {
    if (lines <= 0)
        return 0;
    return static_cast<float>(lines - 1) * font.LineHeight() * size * spacing + size;
}

bool Fits(Font& font, const std::vector<Char>& chars, const TextSettings& s, float size, const Rect& rect) {
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    auto lines = Breaker(font, chars, size).Break(wrap ? rect.width : std::numeric_limits<float>::infinity());
    // The width test catches what cut cannot: lines that overflow because wrapping is off, and a
    // single glyph wider than the rectangle.
    for (const auto& l : lines)
        if (l.cut || l.width > rect.width + 1e-3f)
            return false;
    return BlockHeight(font, size, s.lineSpacing, static_cast<int>(lines.size())) <= rect.height + 1e-3f;
}
} // namespace

TextLayout TextGenerator::Generate(Font& font, std::string_view text, const TextSettings& s,
                                   const Rect& rect) {
    TextLayout out;
    auto chars = Decode(text, s.richText, s.color);
    float size = s.fontSize;
    if (s.bestFit) {
        int lo = std::max(1, std::min(s.bestFitMinSize, s.bestFitMaxSize));
        int hi = std::max(lo, s.bestFitMaxSize);
        int best = lo;
        // Binary search, which takes any size below one that fits as fitting too. From 10 to 40 it
        // tries 25, then 33 or 17. When nothing fits, the smallest size stays and truncation may
        // still drop lines.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (Fits(font, chars, s, static_cast<float>(mid), rect)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    out.fontSize = size;
    if (size <= 0 || chars.empty())
        return out;

    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    Breaker breaker(font, chars, size);
    auto lines = breaker.Break(wrap ? rect.width : std::numeric_limits<float>::infinity());
    int keep = static_cast<int>(lines.size());
    // Drops lines from the end; even the first goes when the rectangle is lower than one em,
    // leaving no glyphs.
    if (s.verticalOverflow == VerticalWrapMode::Truncate)
        while (keep > 0 && BlockHeight(font, size, s.lineSpacing, keep) > rect.height + 1e-3f)
            --keep;
    out.lineCount = keep;
    if (keep == 0)
        return out;

    float lineStep = font.LineHeight() * size * s.lineSpacing;
    float blockH = BlockHeight(font, size, s.lineSpacing, keep);
    // Relies on the enum order, three columns to a row: MiddleRight is 5, giving row 1 and column
    // 2.
    int row = static_cast<int>(s.alignment) / 3, col = static_cast<int>(s.alignment) % 3;
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + rect.height * 0.5f + blockH * 0.5f
                           : rect.y + blockH;
    // The em box of a line holds the ascender and descender in proportion.
    float em = font.Ascender() - font.Descender();
    float ascent = em > 0 ? font.Ascender() / em * size : 0.8f * size;

    float maxWidth = 0;
    for (int li = 0; li < keep; ++li) {
        const Line& line = lines[static_cast<size_t>(li)];
        maxWidth = std::max(maxWidth, line.width);
        float x = col == 0   ? rect.x
                  : col == 1 ? rect.x + (rect.width - line.width) * 0.5f
                             : rect.x + rect.width - line.width;
        float baseline = top - ascent - static_cast<float>(li) * lineStep;
        uint32_t prev = 0;
        float pen = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::GlyphMetrics& g = font.Glyph(chars[i].c == '\t' ? U' ' : chars[i].c);
            pen += font.Kerning(prev, g.index) * size;
            if (!IsSpace(chars[i].c))
                out.glyphs.push_back({g.index, {x + pen, baseline}, chars[i].color});
            pen += g.advance * size;
            prev = g.index;
        }
    }
    out.size = {maxWidth, blockH};
    return out;
}

float TextGenerator::PreferredWidth(Font& font, std::string_view text, const TextSettings& s) {
    auto chars = Decode(text, s.richText, s.color);
    float w = 0;
    for (const auto& l : Breaker(font, chars, s.fontSize).Break(std::numeric_limits<float>::infinity()))
        w = std::max(w, l.width);
    return w;
}

float TextGenerator::PreferredHeight(Font& font, std::string_view text, const TextSettings& s, float width) {
    auto chars = Decode(text, s.richText, s.color);
    // Without this, empty text would count as one line, since Break returns one even for no
    // characters.
    if (chars.empty())
        return 0;
    auto lines = Breaker(font, chars, s.fontSize)
                     .Break(width > 0 && s.horizontalOverflow == HorizontalWrapMode::Wrap
                                ? width
                                : std::numeric_limits<float>::infinity());
    return BlockHeight(font, s.fontSize, s.lineSpacing, static_cast<int>(lines.size()));
}

} // namespace ec
