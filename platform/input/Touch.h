#pragma once
// Touch: one finger on the screen this frame. The mouse's left button counts as finger 0.

#include "Math.h"

namespace ec {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};      // pixels from the bottom left
    Vector2 deltaPosition{0, 0}; // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

} // namespace ec
