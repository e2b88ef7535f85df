/*
 * Adds up finished intervals in accumulated and, while running, the open one since startedAt.
 */
#include "Stopwatch.h"

#include "Clock.h"

namespace ec {

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

void Stopwatch::Start() {
    if (running)
        return;
    running = true;
    startedAt = Clock::SteadyNanos();
}

void Stopwatch::Stop() {
    if (!running)
        return;
    // Two runs of 3 ms and 4 ms leave 7 ms here; the pause between them is not counted.
    accumulated += Clock::SteadyNanos() - startedAt;
    running = false;
}

void Stopwatch::Reset() {
    running = false;
    accumulated = 0;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

int64_t Stopwatch::ElapsedNanoseconds() const {
    return running ? accumulated + (Clock::SteadyNanos() - startedAt) : accumulated;
}

} // namespace ec
