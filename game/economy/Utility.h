#pragma once
// Utility: small class-wide helpers of the economy. FormatK is the one formatter of money amounts and
// prices on screen (1500 -> "1.50k", 2500000000 -> "2.50B"); beside it stand the countdown text, the
// last-exit time kept under "lastExitTime", a few rounding and integer helpers and an in-place shuffle.
// Every number text is written in the pinned "en-us" culture of NumberCulture, so a machine whose locale
// writes "1,5" still shows and stores "1.5". Main thread only.

#include "Math.h"
#include "NumberCulture.h"
#include "Random.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ec {

class Utility {
public:
    // Interface tints kept for the widgets; no helper here reads them.
    static constexpr Color enabledColor{1, 1, 1, 1};
    static constexpr Color disabledColor{1, 1, 1, 0.5f};
    static constexpr Color exploredAlpha{1, 1, 1, 0.75f};
    static constexpr Color zeroAlpha{1, 1, 1, 0};
    // The culture every text here is written in.
    static constexpr std::string_view ci = NumberCulture::Name();

    static constexpr std::array<std::string_view, 16> categorySuffixes{
        "", "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N", "D", "U", "Du", "Tr", "Qu"};
    // FormatK's suffixes, by how many times the value was divided by 1000.
    static constexpr std::array<std::string_view, 23> shortNotation{
        "",  "k", "M", "B", "T",  "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc",
        "U", "D", "a", "j", "aa", "jj", "!",  "!!", "ss", "dd", "nn"};

    // Whole seconds since the last exit, set by DateTimeSinceLastExit.
    static inline int32_t bonusTimeInSeconds = 0;

    // Below maxValue the amount is written in lowDecimalFormat ("N0", "N1", "N2"; "N0" for small non-zero
    // amounts when isIgnoreLowDecWhenLessThanMinValue). From maxValue on it is divided by 1000 until its
    // rounded value falls below minValue and gets the matching suffix; with autoFormat the decimals follow
    // the integer digits left (1 -> N2, 2 -> N1, 3 to 5 -> N0). No text for an amount beyond the suffix
    // table or one that is not finite. Throws std::invalid_argument for a format NumberCulture refuses.
    static std::optional<std::string> FormatK(double target, std::string_view lowDecimalFormat = "N0",
                                              int32_t maxValue = 1000, int32_t minValue = 1000,
                                              bool isIgnoreLowDecWhenLessThanMinValue = false,
                                              bool autoFormat = true);

    // The countdown text of seconds + 1: "mm:ss", or "h:mm:ss" from one hour on (hours not padded).
    static std::string ConvertToTime(float seconds);

    // Now as Unix milliseconds (device clock).
    static double DateToTimeUnix();
    // Seconds from 1900-01-01 00:00:00 to the device's local wall-clock time now.
    static double LocalTime();

    // The last exit moment in LocalTime() seconds, kept as text under "lastExitTime"; 0 when none. A stored
    // text that is not a number reads as none, with an error line naming the key.
    static double LastExitTime();
    static void SetLastExitTime(double value);
    // "2 hours, 5 seconds" since the last exit, or no text when none is stored.
    static std::optional<std::string> DateTimeSinceLastExit();

    static double Truncate2(double value, int32_t digits);
    // Rounds to `digits` significant digits (halves to even); values of fewer digits, zero and negative
    // values come back unchanged.
    static double RoundToX(double num, int32_t digits = 2);
    static double RoundToXFromEnd(double num, int32_t digits);
    static double RoundToXFromEnd(double num);

    // 0 for n <= 0, Fib(1) = Fib(2) = 1; wraps around past Fib(92) like 64-bit arithmetic does.
    static int64_t Fib(int32_t n);
    // x!; Fac(0) = 1. Throws std::invalid_argument for a negative x.
    static int64_t Fac(int64_t x);
    // id wrapped into 0 <= result < length; 0 when length is 0.
    static int32_t Repeat(int32_t id, int32_t length);
    // The first run of decimal digits in `str`; no value when there is none or it exceeds 32 bits.
    static std::optional<int32_t> GetNumberFromString(std::string_view str);

    // Fisher-Yates from the end, drawing from the game's seeded generator so seeded runs repeat.
    template <class Range>
    static Range& ShuffleArray(Range& a) {
        auto count = static_cast<int>(std::size(a));
        for (int i = count - 1; i >= 1; --i) {
            int j = Random::Range(0, i + 1);
            using std::swap;
            swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
        }
        return a;
    }

    // The origin of the main camera's ray through the pointer, with z = 0; the origin of the world, with an
    // error line, when there is no main camera.
    static Vector3 MousePointInWorld();

    static constexpr std::string_view lastExitTimeKey = "lastExitTime";
};

} // namespace ec
