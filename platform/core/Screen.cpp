/*
 * Keeps one process-wide screen description that the static getters read and the setters check
 * before changing. A rejected call throws before anything is written, so the previous values stay
 * in force. Set also resets the safe area, so a custom one has to be given after the size.
 */
#include "Screen.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace ec {

namespace {
struct ScreenState {
    int width = Screen::headlessWidth;
    int height = Screen::headlessHeight;
    float dpi = Screen::headlessDpi;
    ScreenRect safeArea{0, 0, static_cast<float>(Screen::headlessWidth),
                        static_cast<float>(Screen::headlessHeight)};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
} // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
float Screen::Dpi() {
    return State().dpi;
}
ScreenRect Screen::SafeArea() {
    return State().safeArea;
}

void Screen::Set(int width, int height, float dpi) {
    // The negated comparison also rejects a NaN density, which would pass a plain dpi <= 0 test;
    // isfinite then rules out infinity.
    if (width <= 0 || height <= 0 || !(dpi > 0) || !std::isfinite(dpi))
        throw std::invalid_argument(
            fmt::format("Screen: {}x{} pixels at {} dpi is not a screen", width, height, dpi));
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    s.dpi = dpi;
    s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(ScreenRect area) {
    const ScreenState& s = State();
    // Written as a negated whole so that a NaN in any field fails it. On a 540x960 screen, y 40
    // with height 920 just fits, while height 921 throws; an empty area is accepted.
    if (!(area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0 &&
          area.x + area.width <= s.width && area.y + area.height <= s.height))
        throw std::invalid_argument(
            fmt::format("Screen: safe area ({}, {}, {}x{}) does not fit a {}x{} screen", area.x, area.y,
                        area.width, area.height, s.width, s.height));
    State().safeArea = area;
}

void Screen::UseHeadless() {
    Set(headlessWidth, headlessHeight, headlessDpi);
}

} // namespace ec
