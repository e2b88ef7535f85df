#include "GameViewport.h"

#include <algorithm>

namespace ec {

GameViewport GameViewport::Fit(Vector2Int drawable) {
    const int w = std::max(drawable.x, 1), h = std::max(drawable.y, 1);
    // Wider than portrait when w / h > 9 / 16; in integers so that an exact portrait size has no bars.
    if (static_cast<long long>(w) * kAspectHeight <= static_cast<long long>(h) * kAspectWidth)
        return {0, 0, w, h};
    const int width =
        std::max(1, static_cast<int>((static_cast<long long>(h) * kAspectWidth * 2 + kAspectHeight) /
                                     (kAspectHeight * 2)));
    return {(w - width) / 2, 0, width, h};
}

} // namespace ec
