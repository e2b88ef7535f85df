#pragma once
// Texture2D: a texture whose pixels live on the CPU (row 0 is the bottom row, x grows to the right), read
// and written with Get/SetPixel(s) and sent to the GPU by Apply(). Formats: 8 bits per channel (RGBA32,
// RGB24 whose alpha always reads 1, Alpha8 whose colour always reads white) and 32-bit floats (RFloat,
// RGBAFloat). A texture made non-readable by Apply(..., true) drops its CPU pixels once the GPU has them;
// reading them then throws, while blocks of an 8-bit texture written with SetPixels still go to the GPU at
// the next Apply (so an atlas page costs its pixels once, in the driver). ReadPixels copies from the active
// render texture, or from the last drawn frame when none is active. Built-in textures "white", "black",
// "gray", "clear", "normal" and "particle" (a soft dot) are shared by Builtin(name).

#include "Color32.h"
#include "Texture.h"

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace ec {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, RFloat = 18, RGBAFloat = 20 };

template <>
struct EnumNames<TextureFormat> {
    static constexpr std::array<std::pair<int, const char*>, 5> values{
        {{1, "Alpha8"}, {3, "RGB24"}, {4, "RGBA32"}, {18, "RFloat"}, {20, "RGBAFloat"}}};
};

// Reading pixels of a texture that is not readable, or outside a texture, in bulk.
class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Texture2D : public Texture {
public:
    // Filled with transparent black (opaque black for RGB24). Throws TextureError for a size below 1 or
    // above 16384.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat Format() const { return format; }
    bool HasMipmaps() const { return mipChain; }
    bool IsReadable() const { return readable; }
    bool IsFloat() const { return format == TextureFormat::RFloat || format == TextureFormat::RGBAFloat; }

    // Out-of-range coordinates follow the wrap mode (clamped or repeated).
    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates (u, v) in 0..1.
    Color GetPixelBilinear(float u, float v) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, const Color& c);
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    void SetPixels(std::span<const Color> colors);
    // The one write a non-readable 8-bit texture takes.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> colors);
    void Fill(const Color& c);

    // Marks the pixels for upload; with makeNoLongerReadable the CPU copy is released after the upload.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size and format; the pixels are cleared. Returns false for an invalid size.
    bool Reinitialize(int width, int height, std::optional<TextureFormat> format = {},
                      std::optional<bool> mipChain = {});

    // Copies a rectangle of the active render target (RenderTexture::Active(), else the last frame) to
    // (destX, destY). Parts outside either are skipped. Apply() is still needed to upload.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    // PNG bytes of the texture (RGB for RGB24, grey for RFloat, RGBA otherwise).
    std::vector<uint8_t> EncodeToPNG() const;
    // Decodes PNG (or JPEG, BMP, TGA) bytes into this texture, resized to the image; false on bad data.
    bool LoadImage(std::span<const uint8_t> bytes);

    // For the backend: 8-bit pixels as RGBA bytes, or float pixels as RGBA floats (one of them is empty).
    std::span<const Color32> Bytes() const { return bytes; }
    std::span<const Color> Floats() const { return floats; }
    bool PixelsReleased() const { return released; }
    void ReleaseCpuPixelsAfterUpload();
    // Released pixels whose GPU copy went with its context: they are gone for good.
    bool PixelsLost() const { return released && (!Gpu().resource || !Gpu().resource->Alive()); }
    // The block of pixels written since the backend last took the pixels (MarkUploaded), so a texture
    // that changes in small blocks, such as an atlas page, is sent in part. Empty when nothing changed.
    struct PixelBlock {
        int x = 0, y = 0, width = 0, height = 0;
        bool Empty() const { return width <= 0 || height <= 0; }
    };
    PixelBlock ChangedBlock() const { return changed; }
    void MarkUploaded() { changed = {}; }
    // Blocks written after the pixels were released, oldest first, for the backend to send; taking them
    // empties the list.
    struct StagedBlock {
        PixelBlock block;
        std::vector<Color32> pixels;
    };
    std::vector<StagedBlock> TakeStagedBlocks() { return std::exchange(staged, {}); }

    static std::shared_ptr<Texture2D> Builtin(std::string_view name);
    static std::shared_ptr<Texture2D> White() { return Builtin("white"); }

private:
    TextureFormat format;
    bool mipChain;
    bool readable = true;
    bool released = false;
    bool releaseAfterUpload = false;
    std::vector<Color32> bytes;
    std::vector<Color> floats;
    PixelBlock changed;
    std::vector<StagedBlock> staged;

    void MarkChanged(int x, int y, int blockWidth, int blockHeight);
    void MarkAllChanged() { changed = {0, 0, width, height}; }
    void CheckReadable(const char* op) const;
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    Color Normalise(const Color& c) const;
    void Allocate();
};

} // namespace ec
