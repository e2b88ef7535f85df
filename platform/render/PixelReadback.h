#pragma once
// PixelReadback: where Texture2D::ReadPixels gets pixels from. The GL renderer registers itself while it
// exists; without one (headless) every read gives transparent black.

#include "Color32.h"

#include <vector>

namespace ec {

class RenderTexture;

class PixelReadback {
public:
    virtual ~PixelReadback() = default;
    // Reads w x h pixels at (x, y) (rows bottom up) of the render texture, or of the last frame when rt
    // is null, into out. Pixels outside the source read as transparent black. Returns false when the
    // source has never been drawn.
    virtual bool ReadPixels(const RenderTexture* rt, int x, int y, int w, int h,
                            std::vector<Color32>& out) = 0;
    // The size of the last frame (0, 0 before the first).
    virtual Vector2Int FrameSize() const = 0;

    static PixelReadback* Current();
    static void SetCurrent(PixelReadback* r);
};

} // namespace ec
