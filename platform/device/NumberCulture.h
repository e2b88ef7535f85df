#pragma once
// Number texts in the one culture the game uses, "en-us", whatever the machine's locale says: "," groups
// integer digits in threes, "." separates decimals, a leading "-" marks negative numbers. Built on
// std::to_chars/from_chars, which never consult the process locale.
//
// Formats: "N<d>" is the number rounded to d decimals (0..15) with grouped integer digits, "F<d>" the
// same without grouping; "N" and "F" alone mean two decimals. Rounding works on the exact binary value
// and takes halves away from zero, so 0.125 is "0.13" and 2.5 in "N0" is "3"; 1.005, which is stored as
// 1.00499999..., becomes "1.00". A result that rounds to zero never carries a "-".
//
// Default text of a double: the shortest decimal text that parses back to the same double. It is plain
// positional notation when the decimal exponent is within -5 < e < 15 ("0.5", "1234.5678", "0.0001",
// "123456789012345") and scientific beyond ("1E+15", "1.5E-07", "1.2345678901234568E+20"). Infinities and
// NaN are "Infinity", "-Infinity", "NaN"; negative zero is "-0".
//
// Parsing accepts what the formatters write and the usual hand-written forms: surrounding white space,
// a leading "+" or "-", "," group separators in the integer part (as in "1,234.5"), an exponent with "e"
// or "E", and "Infinity", "∞", "NaN" in any case. Anything else, and values beyond the double range, give
// no value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ec {

class NumberCulture {
public:
    static constexpr std::string_view Name() { return "en-us"; }

    // Throws std::invalid_argument naming the format when it is not one of the forms above.
    static std::string Format(double value, std::string_view format);
    static std::string FormatFixed(double value, int decimals, bool grouped);

    static std::string DoubleToText(double value);
    static std::string FloatToText(float value);
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

    // Decimal digits with a leading "-" when negative; parsing allows surrounding white space and a
    // leading sign, nothing else, and refuses values outside the type's range.
    static std::string Int64ToText(int64_t value);
    static std::optional<int64_t> ParseInt64(std::string_view text);
    static std::optional<int32_t> ParseInt32(std::string_view text);
};

} // namespace ec
