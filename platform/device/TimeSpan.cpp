/*
 * Converts fractional amounts of a unit to whole milliseconds and prints a span as text. The
 * factories share FromUnits, which holds the range check and the rounding.
 */
#include "TimeSpan.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace ec {

namespace {
TimeSpan FromUnits(double amount, int64_t millisPerUnit, const char* unit) {
    double ms = amount * static_cast<double>(millisPerUnit);
    // Beyond about 2^62 milliseconds (146 million years) the conversion to int64 would be undefined.
    if (!std::isfinite(ms) || std::fabs(ms) > 4.6e18)
        throw std::out_of_range(fmt::format("TimeSpan: {} {} is out of range", amount, unit));
    // The cast truncates towards zero, so half a millisecond is first added away from zero: 2.5
    // gives 3 and -2.5 gives -3.
    return TimeSpan::FromMilliseconds(static_cast<int64_t>(ms >= 0 ? ms + 0.5 : ms - 0.5));
}
} // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, MillisPerSecond, "seconds");
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, MillisPerMinute, "minutes");
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, MillisPerHour, "hours");
}
TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, MillisPerDay, "days");
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so that the most negative span still prints.
    uint64_t magnitude = millis < 0 ? 0 - static_cast<uint64_t>(millis) : static_cast<uint64_t>(millis);
    // For example, 93,784,005 ms is 1 day, 2 hours (26 % 24), 3 minutes, 4 seconds and 5 ms,
    // printed as "1.02:03:04.0050000".
    uint64_t days = magnitude / MillisPerDay;
    uint64_t hours = magnitude / MillisPerHour % 24;
    uint64_t minutes = magnitude / MillisPerMinute % 60;
    uint64_t seconds = magnitude / MillisPerSecond % 60;
    uint64_t fraction = magnitude % MillisPerSecond;
    std::string text = millis < 0 ? "-" : "";
    if (days > 0)
        text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    // Three millisecond digits and four fixed zeros fill the seven-digit fraction.
    if (fraction > 0)
        text += fmt::format(".{:03}0000", fraction);
    return text;
}

} // namespace ec
