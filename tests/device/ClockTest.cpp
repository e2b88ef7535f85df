/*
 * Tests the process-wide Clock, which can follow the system or be replaced by a fake wall clock
 * and a manual steady clock. The two replacements are set separately: Advance moves both, while
 * MoveDeviceTime changes only the wall time. Stopwatch takes its readings from the steady side.
 * This state is static, so the fixture returns to the system clock after each test.
 */
#include "Clock.h"

#include "Stopwatch.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace ec {
namespace {

class ClockTest : public ::testing::Test {
protected:
    ~ClockTest() override { Clock::UseSystem(); }

    const TimeSpan plusTwo = TimeSpan(0, 2, 0, 0);
    // Members are initialised in the order they are declared, so plusTwo has to stay above this
    // line. At two hours ahead of UTC, 17:00 here is 15:00 UTC.
    const DateTime start = DateTime::FromCivil(2026, 12, 17, 17, 0, 0, 0, plusTwo);
};

TEST_F(ClockTest, AFakeClockStandsStillAtTheMomentGiven) {
    Clock::SetFake(start);
    EXPECT_TRUE(Clock::IsFake());
    EXPECT_TRUE(Clock::LocalNow().SameWallClock(start));
    EXPECT_EQ(Clock::UtcNow().Hour(), 15);
    EXPECT_EQ(Clock::UtcNow().Offset(), TimeSpan());
    EXPECT_EQ(Clock::UtcOffset(), plusTwo);
    EXPECT_EQ(Clock::UnixMillis(), 1797519600000);
    // Read a second time to show that no time passes between two calls.
    EXPECT_EQ(Clock::UnixMillis(), 1797519600000);
}

TEST_F(ClockTest, AdvanceMovesTheWallClockAndTheStopwatchTogether) {
    Clock::SetFake(start);
    Clock::SetSteady(5.0);
    Clock::Advance(TimeSpan(1, 0, 10, 0));
    EXPECT_EQ(Clock::LocalNow() - start, TimeSpan(1, 0, 10, 0));
    // One day and ten minutes are 86400 + 600 seconds on top of the 5 set above.
    EXPECT_DOUBLE_EQ(Clock::Steady(), 5.0 + 86400 + 600);
    EXPECT_THROW(Clock::Advance(-TimeSpan(0, 0, 0, 1)), std::invalid_argument);
}

TEST_F(ClockTest, MovingTheDeviceTimeLeavesTheStopwatchAlone) {
    Clock::SetFake(start);
    Clock::SetSteady(1.0);
    Clock::MoveDeviceTime(TimeSpan(0, 0, 10, 0));
    Clock::MoveDeviceTime(-TimeSpan(1, 0, 0, 0));
    // The net move is 23 hours 50 minutes back. Unlike Advance, moving the device time accepts a
    // negative span.
    EXPECT_EQ(Clock::LocalNow() - start, TimeSpan(0, 0, 10, 0) - TimeSpan(1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(Clock::Steady(), 1.0);
}

TEST_F(ClockTest, ChangingTheTimeZoneKeepsTheInstant) {
    Clock::SetFake(start);
    Clock::SetUtcOffset(-TimeSpan(0, 5, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), start);
    // 15:00 UTC seen from five hours behind is 10:00, and the next local midnight is therefore
    // 05:00 UTC.
    EXPECT_EQ(Clock::LocalNow().Hour(), 10);
    EXPECT_EQ(Clock::LocalNow().NextMidnight().ToUtc().Hour(), 5);
}

TEST_F(ClockTest, AShiftedSystemClockRunsAheadOfTheSystem) {
    int64_t before = Clock::UnixMillis();
    Clock::SetShift(TimeSpan(0, 0, 10, 0));
    int64_t shifted = Clock::UnixMillis();
    EXPECT_FALSE(Clock::IsFake());
    EXPECT_GE(shifted - before, 10 * 60 * 1000);
    // Generous upper bound: only guards against the shift being applied twice.
    EXPECT_LT(shifted - before, 20 * 60 * 1000);
    Clock::UseSystem();
    EXPECT_LT(Clock::UnixMillis() - before, 10 * 60 * 1000);
}

TEST_F(ClockTest, TheSystemStopwatchNeverGoesBack) {
    double first = Clock::Steady();
    double second = Clock::Steady();
    EXPECT_GE(second, first);
    EXPECT_GE(first, 0.0);
    EXPECT_FALSE(Clock::IsSteadyManual());
}

TEST_F(ClockTest, AStopwatchMeasuresTheManualSteadyClock) {
    Clock::SetSteady(100.0);
    EXPECT_TRUE(Clock::IsSteadyManual());
    Stopwatch watch = Stopwatch::StartNew();
    Clock::AdvanceSteady(1.2345);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1234); // whole milliseconds, the fraction dropped
    EXPECT_EQ(watch.Elapsed(), TimeSpan(0, 0, 0, 1, 234));
    watch.Stop();
    Clock::AdvanceSteady(10.0);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1234);
    watch.Start();
    Clock::AdvanceSteady(0.5);
    // The ten seconds spent stopped do not count: 1.2345 + 0.5 is 1.7345 seconds, cut to 1734
    // milliseconds. The dropped half millisecond is gone only from the reading.
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1734);
    watch.Restart();
    EXPECT_EQ(watch.ElapsedNanoseconds(), 0);
    EXPECT_THROW(Clock::AdvanceSteady(-1.0), std::invalid_argument);
    EXPECT_THROW(Clock::SetSteady(-1.0), std::invalid_argument);
}

TEST_F(ClockTest, UseSystemDropsEveryFake) {
    Clock::SetFake(DateTime::FromCivil(2000, 1, 1));
    Clock::SetSteady(3.0);
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFake());
    EXPECT_FALSE(Clock::IsSteadyManual());
    // The fake year was 2000, so a later year than 2020 shows that the system is being read again.
    EXPECT_GT(Clock::UtcNow().Year(), 2020);
}

} // namespace
} // namespace ec
