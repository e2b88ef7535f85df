#pragma once
// ScreenCapture: the screen read-back the capture components share. It copies the whole last drawn frame
// (from pixel (0, 0), at the screen's size in pixels) into a new readable 24-bit RGB texture without
// mipmaps. Headless, nothing was drawn and the texture reads black. Call it after the frame was rendered
// (an end-of-frame routine), so the screen holds the finished frame.

#include "Texture2D.h"

#include <memory>

namespace ec {

class ScreenCapture {
public:
    static std::shared_ptr<Texture2D> ReadScreen();
};

} // namespace ec
