/*
 * Supplies wall time, UTC offset and a stopwatch, each either taken from the system or set by
 * hand. All settings sit in one ClockState behind one mutex: public methods lock it and then call
 * the Locked helpers, which expect it held. The mutex is not recursive, so methods built on other
 * public ones, such as UtcNow and Steady, must not lock it themselves.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace ec {

namespace {
using namespace std::chrono;

struct ClockState {
    std::mutex mutex;
    bool wallFake = false;
    // Used only while wallFake is true; it stands still until MoveDeviceTime, Advance or SetFake
    // changes it.
    int64_t fakeUnixMillis = 0;
    // Added to the system time while wallFake is false.
    int64_t shiftMillis = 0;
    bool offsetOverridden = false;
    int64_t offsetMillis = 0;
    bool steadyManual = false;
    int64_t manualSteadyNanos = 0;
    int64_t steadyShiftNanos = 0;
    // Stopwatch readings are counted from here, so they start near zero.
    steady_clock::time_point start = steady_clock::now();
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Forces the stopwatch's origin to the first use of the clock, whichever thread that is.
[[maybe_unused]] const bool startTouched = (State(), true);

int64_t SystemUnixMillis() {
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset is looked up for the given instant, not for the present, so daylight saving follows a
// shifted clock. tm_gmtoff is in seconds east of UTC: 3600 gives 3600000. A failed conversion
// counts as UTC.
int64_t SystemOffsetMillis(int64_t unixMillis) {
    std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

int64_t UnixMillisLocked(ClockState& s) {
    return s.wallFake ? s.fakeUnixMillis : SystemUnixMillis() + s.shiftMillis;
}

int64_t OffsetMillisLocked(ClockState& s, int64_t unixMillis) {
    return s.offsetOverridden ? s.offsetMillis : SystemOffsetMillis(unixMillis);
}

int64_t SteadyNanosLocked(ClockState& s) {
    if (s.steadyManual)
        return s.manualSteadyNanos;
    return duration_cast<nanoseconds>(steady_clock::now() - s.start).count() + s.steadyShiftNanos;
}
} // namespace

DateTime Clock::UtcNow() {
    return DateTime::FromUnixMillis(UnixMillis());
}

DateTime Clock::LocalNow() {
    ClockState& s = State();
    // One lock covers both the time and its offset, so another thread cannot change the settings
    // between the two reads.
    std::lock_guard lock(s.mutex);
    int64_t now = UnixMillisLocked(s);
    return DateTime::FromUnixMillis(now, TimeSpan::FromMilliseconds(OffsetMillisLocked(s, now)));
}

TimeSpan Clock::UtcOffset() {
    return LocalNow().Offset();
}

int64_t Clock::UnixMillis() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return UnixMillisLocked(s);
}

double Clock::Steady() {
    // A double holds whole nanoseconds exactly up to 2^53, about 104 days; SteadyNanos has no such
    // limit.
    return static_cast<double>(SteadyNanos()) * 1e-9;
}

int64_t Clock::SteadyNanos() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return SteadyNanosLocked(s);
}

void Clock::UseSystem() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.wallFake = false;
    // The shifts must be cleared because they are added whenever the system clocks are in use. The
    // fake and manual values may stay, since their flags now switch them off.
    s.shiftMillis = 0;
    s.offsetOverridden = false;
    s.steadyManual = false;
    s.steadyShiftNanos = 0;
}

// Freezes wall time at the given moment and takes its offset too, overriding the system's. The
// stopwatch is not touched.
void Clock::SetFake(DateTime localNow) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.wallFake = true;
    s.fakeUnixMillis = localNow.UnixMillis();
    s.offsetOverridden = true;
    s.offsetMillis = localNow.Offset().TotalMillisecondsWhole();
}

void Clock::SetShift(TimeSpan shift) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.wallFake = false;
    // Replaces any earlier shift, whereas MoveDeviceTime adds to it: SetShift of one hour, then a
    // move of one hour, gives two.
    s.shiftMillis = shift.TotalMillisecondsWhole();
}

// Moves wall time only, in either direction, as when the device's clock is reset; the stopwatch
// does not notice.
void Clock::MoveDeviceTime(TimeSpan by) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.wallFake)
        s.fakeUnixMillis += by.TotalMillisecondsWhole();
    else
        s.shiftMillis += by.TotalMillisecondsWhole();
}

void Clock::SetUtcOffset(TimeSpan offset) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.offsetOverridden = true;
    s.offsetMillis = offset.TotalMillisecondsWhole();
}

void Clock::UseSystemUtcOffset() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.offsetOverridden = false;
}

// Lets time pass on both clocks by the same whole milliseconds, in whichever mode each one is. A
// span of 1500 ms adds 1,500,000,000 ns to the stopwatch.
void Clock::Advance(TimeSpan span) {
    if (span < TimeSpan::Zero())
        throw std::invalid_argument("Clock::Advance: time cannot pass backwards; use MoveDeviceTime");
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    int64_t ms = span.TotalMillisecondsWhole();
    if (s.wallFake)
        s.fakeUnixMillis += ms;
    else
        s.shiftMillis += ms;
    if (s.steadyManual)
        s.manualSteadyNanos += ms * 1'000'000;
    else
        s.steadyShiftNanos += ms * 1'000'000;
}

void Clock::SetSteady(double seconds) {
    // Written as a negation so that NaN is rejected along with negative values.
    if (!(seconds >= 0))
        throw std::invalid_argument("Clock::SetSteady: the stopwatch cannot be set before its start");
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.steadyManual = true;
    // Adding 0.5 before the cast rounds to the nearest nanosecond: 1.6 ns becomes 2, not 1. From
    // here the stopwatch moves only when told to, until UseSystem.
    s.manualSteadyNanos = static_cast<int64_t>(seconds * 1e9 + 0.5);
}

// Moves the stopwatch alone; Advance moves wall time with it.
void Clock::AdvanceSteady(double seconds) {
    if (!(seconds >= 0))
        throw std::invalid_argument("Clock::AdvanceSteady: the stopwatch cannot run backwards");
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    int64_t nanos = static_cast<int64_t>(seconds * 1e9 + 0.5);
    if (s.steadyManual)
        s.manualSteadyNanos += nanos;
    else
        s.steadyShiftNanos += nanos;
}

bool Clock::IsSteadyManual() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.steadyManual;
}

bool Clock::IsFake() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.wallFake;
}

} // namespace ec
