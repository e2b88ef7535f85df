/*
 * Splits a frame's time among its phases with one shared mark: EndPhase charges the time since the
 * mark to a phase and moves the mark to now, so no time is lost between two phases. BeginFrame
 * must come first and EndFrame last; EndFrame reads no clock, but publishes the totals and blends
 * them into the smoothed copy.
 */
#include "FrameProfile.h"

#include <chrono>

namespace ec {

namespace {
constexpr double kNanosPerMilli = 1e6;
}

const char* FramePhaseName(FramePhase phase) {
    static constexpr const char* names[kFramePhaseCount] = {
        "Start", "Fixed steps", "Input", "Update", "Routines", "Late update", "Render", "End of frame"};
    return names[static_cast<size_t>(phase)];
}

int64_t FrameProfile::SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameProfile::BeginFrame() {
    current = {};
    frameStart = mark = clock();
}

void FrameProfile::EndPhase(FramePhase phase) {
    const int64_t now = clock();
    // Added, not assigned, so a phase ended twice in one frame keeps both parts.
    current.phase[static_cast<size_t>(phase)] += static_cast<double>(now - mark) / kNanosPerMilli;
    mark = now;
}

void FrameProfile::BeginPhysicsStep() {
    stepStart = clock();
}

void FrameProfile::EndPhysicsStep() {
    current.physicsStep += static_cast<double>(clock() - stepStart) / kNanosPerMilli;
    current.fixedSteps += 1;
}

void FrameProfile::EndFrame() {
    // The last mark ends the frame, so the phases add up to it exactly.
    current.frame = static_cast<double>(mark - frameStart) / kNanosPerMilli;
    last = current;
    // The first frame seeds the average, which would otherwise climb slowly from zero.
    if (frames++ == 0) {
        smoothed = last;
        return;
    }
    // With a weight of 0.1, a smoothed 10 ms followed by a 20 ms frame becomes 11 ms.
    auto follow = [](double& s, double v) {
        s += (v - s) * kSmoothing;
    };
    for (size_t i = 0; i < kFramePhaseCount; ++i)
        follow(smoothed.phase[i], last.phase[i]);
    follow(smoothed.frame, last.frame);
    follow(smoothed.physicsStep, last.physicsStep);
    follow(smoothed.fixedSteps, last.fixedSteps);
}

} // namespace ec
