#pragma once
// A moment in time with the UTC offset it is seen in: Unix milliseconds (the instant) plus an offset
// (the wall clock). The calendar accessors (Year ... Millisecond, DayOfWeek) read the wall clock, i.e. the
// instant shifted by the offset; comparison and equality look at the instant only, so 12:00 +01:00 equals
// 11:00 +00:00 (use SameWallClock to compare both). Millisecond resolution, proleptic Gregorian calendar.
// The offset is fixed for the value: NextMidnight keeps it even across a daylight-saving change.

#include "TimeSpan.h"

#include <compare>
#include <cstdint>
#include <string>

namespace ec {

class DateTime {
public:
    // 1970-01-01 00:00:00 UTC.
    constexpr DateTime() = default;

    static constexpr DateTime FromUnixMillis(int64_t unixMillis, TimeSpan offset = {}) {
        DateTime moment;
        moment.unixMillis = unixMillis;
        moment.offset = offset;
        return moment;
    }
    // A wall-clock date and time in the given offset. Throws std::invalid_argument naming the field when
    // a field is out of range (month 13, 30 February, hour 24, ...). Years 1 to 9999.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, TimeSpan offset = {});
    // 0001-01-01 00:00:00 UTC, the smallest moment; 9999-12-31 23:59:59.999 UTC, the largest.
    static DateTime MinValue();
    static DateTime MaxValue();

    constexpr int64_t UnixMillis() const { return unixMillis; }
    constexpr TimeSpan Offset() const { return offset; }
    // The wall clock's count of milliseconds since 1970-01-01 00:00 in that same wall clock.
    constexpr int64_t WallClockMillis() const { return unixMillis + offset.TotalMillisecondsWhole(); }

    int Year() const;
    int Month() const; // 1..12
    int Day() const;   // 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const; // 0 = Sunday ... 6 = Saturday
    int DayOfYear() const; // 1..366

    // The same instant seen in another offset.
    constexpr DateTime ToOffset(TimeSpan newOffset) const { return FromUnixMillis(unixMillis, newOffset); }
    constexpr DateTime ToUtc() const { return ToOffset({}); }

    constexpr DateTime Add(TimeSpan span) const {
        return FromUnixMillis(unixMillis + span.TotalMillisecondsWhole(), offset);
    }
    constexpr DateTime AddMilliseconds(int64_t ms) const { return FromUnixMillis(unixMillis + ms, offset); }
    // Fractions are rounded to the nearest millisecond.
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

    // Midnight that starts this value's day, and the one that starts the next day, in its own offset.
    DateTime Date() const;
    DateTime NextMidnight() const;

    constexpr DateTime operator+(TimeSpan span) const { return Add(span); }
    constexpr DateTime operator-(TimeSpan span) const { return Add(-span); }
    constexpr TimeSpan operator-(DateTime other) const {
        return TimeSpan::FromMilliseconds(unixMillis - other.unixMillis);
    }
    constexpr bool operator==(const DateTime& other) const { return unixMillis == other.unixMillis; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return unixMillis <=> other.unixMillis;
    }
    constexpr bool SameWallClock(const DateTime& other) const {
        return unixMillis == other.unixMillis && offset == other.offset;
    }

    // "2026-12-17 15:00:00 +00:00" (milliseconds as ".123" when non-zero).
    std::string ToString() const;
    // "2026-12-17T15:00:00.000+00:00".
    std::string ToIsoString() const;

private:
    int64_t unixMillis = 0;
    TimeSpan offset;
};

} // namespace ec
