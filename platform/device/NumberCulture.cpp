/*
 * Turns numbers into text and back without consulting the process locale. Formatting to fixed
 * decimals goes from Format, which decodes the format text, to FormatFixed, which rounds, signs
 * and groups. Default texts come from ShortestText and parsing from ParseFloating and
 * ParseInteger, templates instantiated per number type so that a float is never handled with
 * double precision. The functions share no mutable state and need no order of calls.
 */
#include "NumberCulture.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace ec {

namespace {
constexpr int maxDecimals = 15;

std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    size_t first = text.find_first_not_of(space);
    // Text that is empty or all white space becomes an empty view, which both parsers refuse.
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Folds ASCII letters only, by hand, so the result cannot depend on the locale.
bool SameLettersIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

std::optional<std::string> NonFiniteText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

// True when |value| lies exactly halfway between two multiples of 10^-decimals: then 2 * 10^d * |value|
// is an odd integer, which for a binary fraction is the same as 2^(d+1) * |value| being one.
bool IsExactTie(double magnitude, int decimals) {
    // ldexp changes only the binary exponent, so no rounding creeps in. With two decimals 0.125
    // gives 0.125 * 8 = 1, odd and therefore a tie, while 1.005 gives about 8.04 and is not. If a
    // huge value overflows to infinity, fmod yields NaN and the answer is false, which is right
    // because such a value has no fraction.
    double scaled = std::ldexp(magnitude, decimals + 1);
    return scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
}

// Adds one unit in the last place of a digit string such as "12.99", carrying through the point.
void IncrementLastDigit(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.')
            continue;
        if (digits[i] == '9') {
            digits[i] = '0';
            continue;
        }
        ++digits[i];
        return;
    }
    // Reached only when every digit was a 9 and has become 0: "9.99" is "0.00" here and ends as
    // "10.00".
    digits.insert(digits.begin(), '1');
}

std::string Grouped(std::string_view integerDigits) {
    std::string out;
    out.reserve(integerDigits.size() + integerDigits.size() / 3);
    for (size_t i = 0; i < integerDigits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gets
        // one before the 2 and one before the 5. The i > 0 test keeps "123" from starting with a
        // comma.
        if (i > 0 && (integerDigits.size() - i) % 3 == 0)
            out += ',';
        out += integerDigits[i];
    }
    return out;
}

// Shortest round-trip digits of a finite value, laid out as described in the header.
template <class Float>
std::string ShortestText(Float value) {
    if (auto special = NonFiniteText(static_cast<double>(value)))
        return *special;
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that round-trip for the type of
    // value. Widening a float to double first would turn 0.1f into "0.10000000149011612".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars does not accept a leading "+", which to_chars writes for exponents of zero and
    // above.
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    if (exponent > -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            // For 0.0001 the digits are "1" and the exponent is -4, so three zeros go between the
            // point and the 1.
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            size_t integerCount = static_cast<size_t>(exponent) + 1;
            // 1200 has digits "12" and exponent 3, so it needs four integer digits and is padded
            // with two zeros. 1234.5678 has more digits than that and is split after the fourth.
            if (digits.size() <= integerCount) {
                out += digits;
                out.append(integerCount - digits.size(), '0');
            } else {
                out += digits.substr(0, integerCount);
                out += '.';
                out += digits.substr(integerCount);
            }
        }
        return out;
    }
    out += digits.front();
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    // The exponent has at least two digits, so -7 gives "E-07" and 100 gives "E+100".
    out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out;
}

template <class Float>
std::optional<Float> ParseFloating(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (SameLettersIgnoringCase(text, "Infinity") || text == "\xE2\x88\x9E")
        return negative ? -std::numeric_limits<Float>::infinity() : std::numeric_limits<Float>::infinity();
    if (SameLettersIgnoringCase(text, "NaN"))
        return std::numeric_limits<Float>::quiet_NaN();
    // from_chars would itself accept "inf" or a "-" left after the sign removed above, so the text
    // must start with a digit or a point here.
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;

    // Drop the group separators of the integer part; each must follow a digit.
    std::string clean;
    clean.reserve(text.size() + 1);
    if (negative)
        clean += '-';
    // Cleared at the first character that is neither a digit nor a comma. A later comma, as in
    // "1.5,0", is copied to clean, where from_chars stops at it and the text is refused.
    bool inInteger = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ',' && inInteger) {
            // "1,,2" and ",5" fail here. Group lengths are not checked, so "1,2" reads as 12.
            if (i == 0 || text[i - 1] < '0' || text[i - 1] > '9')
                return std::nullopt;
            continue;
        }
        if (!(c >= '0' && c <= '9'))
            inInteger = false;
        clean += c;
    }
    Float value{};
    auto result =
        std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    // The error code catches out-of-range values such as "1E+999"; the pointer test catches
    // trailing characters as in "1.5x".
    if (result.ec != std::errc() || result.ptr != clean.data() + clean.size())
        return std::nullopt;
    return value;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a "-" itself, so without this test "+-5" would be read as -5.
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    Int value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}
} // namespace

std::string NumberCulture::Format(double value, std::string_view format) {
    bool grouped = !format.empty() && (format.front() == 'N' || format.front() == 'n');
    bool fixed = !format.empty() && (format.front() == 'F' || format.front() == 'f');
    if (!grouped && !fixed)
        throw std::invalid_argument(fmt::format("NumberCulture: unknown number format \"{}\"", format));
    int decimals = 2;
    if (format.size() > 1) {
        std::string_view digits = format.substr(1);
        auto result = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
        // from_chars reads a minus sign, so "N-1" parses as -1 and is caught by the range test;
        // "N2x" fails the pointer test.
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || decimals < 0 ||
            decimals > maxDecimals)
            throw std::invalid_argument(
                fmt::format("NumberCulture: unknown number format \"{}\" (decimals must be 0 to {})", format,
                            maxDecimals));
    }
    return FormatFixed(value, decimals, grouped);
}

std::string NumberCulture::FormatFixed(double value, int decimals, bool grouped) {
    // Format has checked its decimals already, but FormatFixed is public and can be called
    // directly. The check precedes the one for NaN and infinities, so a bad count throws for those
    // too.
    if (decimals < 0 || decimals > maxDecimals)
        throw std::invalid_argument(fmt::format(
            "NumberCulture: {} decimals requested, at most {} are supported", decimals, maxDecimals));
    if (auto special = NonFiniteText(value))
        return *special;
    double magnitude = std::fabs(value);
    // Room for the 309 integer digits of the largest double, the point and the decimals.
    char buffer[400];
    std::string digits;
    if (IsExactTie(magnitude, decimals)) {
        // The value has an exact expansion ending in 5 one place further; round that 5 away from zero.
        auto result =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals + 1);
        // Printing one extra decimal shows the tie exactly, and result.ptr - 1 drops its final 5:
        // 0.125 becomes "0.12", then "0.13". With no decimals 2.5 leaves "2.", so the point goes
        // as well before the 2 is raised to 3.
        digits.assign(buffer, result.ptr - 1);
        if (digits.back() == '.')
            digits.pop_back();
        IncrementLastDigit(digits);
    } else {
        // to_chars rounds the exact binary value correctly. Its own treatment of halves does not
        // matter, because ties took the other branch.
        auto result =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
        digits.assign(buffer, result.ptr);
    }
    size_t point = digits.find('.');
    std::string_view integerPart = std::string_view(digits).substr(0, point);
    std::string out;
    // The sign is decided from the rounded digits, not from the value: -0.004 with two decimals is
    // "0.00" and gets no "-".
    bool nonZero = digits.find_first_of("123456789") != std::string::npos;
    if (std::signbit(value) && nonZero)
        out += '-';
    out += grouped ? Grouped(integerPart) : std::string(integerPart);
    if (point != std::string::npos)
        out += std::string_view(digits).substr(point);
    return out;
}

std::string NumberCulture::DoubleToText(double value) {
    return ShortestText(value);
}
std::string NumberCulture::FloatToText(float value) {
    return ShortestText(value);
}
std::optional<double> NumberCulture::ParseDouble(std::string_view text) {
    return ParseFloating<double>(text);
}
std::optional<float> NumberCulture::ParseFloat(std::string_view text) {
    return ParseFloating<float>(text);
}

std::string NumberCulture::Int64ToText(int64_t value) {
    char buffer[24];
    // The longest result, the smallest int64_t, takes 20 characters, so the buffer always suffices
    // and the error code needs no test.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<int64_t> NumberCulture::ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}
std::optional<int32_t> NumberCulture::ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}

} // namespace ec
