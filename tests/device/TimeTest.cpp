/*
 * Checks time spans, dates with an offset and HTTP date texts against fixed expected values,
 * without reading the system clock. The tests build on each other: spans serve as offsets and as
 * differences between dates, and HTTP dates are parsed into the same date type. Two ideas run
 * through them: a date is an instant plus an offset, with equality looking at the instant alone,
 * and fractions are rounded to whole milliseconds.
 */
#include "DateTime.h"
#include "HttpDate.h"
#include "TimeSpan.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace ec {
namespace {

// The parts are days, hours, minutes, seconds and milliseconds. The first span is 86400 + 7200 +
// 180 + 4.005 = 93784.005 seconds.
TEST(TimeSpanTest, ComponentsKeepTheSignOfTheSpan) {
    TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93784.005);
    // 30 hours and 5 seconds are 1 day, 6 hours and 5 seconds. Negated, each nonzero part turns
    // negative, so the parts still add up to the whole; there is no rounding down to -2 days with
    // positive hours.
    TimeSpan negative = -TimeSpan(0, 30, 0, 5);
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -6);
    EXPECT_EQ(negative.Minutes(), 0);
    EXPECT_EQ(negative.Seconds(), -5);
    EXPECT_DOUBLE_EQ(negative.TotalHours(), -(30 + 5.0 / 3600));
    // Components may exceed their usual range on the way in.
    EXPECT_EQ(TimeSpan(0, 0, 90, 0), TimeSpan(0, 1, 30, 0));
}

// Halves round away from zero: 1000.4 ms becomes 1000, 1000.5 becomes 1001 and -1000.5 becomes
// -1001. A value such as 1e300 seconds does not fit a 64-bit millisecond count and must throw, not
// wrap around.
TEST(TimeSpanTest, FractionsRoundToTheNearestMillisecond) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.0004).TotalMillisecondsWhole(), 1000);
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).TotalMillisecondsWhole(), 1001);
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0005).TotalMillisecondsWhole(), -1001);
    EXPECT_EQ(TimeSpan::FromHours(2), TimeSpan(0, 2, 0, 0));
    EXPECT_EQ(TimeSpan::FromDays(1.5), TimeSpan(1, 12, 0, 0));
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::out_of_range);
}

TEST(TimeSpanTest, TextIsTheConstantSpanForm) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    // Days appear only when there are some, followed by a dot, and are not grouped into longer
    // units. A fraction has seven digits, so 500 ms reads .5000000. A negative span gets one minus
    // sign in front of the whole text.
    const Case cases[] = {
        {TimeSpan(), "00:00:00"},
        {TimeSpan(0, 1, 59, 58), "01:59:58"},
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {TimeSpan(400, 0, 0, 0), "400.00:00:00"},
        {TimeSpan(0, 0, 0, 1, 500), "00:00:01.5000000"},
        {-TimeSpan(0, 0, 10, 0), "-00:10:00"},
        {-TimeSpan(2, 3, 0, 0), "-2.03:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.span.ToString(), c.expected);
}

TEST(DateTimeTest, CalendarFieldsReadTheWallClockOfTheOffset) {
    DateTime utc = DateTime::FromCivil(2026, 12, 17, 15, 0, 0);
    EXPECT_EQ(utc.UnixMillis(), 1797519600000);
    // Nine hours on from 15:00 is midnight of the 18th. The fields change but the instant does
    // not, so the two dates are equal while their wall clocks differ.
    DateTime tokyo = utc.ToOffset(TimeSpan(0, 9, 0, 0));
    EXPECT_EQ(tokyo.Day(), 18);
    EXPECT_EQ(tokyo.Hour(), 0);
    EXPECT_EQ(tokyo, utc);
    EXPECT_FALSE(tokyo.SameWallClock(utc));
    // 10:00 at five hours behind UTC is 15:00 UTC, so the offset is subtracted when a civil time
    // is turned into an instant.
    DateTime newYork = DateTime::FromCivil(2026, 12, 17, 10, 0, 0, 0, -TimeSpan(0, 5, 0, 0));
    EXPECT_EQ(newYork, utc);
    EXPECT_EQ(newYork.ToUtc().Hour(), 15);
    EXPECT_EQ(utc.DayOfWeek(), 4); // Thursday
    EXPECT_EQ(utc.DayOfYear(), 351);
    // 31 days of January plus 29 of February make 60, which holds just in a leap year.
    EXPECT_EQ(DateTime::FromCivil(2028, 2, 29).DayOfYear(), 60);
}

TEST(DateTimeTest, ExtremesAndBeforeTheEpoch) {
    DateTime min = DateTime::MinValue();
    EXPECT_EQ(min.UnixMillis(), -62135596800000);
    EXPECT_EQ(min.Year(), 1);
    EXPECT_EQ(min.Month(), 1);
    EXPECT_EQ(min.Day(), 1);
    EXPECT_EQ(min.DayOfWeek(), 1); // a Monday
    DateTime max = DateTime::MaxValue();
    EXPECT_EQ(max.Year(), 9999);
    EXPECT_EQ(max.Millisecond(), 999);
    // One millisecond before the epoch belongs to the previous day. Division has to round down
    // here: rounding towards zero would give 1 January 1970 with a negative time of day.
    DateTime before = DateTime::FromUnixMillis(-1);
    EXPECT_EQ(before.Year(), 1969);
    EXPECT_EQ(before.Hour(), 23);
    EXPECT_EQ(before.Second(), 59);
    EXPECT_EQ(before.Millisecond(), 999);
    EXPECT_EQ(before.ToString(), "1969-12-31 23:59:59.999 +00:00");
}

// The day limit depends on month and year: 29 February is refused in 2026 and accepted in 2028.
// The exception text must contain the name of the bad field, and for days the number too.
TEST(DateTimeTest, InvalidFieldsAreRefusedByName) {
    struct Case {
        int year, month, day, hour;
        const char* field;
    };
    const Case cases[] = {
        {2026, 13, 1, 0, "month"}, {2026, 2, 29, 0, "day 29"}, {2026, 4, 31, 0, "day 31"},
        {2026, 1, 0, 0, "day 0"},  {2026, 1, 1, 24, "hour"},   {0, 1, 1, 0, "year"},
    };
    for (const Case& c : cases) {
        try {
            DateTime::FromCivil(c.year, c.month, c.day, c.hour);
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
    EXPECT_NO_THROW(DateTime::FromCivil(2028, 2, 29));
}

TEST(DateTimeTest, ArithmeticAndMidnights) {
    TimeSpan plusOne(0, 1, 0, 0);
    DateTime evening = DateTime::FromCivil(2026, 12, 31, 22, 30, 15, 250, plusOne);
    // Midnight is that of the date's own offset: 22:30:15.250 needs 1:29:44.750 more to reach
    // 00:00 at +01:00, which is 23:00 UTC. Working in UTC would land an hour later.
    DateTime next = evening.NextMidnight();
    EXPECT_EQ(next.Year(), 2027);
    EXPECT_EQ(next.Month(), 1);
    EXPECT_EQ(next.Day(), 1);
    EXPECT_EQ(next.Hour(), 0);
    EXPECT_EQ(next.Offset(), plusOne);
    EXPECT_EQ(next - evening, TimeSpan(0, 1, 29, 44, 750));
    EXPECT_EQ(evening.Date().ToString(), "2026-12-31 00:00:00 +01:00");
    // Exactly at midnight, the next midnight is a whole day on.
    EXPECT_EQ(next.NextMidnight() - next, TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(evening.AddDays(1).Day(), 1);
    // 0.4 ms rounds to nothing, so the date stays equal to itself.
    EXPECT_EQ(evening.AddSeconds(0.0004), evening);
    EXPECT_EQ(evening.AddSeconds(1.5) - evening, TimeSpan(0, 0, 0, 1, 500));
    EXPECT_EQ(evening.AddHours(-24).Day(), 30);
    EXPECT_LT(evening, next);
    // 719162 days lie between year 1 and the epoch and 20804 more up to this date, giving 739966.
    // The remaining 15 hours and 5 seconds are not part of the day count.
    EXPECT_EQ((DateTime::FromCivil(2026, 12, 17, 15, 0, 5) - DateTime::MinValue()).Days(), 739966);
    EXPECT_EQ(evening.ToIsoString(), "2026-12-31T22:30:15.250+01:00");
}

TEST(HttpDateTest, ParsesExactHttpDatesAsUtc) {
    struct Case {
        const char* text;
        int64_t unixMillis;
    };
    // The last entry shows that letter case is ignored, and the leap-day entry that 29 February
    // passes in a leap year. The texts are GMT, so the parsed offset is zero.
    const Case cases[] = {
        {"Thu, 17 Dec 2026 15:00:00 GMT", 1797519600000},
        {"Tue, 22 Dec 2026 10:00:00 GMT", 1797933600000},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Tue, 29 Feb 2028 23:59:59 GMT", 1835481599000},
        {"tue, 22 dec 2026 10:00:00 gmt", 1797933600000},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> parsed = ParseHttpDate(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->UnixMillis(), c.unixMillis) << c.text;
        EXPECT_EQ(parsed->Offset(), TimeSpan());
    }
    EXPECT_EQ(FormatHttpDate(*ParseHttpDate("Tue, 22 Dec 2026 10:00:00 GMT")),
              "Tue, 22 Dec 2026 10:00:00 GMT");
    // Formatting converts to GMT first: 11:00 at +01:00 is written as 10:00.
    EXPECT_EQ(FormatHttpDate(DateTime::FromCivil(2026, 12, 22, 11, 0, 0, 0, TimeSpan(0, 1, 0, 0))),
              "Tue, 22 Dec 2026 10:00:00 GMT");
}

// A near miss gives an empty result, not an exception or a corrected date. The weekday is compared
// with the calendar: 22 December 2026 is a Tuesday, so "Wed" is refused although it is a valid
// name. Second 60 is not carried into the next minute.
TEST(HttpDateTest, RefusesAnythingButTheExactForm) {
    const char* refused[] = {
        "",
        "Tue, 22 Dec 2026 10:00:00",       // no zone
        "Tue, 22 Dec 2026 10:00:00 UTC",   // another zone name
        "Tue, 22 Dec 2026 10:00:00 +0000", // numeric offset
        " Tue, 22 Dec 2026 10:00:00 GMT",  // leading space
        "Tue, 22 Dec 2026 10:00:00 GMT ",  // trailing space
        "Tue, 2 Dec 2026 10:00:00 GMT",    // one-digit day
        "Wed, 22 Dec 2026 10:00:00 GMT",   // wrong day of the week
        "Tue, 22 Dez 2026 10:00:00 GMT",   // unknown month
        "Tue, 31 Nov 2026 10:00:00 GMT",   // no such day
        "Tue, 22 Dec 2026 24:00:00 GMT",   // hour out of range
        "Tue, 22 Dec 2026 10:60:00 GMT",   // minute out of range
        "Tue, 22 Dec 2026 10:00:60 GMT",   // no leap seconds
        "Tuesday, 22-Dec-26 10:00:00 GMT", // RFC 850
        "Tue Dec 22 10:00:00 2026",        // asctime
        "Tue, 22 Dec 2026 10-00-00 GMT",   // wrong separators
        "Tue; 22 Dec 2026 10:00:00 GMT",
    };
    for (const char* text : refused)
        EXPECT_EQ(ParseHttpDate(text), std::nullopt) << "\"" << text << "\"";
}

} // namespace
} // namespace ec
