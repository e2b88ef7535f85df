/*
 * Opens a font file with FreeType, keeps its metrics in ems, and turns glyphs into images in the
 * shared atlas. Callers get a font from Default or Load, map characters to glyph indices with
 * Glyph, then ask for pictures by index: Image looks in its own cache and on a miss goes through
 * Render and the atlas. Metric reads are unscaled, so they do not depend on the pixel size Render
 * last set on the same face.
 */
#include "Font.h"

#include "Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ec {

namespace {
// One library instance serves every font and is created on first use. If creation throws, the
// static stays uninitialised and the next call tries again.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            throw FontError("FreeType could not be initialised");
        return l;
    }();
    return lib;
}

std::string& DefaultPathSetting() {
    static std::string path;
    return path;
}

// The setting Default() last looked at.
std::string& SettingSeen() {
    static std::string seen;
    return seen;
}
} // namespace

struct Font::Face {
    FT_Face face = nullptr;
    int sizeSet = 0;
    // Also closes the face when the Font constructor throws after opening it, because the member
    // is already built by then.
    ~Face() {
        if (face)
            FT_Done_Face(face);
    }
};

Font::Font(std::string f) : file(std::move(f)), face(std::make_unique<Face>()) {
    if (FT_New_Face(Library(), file.c_str(), 0, &face->face) != 0 || !face->face)
        throw FontError("cannot read the font file '" + file + "'");
    FT_Face f2 = face->face;
    if (!FT_IS_SCALABLE(f2))
        throw FontError("the font file '" + file + "' has no scalable outlines");
    float em = static_cast<float>(f2->units_per_EM);
    ascender = static_cast<float>(f2->ascender) / em;
    descender = static_cast<float>(f2->descender) / em;
    lineHeight = static_cast<float>(f2->height) / em;
    hasKerning = FT_HAS_KERNING(f2);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& file) {
    return std::shared_ptr<Font>(new Font(file));
}

void Font::SetDefaultPath(std::string file) {
    DefaultPathSetting() = std::move(file);
}

std::string Font::DefaultPath() {
    if (const char* env = std::getenv("EDGECART_FONT"); env && *env)
        return env;
    if (!DefaultPathSetting().empty())
        return DefaultPathSetting();
    return kSystemDefault;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static std::string loadedFrom;
    static bool tried = false;
    // Asked for by every label in every frame: the path is looked at again only after a new setting.
    if (tried && DefaultPathSetting() == SettingSeen())
        return font;
    // Recorded before loading, so a file that fails is logged once and not tried again each frame
    // until the setting changes.
    SettingSeen() = DefaultPathSetting();
    std::string path = DefaultPath();
    // A new setting can still lead to the same path, for instance while EDGECART_FONT is set; the
    // loaded font is then kept.
    if (tried && font && loadedFrom == path)
        return font;
    tried = true;
    try {
        font = Load(path);
        loadedFrom = path;
    } catch (const FontError& e) {
        font = nullptr;
        Log::Errorf("Text: {}; set EDGECART_FONT to a TrueType file (or install fonts-dejavu-core)",
                    e.what());
    }
    return font;
}

// Each character is loaded once; later calls return the cached entry, whose reference stays valid
// as the map grows. A failed load is cached too, with advance 0.
const Font::GlyphMetrics& Font::Glyph(char32_t c) {
    auto it = glyphs.find(c);
    if (it != glyphs.end())
        return it->second;
    GlyphMetrics m;
    FT_Face f = face->face;
    m.index = FT_Get_Char_Index(f, static_cast<FT_ULong>(c));
    if (FT_Load_Glyph(f, m.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        m.advance = static_cast<float>(f->glyph->advance.x) / static_cast<float>(f->units_per_EM);
    return glyphs.emplace(c, m).first->second;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!hasKerning || left == 0 || right == 0)
        return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face->face, left, right, FT_KERNING_UNSCALED, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / static_cast<float>(face->face->units_per_EM);
}

Font::GlyphBitmap Font::Render(uint32_t glyphIndex, int pixelSize) {
    GlyphBitmap out;
    FT_Face f = face->face;
    if (pixelSize < 1)
        pixelSize = 1;
    if (face->sizeSet != pixelSize) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return out;
        face->sizeSet = pixelSize;
    }
    // Light hinting snaps only vertically, so glyph images keep the unhinted advances the layout uses.
    if (FT_Load_Glyph(f, glyphIndex, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    const FT_Bitmap& bm = f->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows are pitch bytes apart, which may be more than width, so each is copied on its own
        // to pack them.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y * out.width + x)] = row[x];
    }
    return out;
}

// Sizes up to 24 round up to whole pixels, with a floor of 4; the 0.01 keeps 18.005 at 18. Above
// that, 40 gives 4.42 steps, rounded up to 5, and 24 * 2^(5/6) is 43. The result never exceeds
// 256, and zero, negative or NaN input gives 1.
int Font::RasterSize(float pixelsPerEm) {
    if (!(pixelsPerEm > 0))
        return 1;
    int px = static_cast<int>(std::ceil(pixelsPerEm - 0.01f));
    if (px <= 24)
        return std::max(px, 4);
    // Round up to a step of 2^(1/6) so that a text shrinks slightly rather than blurs.
    float steps = std::ceil(std::log2(pixelsPerEm / 24.0f) * 6.0f - 1e-3f);
    return std::min(static_cast<int>(std::lround(24.0f * std::exp2(steps / 6.0f))), 256);
}

const Font::GlyphImage& Font::Image(uint32_t glyphIndex, int pixelSize) {
    UiAtlas& atlas = UiAtlas::Shared();
    // A changed generation means the stored atlas entries are out of date, so the images are
    // dropped and rasterised again on demand. References returned earlier end here.
    if (atlasGeneration != atlas.Generation()) {
        images.clear();
        atlasGeneration = atlas.Generation();
    }
    // Glyph index above, size in the low 16 bits: glyph 5 at 20 pixels is 5 * 65536 + 20 = 327700.
    uint64_t key = (static_cast<uint64_t>(glyphIndex) << 16) | static_cast<uint64_t>(pixelSize & 0xFFFF);
    auto it = images.find(key);
    if (it != images.end())
        return it->second;
    GlyphBitmap bm = Render(glyphIndex, pixelSize);
    GlyphImage img;
    img.width = bm.width;
    img.height = bm.height;
    img.left = bm.left;
    img.top = bm.top;
    if (bm.width > 0 && bm.height > 0) {
        // White with coverage as alpha, rows flipped to the atlas's bottom-up order.
        std::vector<Color32> px(static_cast<size_t>(bm.width) * static_cast<size_t>(bm.height));
        for (int y = 0; y < bm.height; ++y)
            for (int x = 0; x < bm.width; ++x)
                px[static_cast<size_t>((bm.height - 1 - y) * bm.width + x)] =
                    Color32(255, 255, 255, bm.coverage[static_cast<size_t>(y * bm.width + x)]);
        img.entry = atlas.Add(bm.width, bm.height, px);
    }
    return images.emplace(key, std::move(img)).first->second;
}

} // namespace ec
