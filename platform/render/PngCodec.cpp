/*
 * Turns pixel rows into PNG bytes and image bytes into RGBA pixels, all in memory. The
 * implementation macros put stb's function bodies into this object file, so defining them in a
 * second source file would clash at link time.
 */
#include "PngCodec.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace ec {

namespace {
// stb hands over the encoded data in pieces; context is EncodePng's output vector.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
} // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(Append, &out, width, height, channels, rows.data(), width * channels);
    return out;
}

// Leaves out untouched on failure.
bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand or convert to RGBA, so n, the channel count stored in the
    // image, does not affect the buffer size.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data)
        return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

} // namespace ec
