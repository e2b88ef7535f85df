/*
 * Converts between DateTime and the fixed-width HTTP date text. Parsing checks the length first,
 * then the separators, then reads the fields at fixed positions, so the later indexing depends on
 * that first check. DateTime::FromCivil judges the ranges, and the day name is compared last, once
 * there is a real date. Formatting picks its names from the same tables.
 */
#include "HttpDate.h"

#include <array>
#include <fmt/format.h>
#include <stdexcept>

namespace ec {

namespace {
// Sunday comes first to match DateTime::DayOfWeek, whose result is used as an index here.
constexpr std::array<std::string_view, 7> dayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only ASCII letters change, so matching does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (SameLetters(names[i], name))
            return static_cast<int>(i);
    return -1;
}

// Exactly `count` decimal digits at `pos`, or -1.
int Digits(std::string_view text, size_t pos, size_t count) {
    // There is no length check here: the caller must know that pos + count lies within the text.
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
} // namespace

std::optional<DateTime> ParseHttpDate(std::string_view text) {
    // "Tue, 22 Dec 2026 10:00:00 GMT": fixed width, 29 characters.
    constexpr std::string_view shape = "ddd, dd MMM yyyy hh:mm:ss GMT";
    if (text.size() != shape.size())
        return std::nullopt;
    if (text[3] != ',')
        return std::nullopt;
    for (size_t i : {size_t(4), size_t(7), size_t(11), size_t(16), size_t(25)})
        if (text[i] != ' ')
            return std::nullopt;
    if (text[19] != ':' || text[22] != ':' || !SameLetters(text.substr(26, 3), "GMT"))
        return std::nullopt;
    int dayOfWeek = IndexOf(dayNames, text.substr(0, 3));
    // An unknown name gives -1 + 1 = 0, which the month < 1 test below catches; "Dec" gives 11 + 1
    // = 12.
    int month = IndexOf(monthNames, text.substr(8, 3)) + 1;
    int day = Digits(text, 5, 2), year = Digits(text, 12, 4);
    int hour = Digits(text, 17, 2), minute = Digits(text, 20, 2), second = Digits(text, 23, 2);
    if (dayOfWeek < 0 || month < 1 || day < 0 || year < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    DateTime moment;
    try {
        moment = DateTime::FromCivil(year, month, day, hour, minute, second);
    } catch (const std::invalid_argument&) {
        // Values such as 30 February, hour 24 or second 60 end here as "no date" instead of an
        // exception.
        return std::nullopt;
    }
    // 22 December 2026 is a Tuesday, so "Mon, 22 Dec 2026 ..." is refused.
    if (moment.DayOfWeek() != dayOfWeek)
        return std::nullopt;
    return moment;
}

std::string FormatHttpDate(DateTime moment) {
    // Without this step 11:00 +01:00 would be written as 11:00 GMT instead of 10:00 GMT.
    DateTime utc = moment.ToUtc();
    return fmt::format(
        "{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", dayNames[static_cast<size_t>(utc.DayOfWeek())], utc.Day(),
        monthNames[static_cast<size_t>(utc.Month() - 1)], utc.Year(), utc.Hour(), utc.Minute(), utc.Second());
}

} // namespace ec
