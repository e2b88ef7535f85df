#pragma once
// PNG encoding and image decoding over stb_image_write / stb_image (the only place they are compiled).

#include <cstdint>
#include <span>
#include <vector>

namespace ec {

// rows top first, channels 1 to 4 bytes per pixel.
std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& rows);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top first
};

bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out);

} // namespace ec
