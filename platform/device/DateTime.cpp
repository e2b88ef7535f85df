/*
 * Turns a DateTime's millisecond count into calendar fields and text, and calendar fields back
 * into milliseconds. Reading starts from the wall-clock count, which is split at the start of its
 * day into a date and the milliseconds within that day. FromCivil goes the other way: it checks
 * the fields, builds the wall-clock count and takes the offset off to get the instant. Nothing is
 * cached, so each accessor repeats the split.
 */
#include "DateTime.h"

#include <chrono>
#include <fmt/format.h>
#include <stdexcept>

namespace ec {

namespace {
using namespace std::chrono;

struct Civil {
    int year;
    unsigned month, day;
    int64_t millisOfDay;
};

// Rounding down, not towards zero, keeps millisOfDay within 0..86399999 before 1970 too: -1
// becomes 1969-12-31 with 86399999.
Civil ToCivil(int64_t wallMillis) {
    sys_days dayStart = floor<days>(sys_time<milliseconds>(milliseconds(wallMillis)));
    year_month_day ymd(dayStart);
    int64_t millisOfDay = wallMillis - duration_cast<milliseconds>(dayStart.time_since_epoch()).count();
    return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()), millisOfDay};
}

void CheckRange(const char* field, int value, int low, int high) {
    if (value < low || value > high)
        throw std::invalid_argument(
            fmt::format("DateTime: {} {} is out of range {}..{}", field, value, low, high));
}

std::string OffsetText(TimeSpan offset) {
    // The sign is taken off before the split into hours and minutes, so -90 minutes gives
    // "-01:30". Parts of a minute are dropped.
    int64_t minutes = offset.TotalMillisecondsWhole() / TimeSpan::MillisPerMinute;
    char sign = minutes < 0 ? '-' : '+';
    if (minutes < 0)
        minutes = -minutes;
    return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}
} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             TimeSpan offset) {
    CheckRange("year", year, 1, 9999);
    CheckRange("month", month, 1, 12);
    CheckRange("hour", hour, 0, 23);
    CheckRange("minute", minute, 0, 59);
    CheckRange("second", second, 0, 59);
    CheckRange("millisecond", millisecond, 0, 999);
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day < 1 ? 0 : day))};
    // ok() knows month lengths and leap years: 29 February passes in 2024 and fails in 2026.
    if (day < 1 || !ymd.ok())
        throw std::invalid_argument(
            fmt::format("DateTime: day {} does not exist in month {} of year {}", day, month, year));
    int64_t dayMillis = duration_cast<milliseconds>(sys_days(ymd).time_since_epoch()).count();
    int64_t wall = dayMillis + hour * TimeSpan::MillisPerHour + minute * TimeSpan::MillisPerMinute +
                   second * TimeSpan::MillisPerSecond + millisecond;
    // The wall clock runs ahead of UTC by the offset, so it is subtracted: 12:00 at +01:00 is
    // stored as the instant 11:00 UTC.
    return FromUnixMillis(wall - offset.TotalMillisecondsWhole(), offset);
}

DateTime DateTime::MinValue() {
    return FromCivil(1, 1, 1);
}
DateTime DateTime::MaxValue() {
    return FromCivil(9999, 12, 31, 23, 59, 59, 999);
}

int DateTime::Year() const {
    return ToCivil(WallClockMillis()).year;
}
int DateTime::Month() const {
    return static_cast<int>(ToCivil(WallClockMillis()).month);
}
int DateTime::Day() const {
    return static_cast<int>(ToCivil(WallClockMillis()).day);
}
int DateTime::Hour() const {
    return static_cast<int>(ToCivil(WallClockMillis()).millisOfDay / TimeSpan::MillisPerHour);
}
int DateTime::Minute() const {
    // At 15:42:10 the day is 942 whole minutes old, and 942 % 60 leaves 42.
    return static_cast<int>(ToCivil(WallClockMillis()).millisOfDay / TimeSpan::MillisPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ToCivil(WallClockMillis()).millisOfDay / TimeSpan::MillisPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ToCivil(WallClockMillis()).millisOfDay % TimeSpan::MillisPerSecond);
}

int DateTime::DayOfWeek() const {
    sys_days dayStart = floor<days>(sys_time<milliseconds>(milliseconds(WallClockMillis())));
    return static_cast<int>(weekday(dayStart).c_encoding());
}

int DateTime::DayOfYear() const {
    sys_days dayStart = floor<days>(sys_time<milliseconds>(milliseconds(WallClockMillis())));
    year_month_day ymd(dayStart);
    sys_days january1(ymd.year() / January / 1);
    // 1 January is zero days from itself, hence the added one; 31 December of a leap year gives
    // 366.
    return static_cast<int>((dayStart - january1).count()) + 1;
}

DateTime DateTime::Date() const {
    int64_t millisOfDay = ToCivil(WallClockMillis()).millisOfDay;
    // The time of day is measured on the wall clock but taken off the instant, so the result is
    // midnight in this value's offset: 00:30 +01:00 goes back to 00:00 +01:00, which is 23:00 UTC
    // of the day before.
    return AddMilliseconds(-millisOfDay);
}

DateTime DateTime::NextMidnight() const {
    // A value already at midnight moves on a whole day, so the result is later than the value
    // itself.
    return Date().AddMilliseconds(TimeSpan::MillisPerDay);
}

std::string DateTime::ToString() const {
    Civil c = ToCivil(WallClockMillis());
    int64_t ms = c.millisOfDay;
    std::string text = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day,
                                   ms / TimeSpan::MillisPerHour, ms / TimeSpan::MillisPerMinute % 60,
                                   ms / TimeSpan::MillisPerSecond % 60);
    if (ms % TimeSpan::MillisPerSecond != 0)
        text += fmt::format(".{:03}", ms % TimeSpan::MillisPerSecond);
    return text + " " + OffsetText(offset);
}

std::string DateTime::ToIsoString() const {
    Civil c = ToCivil(WallClockMillis());
    int64_t ms = c.millisOfDay;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", c.year, c.month, c.day,
                       ms / TimeSpan::MillisPerHour, ms / TimeSpan::MillisPerMinute % 60,
                       ms / TimeSpan::MillisPerSecond % 60, ms % TimeSpan::MillisPerSecond,
                       OffsetText(offset));
}

} // namespace ec
