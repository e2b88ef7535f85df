/*
 * Formats amounts and times as text, measures the time since the last exit, and offers rounding
 * and integer helpers. The exit time travels as text: SetLastExitTime stores it, LastExitTime
 * parses it back, and DateTimeSinceLastExit subtracts it from LocalTime, leaving the seconds in
 * the shared bonusTimeInSeconds. The other helpers keep no state between calls.
 */
#include "economy/Utility.h"

#include "Clock.h"
#include "Log.h"
#include "TimeSpan.h"
#include "economy/PrefsStore.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace ec {

namespace {
// Seconds from 1900-01-01 to 1970-01-01.
constexpr double secondsFrom1900To1970 = 2208988800.0;

// "-04" for -4, as a two-digit field with its sign in front.
std::string TwoDigits(int64_t value) {
    // The sign is written apart because it would count towards the width of two: "{:02}" alone
    // turns -4 into "-4".
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

double RoundHalfEven(double v) {
    // Relies on the default floating-point rounding mode, in which ties go to the even neighbour:
    // 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}
} // namespace

std::optional<std::string> Utility::FormatK(double target, std::string_view lowDecimalFormat,
                                            int32_t maxValue, int32_t minValue,
                                            bool isIgnoreLowDecWhenLessThanMinValue, bool autoFormat) {
    // An amount that is not a number has no short form; dividing infinity would never end.
    if (!std::isfinite(target))
        return std::nullopt;

    // With a positive maxValue every negative amount ends here, so -5000 is written out in full
    // without a suffix.
    if (target < static_cast<double>(maxValue)) {
        std::string_view format = lowDecimalFormat;
        if (isIgnoreLowDecWhenLessThanMinValue && target != 0 && -static_cast<double>(minValue) < target &&
            target < static_cast<double>(minValue))
            format = "N0";
        return NumberCulture::Format(target, format);
    }

    // The first division is unconditional, so index starts at 1, the "k" entry.
    double value = target / 1000.0;
    size_t index = 1;
    // Rounding in float lets an amount that would read "1000" move up a suffix (999999 -> 1.00M). The
    // index bound ends the loop for a minValue of zero or less, which every value would pass.
    while (index < shortNotation.size() &&
           std::nearbyint(static_cast<float>(value)) >= static_cast<float>(minValue)) {
        value /= 1000.0;
        ++index;
    }
    // With a minValue of 1000 the table runs out at about 1e69.
    if (index >= shortNotation.size())
        return std::nullopt;

    std::string_view format = lowDecimalFormat;
    if (autoFormat) {
        // Counts the digits before the point, so that about three digits show: 1500 becomes
        // "1.50k", 12345 "12.3k" and 123456 "123k". This replaces the caller's lowDecimalFormat.
        std::string text = NumberCulture::DoubleToText(value);
        size_t digits = text.find('.');
        if (digits == std::string::npos)
            digits = text.size();
        format = digits == 1 ? "N2" : digits == 2 ? "N1" : (digits >= 3 && digits <= 5) ? "N0" : "N2";
    }
    std::string result = NumberCulture::Format(value, format);
    result += shortNotation[index];
    return result;
}

std::string Utility::ConvertToTime(float seconds) {
    // The added second makes a started second count as whole: 0.4 s left reads "00:01", and
    // "00:00" is not shown while time remains.
    float shifted = seconds + 1.0f;
    TimeSpan span = TimeSpan::FromSeconds(static_cast<double>(shifted));
    std::string prefix;
    // Total hours do not wrap at a day: 90000 s reads "25:00:01".
    if (span.TotalHours() >= 1.0)
        prefix = fmt::format("{}:", static_cast<int64_t>(span.TotalHours()));
    return prefix + TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
}

double Utility::DateToTimeUnix() {
    return static_cast<double>(Clock::UnixMillis());
}

double Utility::LocalTime() {
    // In seconds, unlike DateToTimeUnix, which gives milliseconds. Exit times must use this scale,
    // since they are subtracted from it.
    return static_cast<double>(Clock::LocalNow().WallClockMillis()) / 1000.0 + secondsFrom1900To1970;
}

double Utility::LastExitTime() {
    std::string text = PrefsStore::GetString(lastExitTimeKey, "0");
    if (auto value = NumberCulture::ParseDouble(text))
        return *value;
    Log::Errorf("Utility: the stored \"{}\" is not a number (\"{}\"); reading it as no exit time",
                lastExitTimeKey, text);
    return 0;
}

void Utility::SetLastExitTime(double value) {
    PrefsStore::SetString(lastExitTimeKey, NumberCulture::DoubleToText(value));
}

std::optional<std::string> Utility::DateTimeSinceLastExit() {
    double lastExit = LastExitTime();
    // Returns before bonusTimeInSeconds is touched, so that keeps its earlier value.
    if (lastExit == 0)
        return std::nullopt;
    double diff = LocalTime() - lastExit;
    // Far beyond 68 years (or not a number) the count would overflow the 32-bit seconds.
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // The NaN test comes first because every comparison with NaN is false and would let it reach
    // the integer cast.
    double clamped = std::isnan(diff) ? 0.0 : diff < lo ? lo : diff > hi ? hi : diff;
    bonusTimeInSeconds = static_cast<int32_t>(clamped);

    int64_t total = bonusTimeInSeconds;
    int64_t days = total / 86400;
    // Years count as 365 days and months as 30, so 400 days read as 1 year, 1 month and 5 days.
    int64_t years = days / 365;
    int64_t months = days % 365 / 30;
    int64_t restDays = days % 365 % 30;
    int64_t hours = total % 86400 / 3600;
    int64_t minutes = total % 3600 / 60;
    int64_t secs = total % 60;

    std::string text;
    // Leaves out units that are zero; the seconds are always written, so 7200 s gives "2 hours, 0
    // seconds".
    auto part = [&text](int64_t n, const char* unit) {
        if (n > 0)
            text += fmt::format("{} {}, ", n, unit);
    };
    part(years, "years");
    part(months, "months");
    part(restDays, "days");
    part(hours, "hours");
    part(minutes, "minutes");
    text += fmt::format("{} seconds", secs);
    return text;
}

double Utility::Truncate2(double value, int32_t digits) {
    double p = std::pow(10.0, digits);
    // Cuts towards zero: 1.239 with 2 digits gives 1.23, and -1.239 gives -1.23. The pass through
    // float keeps about seven significant digits.
    return static_cast<double>(static_cast<float>(std::trunc(p * value) / p));
}

double Utility::RoundToX(double num, int32_t digits) {
    // log10 of zero, a negative or a non-number has no digit count; such values stay as they are.
    if (!(num > 0) || !std::isfinite(num))
        return num;
    // The count of integer digits: 1234 gives 4, so with digits = 2 the divisor is 100 and 12.34
    // rounds to 12, giving 1200.
    auto n = static_cast<int32_t>(std::floor(std::log10(num) + 1));
    if (digits >= n)
        return num;
    float c = std::pow(10.0f, static_cast<float>(n - digits));
    return RoundHalfEven(num / c) * c;
}

double Utility::RoundToXFromEnd(double num, int32_t digits) {
    // Positive digits keep decimals, negative ones round whole places: -2 makes p 100, and 1250
    // becomes 1200, the tie going to even.
    double p = std::pow(10.0, -digits);
    return RoundHalfEven(num / p) * p;
}

double Utility::RoundToXFromEnd(double num) {
    // Larger numbers lose more places: 12345 uses k = 2 and becomes 12300. The bounds are strict,
    // so exactly 10000 still uses k = 1.
    int k = num > 1e10 ? 4 : num > 1e7 ? 3 : num > 1e4 ? 2 : 1;
    double p = std::pow(10.0, k);
    return RoundHalfEven(num / p) * p;
}

int64_t Utility::Fib(int32_t n) {
    if (n <= 0)
        return 0;
    // At the start of each pass b is Fib(i). Unsigned arithmetic keeps the wrap-around defined.
    uint64_t a = 0, b = 1;
    for (int32_t i = 1; i < n; ++i) {
        uint64_t next = a + b;
        a = b;
        b = next;
    }
    return static_cast<int64_t>(b);
}

int64_t Utility::Fac(int64_t x) {
    if (x < 0)
        throw std::invalid_argument(fmt::format("Utility.Fac: x must not be negative, got {}", x));
    // 20! is the largest factorial that fits the signed result; beyond it the unsigned product
    // wraps.
    uint64_t product = 1;
    for (int64_t i = 2; i <= x; ++i)
        product *= static_cast<uint64_t>(i);
    return static_cast<int64_t>(product);
}

int32_t Utility::Repeat(int32_t id, int32_t length) {
    if (length == 0)
        return 0;
    // Negative ids wrap from the end: -1 with length 5 gives 4. Float holds whole numbers exactly
    // up to 16777216.
    return Mathf::RoundToInt(Mathf::Repeat(static_cast<float>(id), static_cast<float>(length)));
}

std::optional<int32_t> Utility::GetNumberFromString(std::string_view str) {
    size_t first = str.find_first_of("0123456789");
    if (first == std::string_view::npos)
        return std::nullopt;
    // Without a later non-digit the run reaches the end of the text. A sign is not part of it, so
    // "-12" gives 12.
    size_t last = str.find_first_not_of("0123456789", first);
    return NumberCulture::ParseInt32(str.substr(first, last == std::string_view::npos ? last : last - first));
}

} // namespace ec
