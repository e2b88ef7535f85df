#pragma once
// What the game may ask about the screen: its size in pixels, its dots per inch and the safe area (the
// part not covered by notches or rounded corners), in pixels with the origin at the bottom-left corner,
// so SafeArea().y is the distance of the safe area from the bottom edge. Headless and until the window
// code says otherwise: a 540x960 portrait screen at 160 dpi whose safe area is the whole screen.

namespace ec {

struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

class Screen {
public:
    static constexpr int headlessWidth = 540;
    static constexpr int headlessHeight = 960;
    static constexpr float headlessDpi = 160.0f;

    static int Width();
    static int Height();
    static float Dpi();
    static ScreenRect SafeArea();

    // Sets the size and density; the safe area becomes the whole screen. Throws std::invalid_argument for
    // a size or density that is not positive.
    static void Set(int width, int height, float dpi);
    // Throws std::invalid_argument when the rectangle does not lie within the screen.
    static void SetSafeArea(ScreenRect area);
    static void UseHeadless();
};

} // namespace ec
