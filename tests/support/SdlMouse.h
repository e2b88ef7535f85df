#pragma once
// Left mouse button events queued as SDL delivers them to a window: positions are window points from its
// top-left corner. The window's next PumpEvents takes them.

#include <SDL2/SDL.h>

namespace ec::test {

inline void PushLeftButton(SDL_Window* window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

} // namespace ec::test
