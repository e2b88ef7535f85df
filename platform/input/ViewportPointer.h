#pragma once
// ViewportPointer: the window's pointer events, given in drawable pixels, as the game sees them: in pixels
// of the game's viewport (GameViewport), so a position means the same on a wide window with bars as on a
// portrait one. A press on a bar goes nowhere, and so does its release; a press on the viewport is
// released wherever the pointer is let go, so a hold never sticks. Moves pass as they come (a position
// beside the viewport lies outside the game's screen, where nothing is hit).

#include "GameViewport.h"
#include "InputEvent.h"

#include <cstdint>
#include <optional>

namespace ec {

class ViewportPointer {
public:
    void SetViewport(const GameViewport& v) { viewport = v; }
    const GameViewport& Viewport() const { return viewport; }

    // The event for the game, or nothing when it goes nowhere. Key events pass unchanged.
    std::optional<InputEvent> Map(InputEvent e);

private:
    GameViewport viewport{0, 0, 1, 1};
    uint32_t pressed = 0; // a bit per button whose press reached the game
};

} // namespace ec
