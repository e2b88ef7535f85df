#pragma once
// A signed length of time with millisecond resolution. Components (Days, Hours, Minutes, Seconds,
// Milliseconds) are the parts of the span truncated towards zero, so each one carries the span's sign:
// -1 day 2 hours is Days() == -1, Hours() == -2. ToString() writes the constant span form
// "[-][d.]hh:mm:ss[.fffffff]" (days only when there is at least one, a fraction only when non-zero).

#include <compare>
#include <cstdint>
#include <string>

namespace ec {

class TimeSpan {
public:
    static constexpr int64_t MillisPerSecond = 1000;
    static constexpr int64_t MillisPerMinute = 60 * MillisPerSecond;
    static constexpr int64_t MillisPerHour = 60 * MillisPerMinute;
    static constexpr int64_t MillisPerDay = 24 * MillisPerHour;

    constexpr TimeSpan() = default;
    // Whole components, each may be negative or exceed its usual range (90 minutes is fine).
    constexpr TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t millis = 0)
        : millis(days * MillisPerDay + hours * MillisPerHour + minutes * MillisPerMinute +
                 seconds * MillisPerSecond + millis) {}

    static constexpr TimeSpan FromMilliseconds(int64_t ms) {
        TimeSpan span;
        span.millis = ms;
        return span;
    }
    // Fractional amounts are rounded to the nearest millisecond, halves away from zero.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    static constexpr TimeSpan Zero() { return {}; }

    constexpr int64_t Days() const { return millis / MillisPerDay; }
    constexpr int64_t Hours() const { return millis / MillisPerHour % 24; }
    constexpr int64_t Minutes() const { return millis / MillisPerMinute % 60; }
    constexpr int64_t Seconds() const { return millis / MillisPerSecond % 60; }
    constexpr int64_t Milliseconds() const { return millis % MillisPerSecond; }

    constexpr int64_t TotalMillisecondsWhole() const { return millis; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(millis); }
    constexpr double TotalSeconds() const { return static_cast<double>(millis) / MillisPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(millis) / MillisPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(millis) / MillisPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(millis) / MillisPerDay; }

    constexpr TimeSpan Duration() const { return FromMilliseconds(millis < 0 ? -millis : millis); }

    constexpr TimeSpan operator-() const { return FromMilliseconds(-millis); }
    constexpr TimeSpan operator+(TimeSpan other) const { return FromMilliseconds(millis + other.millis); }
    constexpr TimeSpan operator-(TimeSpan other) const { return FromMilliseconds(millis - other.millis); }
    constexpr TimeSpan& operator+=(TimeSpan other) {
        millis += other.millis;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other) {
        millis -= other.millis;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    std::string ToString() const;

private:
    int64_t millis = 0;
};

} // namespace ec
