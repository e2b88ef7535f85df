/*
 * Saves the last drawn frame as a PNG: SaveLastFrame captures and encodes it, WriteFileBytes
 * stores the bytes, and both report failure as false with an optional reason.
 */
#include "FrameRenderer.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace ec {

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open and a failed write alike, since the write is skipped after a failed
    // open.
    if (!out) {
        if (error)
            *error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool FrameRenderer::SaveLastFrame(const std::string& path, std::string* error) {
    std::shared_ptr<Texture2D> frame = CaptureLastFrame();
    if (!frame) {
        if (error)
            *error = "no frame has been drawn (headless runs draw none)";
        return false;
    }
    return WriteFileBytes(path, frame->EncodeToPNG(), error);
}

} // namespace ec
