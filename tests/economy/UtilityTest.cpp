// Utility: the money formatter's worked results, the countdown and since-last-exit texts, and the small
// arithmetic helpers.

#include "economy/Utility.h"

#include "EconomyTest.h"
#include "economy/CacheUtil.h"
#include "economy/PrefsStore.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ec::test {
namespace {

// One row of the table. The first six members go to FormatK in this order, and the rows fill them
// by position, so the two int32_t limits and the two flags are easy to swap unnoticed. An expected
// value of nullopt means that FormatK gives no text.
struct FormatCase {
    double value;
    const char* format;
    int32_t maxValue;
    int32_t minValue;
    bool ignoreLowDecimals;
    bool autoFormat;
    std::optional<std::string> expected;
};

// googletest finds this by argument-dependent lookup and prints it for a failing row. The two
// flags are left out, so the two rows for 500 with N2, which differ in ignoreLowDecimals, print
// alike.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << "FormatK(" << c.value << ", " << c.format << ", " << c.maxValue << ", " << c.minValue << ")";
}

class FormatKTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatKTest, GivesTheWorkedResult) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(Utility::FormatK(c.value, c.format, c.maxValue, c.minValue, c.ignoreLowDecimals, c.autoFormat),
              c.expected);
}

// The short form keeps three significant digits: 12345 is 12.345 thousands and shows as 12.3k.
// Rounding can carry into the next suffix, so 999999 gives 1.00M and not 1,000k, but 999.6 is
// below maxValue before rounding and stays plain as 1,000. With limits of 1000000 and 100000,
// 5000000 is divided once to 5000, which is under minValue, so it stops at k. The negative row is
// written in full whatever its size.
INSTANTIATE_TEST_SUITE_P(
    WorkedResults, FormatKTest,
    ::testing::Values(
        // The defaults used by every money label and price.
        FormatCase{0, "N0", 1000, 1000, false, true, "0"},
        FormatCase{999, "N0", 1000, 1000, false, true, "999"},
        FormatCase{999.6, "N0", 1000, 1000, false, true, "1,000"},
        FormatCase{1000, "N0", 1000, 1000, false, true, "1.00k"},
        FormatCase{1500, "N0", 1000, 1000, false, true, "1.50k"},
        FormatCase{12345, "N0", 1000, 1000, false, true, "12.3k"},
        FormatCase{123456, "N0", 1000, 1000, false, true, "123k"},
        FormatCase{999999, "N0", 1000, 1000, false, true, "1.00M"},
        FormatCase{1234567, "N0", 1000, 1000, false, true, "1.23M"},
        FormatCase{2500000000, "N0", 1000, 1000, false, true, "2.50B"},
        FormatCase{-5000, "N0", 1000, 1000, false, true, "-5,000"},
        // The roulette's money prize.
        FormatCase{250000, "N0", 1000000, 100000, false, true, "250,000"},
        FormatCase{5000000, "N0", 1000000, 100000, false, true, "5,000k"},
        // Low decimals dropped below minValue, but not for zero.
        FormatCase{500, "N2", 1000, 1000, true, true, "500"},
        FormatCase{0, "N2", 1000, 1000, true, true, "0.00"},
        FormatCase{500, "N2", 1000, 1000, false, true, "500.00"},
        // Without auto the caller's format stays.
        FormatCase{12340, "N2", 1000, 1000, false, false, "12.34k"},
        // The last suffix, and one step beyond the table.
        FormatCase{1.5e66, "N0", 1000, 1000, false, true, "1.50nn"},
        FormatCase{1.5e69, "N0", 1000, 1000, false, true, std::nullopt},
        // Values without a short form, and a minValue that every value would pass.
        FormatCase{std::numeric_limits<double>::infinity(), "N0", 1000, 1000, false, true, std::nullopt},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), "N0", 1000, 1000, false, true, std::nullopt},
        FormatCase{5000, "N0", 1000, 0, false, true, std::nullopt}));

TEST(FormatKErrors, UnknownFormatIsNamed) {
    try {
        Utility::FormatK(1, "X7");
        // Reached when FormatK returns instead of throwing. The try block is used because the
        // message must be examined as well as the type.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("X7"), std::string::npos) << e.what();
    }
}

// A comma-decimal C locale: an installed one, or de_DE built with localedef into `folder`.
bool UseCommaLocale(const std::filesystem::path& folder) {
    // setlocale returns null for a locale that is not installed. On success the whole process
    // stays in the new locale, which the caller has to set back.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',')
            return true;
    // Building the locale needs both its source text and the localedef tool, so either one missing
    // ends the attempt here.
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE") ||
        std::system("command -v localedef >/dev/null 2>&1") != 0)
        return false;
    // The slash in the output path makes localedef write a directory there. Its name has to match
    // the one passed to setlocale below.
    std::string command =
        "localedef -i de_DE -f UTF-8 " + (folder / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    // glibc searches LOCPATH for locale directories, so it must be set before the next setlocale
    // call.
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',';
}

class CommaLocaleTest : public EconomyTest {};

TEST_F(CommaLocaleTest, AmountsAndStoredDoublesIgnoreTheProcessLocale) {
    // A machine whose locale writes "1,5" must still show and store the game's own forms.
    bool available = UseCommaLocale(folder.Path());
    // The checks in this block are EXPECTs, which carry on after a failure, so the locale and
    // LOCPATH are restored below in each case. An ASSERT here would return early and leave the
    // comma locale to later tests.
    if (available) {
        EXPECT_EQ(Utility::FormatK(1234567), "1.23M");
        EXPECT_EQ(Utility::FormatK(999.6), "1,000");
        // The maxValue of 1000000 keeps 1234.5 from being shortened, so the grouping comma and the
        // decimal point both show.
        EXPECT_EQ(Utility::FormatK(1234.5, "N1", 1000000), "1,234.5");
        CacheUtil::Set("money", 1.5);
        EXPECT_EQ(PrefsStore::GetString("money"), "1.5");
        // The value is read back while the comma locale is still active. A locale-bound parser
        // would stop at the point in "1.5" and give 1.
        Relaunch();
        EXPECT_EQ(CacheUtil::Get("money", 0.0), 1.5);
    }
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    // GTEST_SKIP returns from the test, so it comes after the restoring calls.
    if (!available)
        GTEST_SKIP() << "no comma-decimal C locale is installed and none could be built with localedef";
}

TEST(ConvertToTime, AddsOneSecondAndShowsHoursFromOneHour) {
    struct Case {
        float seconds;
        const char* expected;
    };
    // The added second carries through the parts: 3599 becomes 3600 and shows as 1:00:00. Hours do
    // not wrap into days, so 90000 becomes 90001, which is 25:00:01.
    for (Case c : {Case{0, "00:01"}, Case{59, "01:00"}, Case{3598, "59:59"}, Case{3599, "1:00:00"},
                   Case{3600, "1:00:01"}, Case{90000, "25:00:01"}})
        EXPECT_EQ(Utility::ConvertToTime(c.seconds), c.expected) << c.seconds;
}

TEST(Arithmetic, FibonacciAndFactorial) {
    EXPECT_EQ(Utility::Fib(-3), 0);
    EXPECT_EQ(Utility::Fib(0), 0);
    EXPECT_EQ(Utility::Fib(1), 1);
    EXPECT_EQ(Utility::Fib(2), 1);
    EXPECT_EQ(Utility::Fib(10), 55);
    // The largest Fibonacci number that fits a signed 64-bit integer; the 93rd would overflow.
    EXPECT_EQ(Utility::Fib(92), 7540113804746346429);
    EXPECT_EQ(Utility::Fac(0), 1);
    EXPECT_EQ(Utility::Fac(5), 120);
    // The largest factorial that fits a signed 64-bit integer.
    EXPECT_EQ(Utility::Fac(20), 2432902008176640000);
    EXPECT_THROW(Utility::Fac(-1), std::invalid_argument);
}

TEST(Arithmetic, Rounding) {
    // The second argument is the number of leading digits kept: 12345 becomes 12.345, rounds to 12
    // and scales back to 12000. A number with no more digits than that, such as 12 below, is
    // unchanged.
    EXPECT_EQ(Utility::RoundToX(12345, 2), 12000);
    EXPECT_EQ(Utility::RoundToX(12, 2), 12);
    EXPECT_EQ(Utility::RoundToX(12500, 2), 12000); // halves to even
    EXPECT_EQ(Utility::RoundToX(13500, 2), 14000);
    EXPECT_EQ(Utility::RoundToX(0, 2), 0);
    // Negative input comes back unrounded.
    EXPECT_EQ(Utility::RoundToX(-12345, 2), -12345);
    // Here the second argument counts digits after the point. Without it, as in the calls further
    // down, the step depends on the size of the value: 12345 is rounded as 123.45 hundreds, giving
    // 12300.
    EXPECT_DOUBLE_EQ(Utility::RoundToXFromEnd(1.2345, 2), 1.23);
    EXPECT_DOUBLE_EQ(Utility::RoundToXFromEnd(2.5, 0), 2);
    EXPECT_EQ(Utility::RoundToXFromEnd(12345.0), 12300);         // above 10^4: hundreds
    EXPECT_EQ(Utility::RoundToXFromEnd(123456789.0), 123457000); // above 10^7: thousands
    EXPECT_EQ(Utility::RoundToXFromEnd(25.0), 20);               // tens, halves to even
    EXPECT_FLOAT_EQ(static_cast<float>(Utility::Truncate2(1.239, 2)), 1.23f);
    // Truncation goes toward zero; rounding down would give -1.24.
    EXPECT_FLOAT_EQ(static_cast<float>(Utility::Truncate2(-1.239, 2)), -1.23f);
}

TEST(Arithmetic, RepeatWrapsIntoTheRange) {
    // A length of 0 gives 0 instead of a division by zero. The -1 row shows the difference from
    // the % operator, which would give -1 and not 4.
    EXPECT_EQ(Utility::Repeat(7, 0), 0);
    EXPECT_EQ(Utility::Repeat(7, 5), 2);
    EXPECT_EQ(Utility::Repeat(-1, 5), 4);
    EXPECT_EQ(Utility::Repeat(5, 5), 0);
}

TEST(Arithmetic, NumberFromString) {
    // The first run of digits counts and later ones are ignored. A run too large for a 32-bit int,
    // as in the last row, gives nullopt and not a clipped number.
    EXPECT_EQ(Utility::GetNumberFromString("Level 12 (Clone) 7"), 12);
    EXPECT_EQ(Utility::GetNumberFromString("gift_3"), 3);
    EXPECT_EQ(Utility::GetNumberFromString("none"), std::nullopt);
    EXPECT_EQ(Utility::GetNumberFromString("x99999999999"), std::nullopt);
}

TEST(Shuffle, IsASeededPermutation) {
    // Reseeding inside the lambda makes each result depend on its seed alone, not on random
    // numbers drawn earlier.
    auto shuffled = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<int> values(20);
        std::iota(values.begin(), values.end(), 0);
        Utility::ShuffleArray(values);
        return values;
    };
    std::vector<int> a = shuffled(7);
    EXPECT_EQ(a, shuffled(7));
    EXPECT_NE(a, shuffled(8));
    // Sorting a copy and comparing it with 0 to 19 shows that no value was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
}

class LastExitTest : public EconomyTest {};

TEST_F(LastExitTest, NoTextWithoutAStoredExit) {
    // An exit time of 0 stands for no stored exit.
    EXPECT_EQ(Utility::LastExitTime(), 0);
    EXPECT_EQ(Utility::DateTimeSinceLastExit(), std::nullopt);
}

TEST_F(LastExitTest, ListsTheNonZeroPartsAndAlwaysSeconds) {
    struct Case {
        TimeSpan away;
        const char* expected;
    };
    // A year counts as 365 days and a month as 30, so 400 days split into 365 + 30 + 5. Parts that
    // are zero are left out except the seconds, and unit names stay plural even for 1.
    for (Case c : {Case{TimeSpan(0, 2, 0, 5), "2 hours, 5 seconds"},
                   Case{TimeSpan(400, 3, 0, 0), "1 years, 1 months, 5 days, 3 hours, 0 seconds"},
                   Case{TimeSpan(0, 0, 1, 0), "1 minutes, 0 seconds"}}) {
        // The exit is stored at the current clock time and the clock then moves by the row's span,
        // so the difference is that span. Each row overwrites the exit of the one before.
        Utility::SetLastExitTime(Utility::LocalTime());
        Clock::Advance(c.away);
        EXPECT_EQ(Utility::DateTimeSinceLastExit(), c.expected);
        // The same absence is also available as a plain count: 2 hours and 5 seconds is 7205.
        EXPECT_EQ(Utility::bonusTimeInSeconds, static_cast<int32_t>(c.away.TotalSeconds()));
    }
}

TEST_F(LastExitTest, StoredAsLocaleFreeTextSince1900) {
    // 2026-12-17 15:00:00 is 4,006,508,400 s after 1900-01-01 on the device's wall clock (UTC here).
    EXPECT_DOUBLE_EQ(Utility::LocalTime(), 4006508400.0);
    Utility::SetLastExitTime(1234.5);
    EXPECT_EQ(PrefsStore::GetString("lastExitTime"), "1234.5");
    EXPECT_EQ(Utility::LastExitTime(), 1234.5);
}

TEST_F(LastExitTest, UnreadableStoredTextReadsAsNoExit) {
    // The expected error is announced before the read that logs it.
    ExpectError(
        "Utility: the stored \"lastExitTime\" is not a number (\"yesterday\"); reading it as no exit time");
    PrefsStore::SetString("lastExitTime", "yesterday");
    EXPECT_EQ(Utility::DateTimeSinceLastExit(), std::nullopt);
    EXPECT_TRUE(std::any_of(Lines().begin(), Lines().end(), [](const LogLine& l) {
        return l.level == LogLevel::Error && l.text.find("\"lastExitTime\"") != std::string::npos;
    }));
    // Reading does not repair or erase the unreadable text.
    EXPECT_EQ(PrefsStore::GetString("lastExitTime"), "yesterday");
}

} // namespace
} // namespace ec::test
