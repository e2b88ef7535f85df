#include "toolkit/DLog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ec {

namespace {
// Truncates towards zero like a cast, without the undefined behaviour of casting a value out of range.
int32_t Channel(float value) {
    // The product is taken in single precision, as the colour's own arithmetic is.
    double scaled = value * 255.0f;
    if (std::isnan(scaled))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(scaled), lo, hi));
}
} // namespace

std::string DLog::GetString(std::string_view text, std::string_view colorText, std::string_view caller) {
    if (text.empty())
        return fmt::format("<color={}>{}</color>", colorText, caller);
    return fmt::format("<color={}>{}: {}</color>", colorText, caller, text);
}

std::string DLog::GetColor(const Color& color) {
    // A negative channel prints as its 32-bit two's complement, as hexadecimal formatting of an int does.
    return fmt::format("#{:02X}{:02X}{:02X}", static_cast<uint32_t>(Channel(color.r)),
                       static_cast<uint32_t>(Channel(color.g)), static_cast<uint32_t>(Channel(color.b)));
}

} // namespace ec
