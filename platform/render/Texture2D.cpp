/*
 * Keeps a texture's pixels in one of two arrays, 8-bit or float, chosen by the format, and tracks
 * what the GPU copy still lacks. Writes pass through Normalise, so channels the format does not
 * have hold fixed values, and they grow the changed block; Apply then moves the content version
 * on. When Apply also gives up readability, the arrays survive until ReleaseCpuPixelsAfterUpload,
 * and later blocks queue up as staged copies. Reinitialize, which LoadImage also goes through,
 * allocates afresh and makes the texture readable again.
 */
#include "Texture2D.h"

#include "PixelReadback.h"
#include "PngCodec.h"
#include "RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <string>

namespace ec {

namespace {
constexpr int kMaxSize = 16384;

// Maps any coordinate into 0..size-1. The remainder of a negative number is negative in C++, hence
// the added size: with size 4, -1 repeats to 3.
int Wrap(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp)
        return std::clamp(v, 0, size - 1);
    int m = v % size;
    if (m < 0)
        m += size;
    // The quotient is rounded down to number the tile, and odd tiles run backwards. With size 4, 5
    // lies in tile 1 and gives 2; -1 lies in tile -1 and gives 0.
    if (mode == TextureWrapMode::Mirror && ((v >= 0 ? v / size : (v + 1) / size - 1) & 1))
        m = size - 1 - m;
    return m;
}
} // namespace

Texture2D::Texture2D(int w, int h, TextureFormat f, bool mips) : format(f), mipChain(mips) {
    if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize)
        throw TextureError(
            fmt::format("Texture2D: {}x{} is not a valid texture size (1 to {})", w, h, kMaxSize));
    width = w;
    height = h;
    Allocate();
}

// Fills only the array that suits the current format and leaves the other empty, so width, height
// and format must be set before the call. Staged blocks are dropped because they were meant for
// the old pixels.
void Texture2D::Allocate() {
    bytes.clear();
    floats.clear();
    size_t n = static_cast<size_t>(width) * height;
    if (IsFloat())
        floats.assign(n, Color(0, 0, 0, format == TextureFormat::RFloat ? 1.0f : 0.0f));
    else
        bytes.assign(n, Color32(0, 0, 0, format == TextureFormat::RGB24 ? 255 : 0));
    if (format == TextureFormat::Alpha8)
        std::fill(bytes.begin(), bytes.end(), Color32(255, 255, 255, 0));
    released = false;
    readable = true;
    staged.clear();
    MarkAllChanged();
}

// Grows the changed block to the smallest rectangle that holds both the old one and the new one;
// untouched pixels between them are included.
void Texture2D::MarkChanged(int x, int y, int bw, int bh) {
    if (bw <= 0 || bh <= 0)
        return;
    if (changed.Empty()) {
        changed = {x, y, bw, bh};
        return;
    }
    // The far edges are taken before x and y move, as they depend on the old origin. Blocks {2, 2,
    // 1, 1} and {5, 3, 1, 1} join to {2, 2, 4, 2}.
    int x1 = std::max(changed.x + changed.width, x + bw), y1 = std::max(changed.y + changed.height, y + bh);
    changed.x = std::min(changed.x, x);
    changed.y = std::min(changed.y, y);
    changed.width = x1 - changed.x;
    changed.height = y1 - changed.y;
}

// Refuses from the moment Apply gives up readability, even while the pixels are still held for the
// upload.
void Texture2D::CheckReadable(const char* op) const {
    if (!readable || released)
        throw TextureError(
            fmt::format("Texture2D '{}': {} needs a readable texture (its pixels were released by "
                        "Apply(..., makeNoLongerReadable = true))",
                        name, op));
}

Color Texture2D::Normalise(const Color& c) const {
    switch (format) {
    case TextureFormat::RGB24:
        return {c.r, c.g, c.b, 1.0f};
    case TextureFormat::Alpha8:
        return {1.0f, 1.0f, 1.0f, c.a};
    case TextureFormat::RFloat:
        return {c.r, 0.0f, 0.0f, 1.0f};
    default:
        return c;
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    CheckReadable("GetPixel");
    size_t i = Index(Wrap(x, width, wrapMode), Wrap(y, height, wrapMode));
    return IsFloat() ? floats[i] : bytes[i].ToColor();
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    CheckReadable("GetPixelBilinear");
    // Texel centres lie at half positions, hence the 0.5. At width 4, u = 0.5 gives fx = 1.5, an
    // even mix of texels 1 and 2.
    float fx = u * width - 0.5f, fy = v * height - 0.5f;
    // floor, not a plain cast: u = 0 gives fx = -0.5, which must become x0 = -1 with tx = 0.5, and
    // Wrap then picks the neighbour for -1.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        size_t i = Index(Wrap(x, width, wrapMode), Wrap(y, height, wrapMode));
        return IsFloat() ? floats[i] : bytes[i].ToColor();
    };
    Color a = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
    Color b = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    CheckReadable("SetPixel");
    // Unlike GetPixel, a write does not follow the wrap mode.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    size_t i = Index(x, y);
    Color n = Normalise(c);
    if (IsFloat())
        floats[i] = n;
    else
        bytes[i] = Color32::From(n);
    MarkChanged(x, y, 1, 1);
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width, height);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
    CheckReadable("GetPixels");
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > width || y + bh > height)
        throw TextureError(
            fmt::format("Texture2D '{}': GetPixels block ({}, {}, {}x{}) leaves the {}x{} texture", name, x,
                        y, bw, bh, width, height));
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(bw) * bh);
    for (int yy = y; yy < y + bh; ++yy)
        for (int xx = x; xx < x + bw; ++xx) {
            size_t i = Index(xx, yy);
            out.push_back(IsFloat() ? floats[i] : bytes[i].ToColor());
        }
    return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    SetPixels(0, 0, width, height, colors);
}

void Texture2D::SetPixels(int x, int y, int bw, int bh, std::span<const Color> colors) {
    // An 8-bit texture takes blocks also when it is not readable (staged once its pixels are released).
    if (IsFloat())
        CheckReadable("SetPixels");
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > width || y + bh > height)
        throw TextureError(
            fmt::format("Texture2D '{}': SetPixels block ({}, {}, {}x{}) leaves the {}x{} texture", name, x,
                        y, bw, bh, width, height));
    if (colors.size() != static_cast<size_t>(bw) * bh)
        throw TextureError(fmt::format("Texture2D '{}': SetPixels got {} colours for a {}x{} block", name,
                                       colors.size(), bw, bh));
    // The byte array is empty by now, so the block carries its own converted pixels until the
    // backend takes it. Apply is still needed to move the version on.
    if (released) {
        StagedBlock& b = staged.emplace_back();
        b.block = {x, y, bw, bh};
        b.pixels.reserve(colors.size());
        for (const Color& c : colors)
            b.pixels.push_back(Color32::From(Normalise(c)));
        return;
    }
    MarkChanged(x, y, bw, bh);
    size_t k = 0;
    for (int yy = y; yy < y + bh; ++yy)
        for (int xx = x; xx < x + bw; ++xx) {
            size_t i = Index(xx, yy);
            Color n = Normalise(colors[k++]);
            if (IsFloat())
                floats[i] = n;
            else
                bytes[i] = Color32::From(n);
        }
}

std::vector<Color32> Texture2D::GetPixels32() const {
    CheckReadable("GetPixels32");
    // The 8-bit array is returned as a copy, so changing the result does not alter the texture.
    if (!IsFloat())
        return bytes;
    std::vector<Color32> out;
    out.reserve(floats.size());
    for (const Color& c : floats)
        out.push_back(Color32::From(c));
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    CheckReadable("SetPixels32");
    if (colors.size() != static_cast<size_t>(width) * height)
        throw TextureError(fmt::format("Texture2D '{}': SetPixels32 got {} colours for a {}x{} texture", name,
                                       colors.size(), width, height));
    MarkAllChanged();
    for (size_t i = 0; i < colors.size(); ++i) {
        Color n = Normalise(colors[i].ToColor());
        // RGBA32 has no fixed channels, so its bytes are stored as given, without the conversion
        // back from float.
        if (IsFloat())
            floats[i] = n;
        else if (format == TextureFormat::RGBA32)
            bytes[i] = colors[i];
        else
            bytes[i] = Color32::From(n);
    }
}

void Texture2D::Fill(const Color& c) {
    CheckReadable("Fill");
    MarkAllChanged();
    Color n = Normalise(c);
    if (IsFloat())
        std::fill(floats.begin(), floats.end(), n);
    else
        std::fill(bytes.begin(), bytes.end(), Color32::From(n));
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    // A non-readable float texture takes no more writes and has nothing new to send. An 8-bit one
    // may still have blocks to announce, so it passes.
    if (IsFloat())
        CheckReadable("Apply");
    Touch();
    if (makeNoLongerReadable) {
        // Only the flag changes here; the pixels must stay until the backend has read them.
        readable = false;
        releaseAfterUpload = true;
    }
}

// Must run after the backend has read the pixels; it does nothing unless Apply asked for the
// release.
void Texture2D::ReleaseCpuPixelsAfterUpload() {
    if (!releaseAfterUpload)
        return;
    releaseAfterUpload = false;
    released = true;
    // Swapping with a temporary frees the memory, whereas clear() would keep the capacity.
    std::vector<Color32>().swap(bytes);
    std::vector<Color>().swap(floats);
}

bool Texture2D::Reinitialize(int w, int h, std::optional<TextureFormat> f, std::optional<bool> mips) {
    // Checked before anything is changed, so a refused size leaves the texture as it was.
    if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize)
        return false;
    width = w;
    height = h;
    if (f)
        format = *f;
    if (mips)
        mipChain = *mips;
    Allocate();
    Touch();
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
    CheckReadable("ReadPixels");
    int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
    int sw = static_cast<int>(std::lround(source.width)), sh = static_cast<int>(std::lround(source.height));
    if (sw <= 0 || sh <= 0)
        return;
    std::vector<Color32> pixels;
    PixelReadback* reader = PixelReadback::Current();
    std::shared_ptr<RenderTexture> active = RenderTexture::Active();
    // With no reader, or when the read fails, the block counts as transparent black and is still
    // written, so the target area does not keep its old pixels.
    if (!reader || !reader->ReadPixels(active.get(), sx, sy, sw, sh, pixels))
        pixels.assign(static_cast<size_t>(sw) * sh, Color32(0, 0, 0, 0));
    // The whole texture is marked, even if the block covers a small part of it.
    MarkAllChanged();
    for (int y = 0; y < sh; ++y) {
        int ty = destY + y;
        if (ty < 0 || ty >= height)
            continue;
        for (int x = 0; x < sw; ++x) {
            int tx = destX + x;
            if (tx < 0 || tx >= width)
                continue;
            Color n = Normalise(pixels[static_cast<size_t>(y) * sw + x].ToColor());
            if (IsFloat())
                floats[Index(tx, ty)] = n;
            else
                bytes[Index(tx, ty)] = Color32::From(n);
        }
    }
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    CheckReadable("EncodeToPNG");
    // Alpha8 takes four channels, written as white with its alpha.
    int channels = format == TextureFormat::RGB24 ? 3 : (format == TextureFormat::RFloat ? 1 : 4);
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(width) * height * channels);
    // PNG rows run from the top.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            Color32 c = IsFloat() ? Color32::From(floats[Index(x, y)]) : bytes[Index(x, y)];
            if (channels == 1) {
                raw.push_back(c.r);
                continue;
            }
            raw.push_back(c.r);
            raw.push_back(c.g);
            raw.push_back(c.b);
            if (channels == 4)
                raw.push_back(c.a);
        }
    return EncodePng(width, height, channels, raw);
}

bool Texture2D::LoadImage(std::span<const uint8_t> data) {
    DecodedImage img;
    if (!DecodeImage(data, img))
        return false;
    // The loop below writes the 8-bit array, which a float format leaves empty, so float textures
    // become RGBA32. This call also marks all pixels changed and moves the version on, so no Apply
    // follows.
    if (!Reinitialize(img.width, img.height, IsFloat() ? TextureFormat::RGBA32 : format))
        return false;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Decoded rows run from the top while row 0 here is the bottom: in a 10x4 image, pixel
            // (2, 0) starts at byte (3 * 10 + 2) * 4 = 128.
            const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
            bytes[Index(x, y)] = Color32::From(Normalise(Color32(p[0], p[1], p[2], p[3]).ToColor()));
        }
    return true;
}

// Each name is built once and then shared, so writing to the result changes it for every user. An
// unknown name gives null.
std::shared_ptr<Texture2D> Texture2D::Builtin(std::string_view which) {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    if (auto it = cache.find(which); it != cache.end())
        return it->second;
    std::shared_ptr<Texture2D> t;
    auto solid = [&](Color c) {
        t = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
        t->Fill(c);
    };
    if (which == "white")
        solid(Color::White());
    else if (which == "black")
        solid(Color::Black());
    else if (which == "gray" || which == "grey")
        solid({0.5f, 0.5f, 0.5f, 1});
    else if (which == "clear")
        solid(Color::Clear());
    else if (which == "normal")
        solid({0.5f, 0.5f, 1, 1});
    else if (which == "particle") {
        // A soft round dot: full in the middle, fading to nothing at the rim.
        constexpr int n = 64;
        t = std::make_shared<Texture2D>(n, n, TextureFormat::RGBA32, true);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1: x = 0 gives about -0.984 and x = 63 about
                // 0.984, which keeps the dot symmetrical.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = Mathf::Clamp01(1.0f - r);
                // A smooth curve in place of a linear fade: a = 0.25 gives about 0.156 and 0.5
                // stays 0.5. Corners have r above 1 and are clamped to 0.
                t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
    } else
        return nullptr;
    t->name = std::string(which);
    t->Apply(false);
    cache.emplace(std::string(which), t);
    return t;
}

} // namespace ec
