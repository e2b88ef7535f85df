/*
 * Checks number formatting and parsing against fixed tables of en-US texts, and checks that these
 * texts do not depend on the locale of the process. The ordinary tests walk the tables for
 * formats, default texts and parsing one by one. The locale tests first switch the C++ or the C
 * locale to a decimal comma and then call ExpectCulturePinned, which walks all three again.
 * Locales are process-wide, so the fixture puts the classic ones back after each of those tests.
 */
#include "NumberCulture.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace ec {
namespace {

struct FormatCase {
    double value;
    const char* format;
    const char* expected;
};

// N groups the thousands and F does not, so 1234.5 gives "1,234.5" as N1 and "1234.5" as F1. The
// number after the letter is the count of decimals, a bare N means two, and a small n works like
// the capital.
const FormatCase formatCases[] = {
    {0, "N0", "0"},
    {999, "N0", "999"},
    {999.6, "N0", "1,000"},
    {1234.5, "N2", "1,234.50"},
    {1234.5, "N1", "1,234.5"},
    {1234.5, "N0", "1,235"},
    {250000, "N0", "250,000"},
    {1234567.891, "N2", "1,234,567.89"},
    {-1234567.891, "N2", "-1,234,567.89"},
    {12.345, "N1", "12.3"},
    {1.5, "N2", "1.50"},
    // Halves away from zero, on exact binary halves.
    {0.5, "N0", "1"},
    {1.5, "N0", "2"},
    {2.5, "N0", "3"},
    {-2.5, "N0", "-3"},
    {0.125, "N2", "0.13"},
    {0.375, "N2", "0.38"},
    {-0.125, "N2", "-0.13"},
    {0.25, "N1", "0.3"},
    {999.995, "N2", "1,000.00"},
    {9999999.5, "N0", "10,000,000"},
    // 1.005 is stored as 1.00499999999999989..., so it rounds down.
    {1.005, "N2", "1.00"},
    // Nothing that rounds to zero carries a sign.
    {-0.001, "N2", "0.00"},
    {-0.4, "N0", "0"},
    {-0.0, "N1", "0.0"},
    {0, "N2", "0.00"},
    {100, "N", "100.00"},
    {1234.5, "F1", "1234.5"},
    {-1234567.5, "F0", "-1234568"},
    {1e21, "N0", "1,000,000,000,000,000,000,000"},
    {123.456, "n1", "123.5"},
    {std::numeric_limits<double>::infinity(), "N2", "Infinity"},
    {-std::numeric_limits<double>::infinity(), "N0", "-Infinity"},
    {std::nan(""), "N2", "NaN"},
};

struct TextCase {
    double value;
    const char* expected;
};

// Plain digits are used while the decimal exponent lies between -4 and 14: 0.0001 stays as it is
// while 0.00001 becomes 1E-05, and 123456789012345 stays while 1e15 becomes 1E+15. Negative zero
// keeps its sign here, although Format drops it.
const TextCase textCases[] = {
    {0, "0"},
    {-0.0, "-0"},
    {1, "1"},
    {200, "200"},
    {100000, "100000"},
    {0.5, "0.5"},
    {0.1, "0.1"},
    {1234.5678, "1234.5678"},
    {-1234.5678, "-1234.5678"},
    {8000, "8000"},
    {0.0001, "0.0001"},
    {0.00001, "1E-05"},
    {1.5e-7, "1.5E-07"},
    {123456789012345, "123456789012345"},
    {1e15, "1E+15"},
    {1e20, "1E+20"},
    {1.2345678901234568e20, "1.2345678901234568E+20"},
    {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
    {5e-324, "5E-324"},
    {1.0 / 3.0, "0.3333333333333333"},
    {std::numeric_limits<double>::infinity(), "Infinity"},
    {-std::numeric_limits<double>::infinity(), "-Infinity"},
    {std::nan(""), "NaN"},
};

struct ParseCase {
    const char* text;
    // No value means that the text must be refused, which is different from reading it as zero.
    std::optional<double> expected;
};

// Commas between digits ahead of the decimal point are skipped without checking the size of the
// groups; a leading comma, or one after the point, makes the text invalid. A number too large for
// a double, such as 1e999, is refused rather than read as infinity.
const ParseCase parseCases[] = {
    {"0", 0.0},
    {"1234.5678", 1234.5678},
    {"  42  ", 42.0},
    {"+7", 7.0},
    {"-0.5", -0.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"1,234.5", 1234.5},
    {"1,234,567", 1234567.0},
    {"1E+20", 1e20},
    {"1.5e-07", 1.5e-7},
    {"infinity", std::numeric_limits<double>::infinity()},
    {"-Infinity", -std::numeric_limits<double>::infinity()},
    {"\xE2\x88\x9E", std::numeric_limits<double>::infinity()},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"abc", std::nullopt},
    {"12abc", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1,5", 15.0}, // "," is a group separator in en-us, never a decimal point
    {",5", std::nullopt},
    {"1.5,0", std::nullopt},
    {"0x10", std::nullopt},
    {"--1", std::nullopt},
    {"1e999", std::nullopt},
};

// The expectations do not stop at the first mismatch, so one run lists each row that a locale
// disturbs.
void ExpectCulturePinned() {
    for (const FormatCase& c : formatCases)
        EXPECT_EQ(NumberCulture::Format(c.value, c.format), c.expected) << c.value << " as " << c.format;
    for (const TextCase& c : textCases)
        EXPECT_EQ(NumberCulture::DoubleToText(c.value), c.expected);
    for (const ParseCase& c : parseCases) {
        std::optional<double> parsed = NumberCulture::ParseDouble(c.text);
        EXPECT_EQ(parsed, c.expected) << "\"" << c.text << "\"";
    }
    EXPECT_EQ(NumberCulture::Int64ToText(1797519605000), "1797519605000");
    EXPECT_EQ(NumberCulture::ParseInt64("1797519605000"), 1797519605000);
}

TEST(NumberCultureTest, FormatsNumbers) {
    for (const FormatCase& c : formatCases)
        EXPECT_EQ(NumberCulture::Format(c.value, c.format), c.expected) << c.value << " as " << c.format;
}

TEST(NumberCultureTest, UnknownFormatsAreRefusedByName) {
    // A precision can be wrong as well as a letter: N16 asks for too many decimals, N-1 for a
    // negative count, and N2x has text left over after a good start.
    for (const char* format : {"", "X2", "N16", "N-1", "N2x", "C2"}) {
        try {
            NumberCulture::Format(1.0, format);
            // Reached only if Format returned instead of throwing.
            ADD_FAILURE() << "format \"" << format << "\" was accepted";
        } catch (const std::invalid_argument& error) {
            // The message has to contain the refused format in quotes; for the empty format that
            // is just a pair of quotes.
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + format + "\""), std::string::npos)
                << error.what();
        }
    }
}

TEST(NumberCultureTest, DefaultTextIsTheShortestThatReadsBack) {
    for (const TextCase& c : textCases)
        EXPECT_EQ(NumberCulture::DoubleToText(c.value), c.expected);
    // Widened to double, 0.1f is 0.10000000149011612, so the shortest text has to be found at
    // float precision.
    EXPECT_EQ(NumberCulture::FloatToText(0.1f), "0.1");
    EXPECT_EQ(NumberCulture::FloatToText(16777216.0f), "16777216");
}

TEST(NumberCultureTest, DefaultTextRoundTripsExactly) {
    // A fixed pseudo-random walk over many magnitudes, including sub-normal and huge values.
    uint64_t bits = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        // Three shifts and exclusive-ors give the next pattern. A start other than zero never
        // leads to zero, and the same values come up in each run, so a failure can be repeated.
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double value;
        // Copying the bytes takes the pattern as it is; a cast would convert the integer to a
        // nearby number instead.
        std::memcpy(&value, &bits, sizeof value);
        // Patterns whose exponent bits are all ones are infinities or NaNs. Infinity has its own
        // rows in the tables, and NaN is checked after the loop.
        if (!std::isfinite(value))
            continue;
        std::optional<double> back = NumberCulture::ParseDouble(NumberCulture::DoubleToText(value));
        ASSERT_TRUE(back.has_value()) << NumberCulture::DoubleToText(value);
        // Comparing bytes is stricter than ==, which would let a zero with the wrong sign pass.
        ASSERT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << NumberCulture::DoubleToText(value);
    }
    std::optional<double> nan = NumberCulture::ParseDouble(NumberCulture::DoubleToText(std::nan("")));
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(NumberCultureTest, ParsesDoubles) {
    for (const ParseCase& c : parseCases)
        EXPECT_EQ(NumberCulture::ParseDouble(c.text), c.expected) << "\"" << c.text << "\"";
    EXPECT_EQ(NumberCulture::ParseFloat("0.1"), 0.1f);
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38, so it has to be refused
    // and not turned into infinity.
    EXPECT_EQ(NumberCulture::ParseFloat("1e39"), std::nullopt);
}

TEST(NumberCultureTest, IntegerTextAndParse) {
    EXPECT_EQ(NumberCulture::Int64ToText(0), "0");
    EXPECT_EQ(NumberCulture::Int64ToText(-62135596800000), "-62135596800000");
    // The smallest value has no positive counterpart in 64 bits, so writing the sign and then
    // negating the number would overflow.
    EXPECT_EQ(NumberCulture::Int64ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    struct Case {
        const char* text;
        std::optional<int64_t> expected;
    };
    // Integers are read more strictly than doubles: blanks around the number and one sign are
    // accepted, but "1,000" is refused although ParseDouble allows group commas. The row ending in
    // 808 is one past the largest value.
    const Case cases[] = {
        {"1797519605000", 1797519605000},
        {" -42 ", -42},
        {"+42", 42},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"12.5", std::nullopt},
        {"1,000", std::nullopt},
        {"+-1", std::nullopt},
        {"0x1F", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberCulture::ParseInt64(c.text), c.expected) << "\"" << c.text << "\"";
    EXPECT_EQ(NumberCulture::ParseInt32("2147483647"), 2147483647);
    // One more than the largest 32-bit value is refused instead of wrapping round to a negative
    // number.
    EXPECT_EQ(NumberCulture::ParseInt32("2147483648"), std::nullopt);
}

// A C++ global locale whose numbers use "," for decimals and "." for groups, built in, so it exists on
// every machine.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's code is the size of the group, so this is the value 3, not the digit "3",
    // whose code is 51.
    std::string do_grouping() const override { return "\3"; }
};

class CommaLocaleTest : public ::testing::Test {
protected:
    ~CommaLocaleTest() override {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(CommaLocaleTest, TextsStayEnUsUnderACppGlobalLocaleWithCommaDecimals) {
    // The locale takes ownership of the facet and deletes it with its last reference, so there is
    // no delete here.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectCulturePinned();
}

// Tries the usual names of a comma-decimal C locale, then builds de_DE from the system's locale sources
// into a private folder when localedef and the sources are there.
bool SetCommaCLocale(const std::filesystem::path& privateLocales) {
    // setlocale returns null for a name that is not installed. The decimal point is checked too,
    // so a name that is accepted but still writes a point does not count. On success the locale
    // stays in force for the caller.
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',')
            return true;
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE") ||
        std::system("command -v localedef >/dev/null 2>&1") != 0)
        return false;
    std::string command =
        "localedef -i de_DE -f UTF-8 " + (privateLocales / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    // The exit status is not used; whether the build worked is decided by the setlocale call
    // below.
    std::system(command.c_str());
    // The C library looks in this folder for the name de_DE.UTF-8, which is why the output above
    // has exactly that name. The variable stays set on return, and the caller removes it.
    setenv("LOCPATH", privateLocales.c_str(), 1);
    bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',';
    return ok;
}

TEST_F(CommaLocaleTest, TextsStayEnUsUnderACLocaleWithCommaDecimals) {
    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("edgecart-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    bool available = SetCommaCLocale(folder);
    if (available) {
        // Shows the locale is in force: the C library itself now writes a comma.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        EXPECT_STREQ(buffer, "1,5");
        ExpectCulturePinned();
    }
    // The clean-up stands before the skip because GTEST_SKIP returns from the test at once. The
    // classic locale is restored before the folder that may hold the current one is deleted.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    if (!available)
        GTEST_SKIP()
            << "no C locale with a comma decimal separator is installed (de_DE.UTF-8 and others), and none "
               "could be built with localedef; the C++ global locale case above still ran";
}

} // namespace
} // namespace ec
