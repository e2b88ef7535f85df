#pragma once
// FrameRenderer: the renderer the engine draws its frames with (core's Renderer), plus what the
// executable asks of it: the last drawn frame as a texture or a PNG file (`--screenshot FILE`) and the
// statistics of the last frame. GlRenderer draws with OpenGL; NullRenderer stands in when headless.

#include "Engine.h"
#include "FrameStats.h"
#include "Texture2D.h"

#include <memory>
#include <string>

namespace ec {

class FrameRenderer : public Renderer {
public:
    // The last drawn frame (RGBA32, readable, row 0 at the bottom); null when no frame was drawn.
    virtual std::shared_ptr<Texture2D> CaptureLastFrame() = 0;
    // Writes the last frame as PNG. Returns false and sets error (when given) if there is no frame or
    // the file cannot be written.
    bool SaveLastFrame(const std::string& path, std::string* error = nullptr);
    const FrameStats& Stats() const { return stats; }

protected:
    FrameStats stats;
};

// Writes PNG bytes to a file; false with a reason on failure.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

} // namespace ec
