#pragma once
// PointerSample: one frame of the primary pointer as the event system consumes it: the position in
// pixels from the bottom-left corner and whether the button went down, is held or went up this frame.

#include "Math.h"

namespace ec {

struct PointerSample {
    Vector2 position{0, 0};
    bool pressed = false;  // went down this frame
    bool held = false;     // is down (also in the frame it went down)
    bool released = false; // went up this frame
};

} // namespace ec
