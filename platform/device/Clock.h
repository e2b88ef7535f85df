#pragma once
// The device's clocks as one process-wide service: the wall clock (UTC now, local now with the device's
// UTC offset, Unix milliseconds) and a steady stopwatch (seconds since the process started, never moved
// by wall-clock changes). By default both follow the system. Tests and the executable's
// --clock-offset option replace them through the setters below: the wall clock can be frozen at a
// moment, shifted, moved and given another time-zone offset; the stopwatch can be set and advanced by
// hand. Readable from any thread; the setters are meant for start-up and tests.

#include "DateTime.h"
#include "TimeSpan.h"

#include <cstdint>

namespace ec {

class Clock {
public:
    static DateTime UtcNow();
    // Now in the device's offset (the system's time zone unless overridden).
    static DateTime LocalNow();
    static TimeSpan UtcOffset();
    static int64_t UnixMillis();
    // Seconds of the stopwatch, and the same in nanoseconds for exact differences.
    static double Steady();
    static int64_t SteadyNanos();

    // Back to the system's wall clock, time zone and stopwatch; drops every fake and shift.
    static void UseSystem();

    // Freezes the wall clock at `localNow`; its offset becomes the device's offset. The clock then
    // moves only through Advance and MoveDeviceTime.
    static void SetFake(DateTime localNow);
    // Keeps the system wall clock running but `shift` ahead of it (behind when negative).
    static void SetShift(TimeSpan shift);
    // The player changes the device's date or time: the wall clock jumps, the stopwatch does not.
    static void MoveDeviceTime(TimeSpan by);
    // The device's time zone changes: the instant stays, the local wall clock moves.
    static void SetUtcOffset(TimeSpan offset);
    static void UseSystemUtcOffset();

    // Time passes: the wall clock and the stopwatch both move on by `span` (not negative).
    static void Advance(TimeSpan span);

    // Stops the system stopwatch and holds it at `seconds`; AdvanceSteady moves it on.
    static void SetSteady(double seconds);
    static void AdvanceSteady(double seconds);
    static bool IsSteadyManual();
    static bool IsFake();
};

} // namespace ec
