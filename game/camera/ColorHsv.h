#pragma once
// ColorHsv: conversions between RGB colours and hue, saturation and value (all three in 0..1 for colours
// in 0..1). Going back does not clamp: a value above 1 gives channels above 1, as high-dynamic-range
// colours allow.

#include "Math.h"

namespace ec {

struct Hsv {
    float h = 0;
    float s = 0;
    float v = 0;
};

class ColorHsv {
public:
    static Hsv RGBToHSV(const Color& c);
    // Alpha 1.
    static Color HSVToRGB(const Hsv& hsv);
};

} // namespace ec
