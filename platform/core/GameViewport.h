#pragma once
// GameViewport: where the game's frame sits in a window's drawable. The game is made for a portrait
// screen of 9:16 (the canvas scaler's 1080x1920 reference). A drawable wider than that gets the frame at
// its full height in a centred portrait rectangle, with bars at the sides, so the interface keeps the
// layout it is made for; a drawable of that shape or taller is the frame itself, as a phone's screen is.
// Pixels, with the origin at the bottom-left corner of the drawable.

#include "Math.h"

namespace ec {

struct GameViewport {
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const GameViewport&) const = default;

    // The viewport of a drawable of this size (sizes below one pixel count as one).
    static GameViewport Fit(Vector2Int drawable);

    // Whether the viewport is the whole of a drawable of this size (no bars).
    bool Fills(Vector2Int drawable) const {
        return x == 0 && y == 0 && width == drawable.x && height == drawable.y;
    }
    // A drawable pixel position as a position in the viewport.
    Vector2 FromDrawable(Vector2 p) const {
        return {p.x - static_cast<float>(x), p.y - static_cast<float>(y)};
    }
    // Whether a viewport position lies on the viewport (not on a bar or outside the drawable).
    bool Contains(Vector2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(width) && p.y < static_cast<float>(height);
    }
};

} // namespace ec
