#pragma once
// RenderSurface: what the renderer needs of the window it draws into, whose OpenGL context is current: the
// drawable size in pixels, its dpi, and presenting a finished frame. The SDL window (platform/window) is
// one; the renderer itself knows nothing of SDL, events or input.

#include "Math.h"

#include <stdexcept>

namespace ec {

// A window or GL context that cannot be made or is not good enough; the message says why.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual Vector2Int DrawableSize() const = 0;
    virtual float Dpi() const = 0;
    virtual void SwapBuffers() = 0;
};

} // namespace ec
