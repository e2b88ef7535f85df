/*
 * Converts colours by splitting the hue circle into six sectors, each led by one channel.
 */
#include "camera/ColorHsv.h"

#include <algorithm>
#include <cmath>

namespace ec {

Hsv ColorHsv::RGBToHSV(const Color& c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    Hsv out;
    out.v = max;
    out.s = max > 0 ? delta / max : 0;
    if (delta <= 0)
        return out;
    float h;
    if (max == c.r)
        h = (c.g - c.b) / delta;
    else if (max == c.g)
        h = 2 + (c.b - c.r) / delta;
    else
        h = 4 + (c.r - c.g) / delta;
    h /= 6;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
    // wraps to 0.917.
    if (h < 0)
        h += 1;
    out.h = h;
    return out;
}

Color ColorHsv::HSVToRGB(const Hsv& hsv) {
    const float v = hsv.v;
    if (hsv.s <= 0)
        return {v, v, v, 1};
    // Hue wraps, so 1.25 acts as 0.25. For a tiny negative hue the subtraction can round to
    // exactly 1, making h6 equal 6; the remainder below brings that back to sector 0.
    const float h6 = (hsv.h - std::floor(hsv.h)) * 6;
    const int sector = static_cast<int>(std::floor(h6)) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1 - hsv.s);
    const float q = v * (1 - hsv.s * f);
    const float t = v * (1 - hsv.s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

} // namespace ec
