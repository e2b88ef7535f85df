#pragma once
// Font: a TrueType face read with FreeType, for the canvas's text. Layout uses the unhinted outline
// metrics in ems (multiply by the font size), so a text lays out the same at every scale; glyph images are
// rasterised on demand at a pixel size. The default font is the file named by the environment variable
// EDGECART_FONT, else the one set with SetDefaultPath (the game reads assets/ui/fonts.json), else DejaVu
// Sans from the system's fonts. Font assets in scene data: {"file": "/path/to/font.ttf"}.

#include "Asset.h"
#include "UiAtlas.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace ec {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Font : public Asset {
public:
    static constexpr const char* kSystemDefault = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws FontError naming the file when it cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& file);
    // The default font, loaded when first asked for and again after SetDefaultPath; null (with an error in
    // the log) when no font file can be read.
    static std::shared_ptr<Font> Default();
    static void SetDefaultPath(std::string file);
    // The file Default() reads.
    static std::string DefaultPath();

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& File() const { return file; }
    // Vertical metrics in ems: ascender above the baseline (positive), descender below (negative), and the
    // distance between baselines.
    float Ascender() const { return ascender; }
    float Descender() const { return descender; }
    float LineHeight() const { return lineHeight; }

    struct GlyphMetrics {
        uint32_t index = 0; // 0: the font has no glyph for the character
        float advance = 0;  // ems
    };
    const GlyphMetrics& Glyph(char32_t c);
    // Kerning between two glyphs, in ems (usually negative).
    float Kerning(uint32_t left, uint32_t right) const;
    bool HasKerning() const { return hasKerning; }

    struct GlyphBitmap {
        int width = 0, height = 0; // pixels; zero for blank glyphs (space)
        int left = 0, top = 0;     // from the pen position on the baseline to the bitmap's left and top edge
        std::vector<uint8_t> coverage; // rows from the top, width bytes each
    };
    GlyphBitmap Render(uint32_t glyphIndex, int pixelSize);

    // A glyph's image in the shared atlas at a pixel size, rasterised the first time it is asked for.
    struct GlyphImage {
        std::optional<UiAtlas::Entry> entry; // none for blank glyphs
        int width = 0, height = 0, left = 0, top = 0;
    };
    const GlyphImage& Image(uint32_t glyphIndex, int pixelSize);
    // The raster size used for text wanted at this many pixels per em: exact for small sizes, then in
    // steps of about 12%, so animated scales do not fill the atlas with every size in between.
    static int RasterSize(float pixelsPerEm);

private:
    struct Face;
    explicit Font(std::string file);

    std::string file;
    std::unique_ptr<Face> face;
    float ascender = 0.8f, descender = -0.2f, lineHeight = 1.2f;
    bool hasKerning = false;
    std::unordered_map<char32_t, GlyphMetrics> glyphs;
    std::unordered_map<uint64_t, GlyphImage> images;
    uint64_t atlasGeneration = 0;
};

} // namespace ec
