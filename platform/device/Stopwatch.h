#pragma once
// Measures elapsed time on the clock service's steady stopwatch (Clock::SteadyNanos), so a faked or
// advanced stopwatch moves it too. Created stopped at zero; Start/Stop accumulate; Restart is
// Reset + Start.

#include "TimeSpan.h"

#include <cstdint>

namespace ec {

class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running; }

    int64_t ElapsedNanoseconds() const;
    // Whole milliseconds; the fraction is dropped.
    int64_t ElapsedMilliseconds() const { return ElapsedNanoseconds() / 1'000'000; }
    TimeSpan Elapsed() const { return TimeSpan::FromMilliseconds(ElapsedMilliseconds()); }
    double ElapsedSeconds() const { return static_cast<double>(ElapsedNanoseconds()) * 1e-9; }

private:
    bool running = false;
    int64_t startedAt = 0;
    int64_t accumulated = 0;
};

} // namespace ec
