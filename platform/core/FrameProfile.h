#pragma once
// FrameProfile: how long each phase of the engine's frame took (Engine::Frame marks them), for the
// developer overlay and benchmarks. It keeps the last frame's times and a smoothed copy that follows
// recent frames. A frame costs a few reads of a steady clock (one per phase, two per physics step) and no
// allocation. The clock is a plain function so that tests can hand the engine one that gives exact times.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ec {

// The phases of Engine::Frame, in their order. The interface's event handling runs among the Update hooks
// and its layout among the LateUpdate hooks; presenting the frame is part of Render.
enum class FramePhase : uint8_t {
    Start,
    FixedSteps,
    Input,
    Update,
    Routines,
    LateUpdate,
    Render,
    EndOfFrame
};
inline constexpr size_t kFramePhaseCount = 8;
const char* FramePhaseName(FramePhase phase);

struct FrameTimes {
    std::array<double, kFramePhaseCount> phase{}; // milliseconds, by FramePhase
    double frame = 0;                             // milliseconds of the whole frame (the phases' sum)
    double physicsStep = 0; // milliseconds of FixedSteps spent stepping the scene systems (the physics world)
    double fixedSteps = 0;  // how many fixed steps ran (fractional once smoothed)

    double operator[](FramePhase p) const { return phase[static_cast<size_t>(p)]; }
};

class FrameProfile {
public:
    // Nanoseconds of a steady clock; only differences count.
    using ClockFn = int64_t (*)();
    static int64_t SteadyNanos();
    // The weight of the newest frame in the smoothed times.
    static constexpr double kSmoothing = 0.1;

    void SetClock(ClockFn fn) { clock = fn ? fn : &SteadyNanos; }

    void BeginFrame();
    // Ends the phase that began at the previous mark.
    void EndPhase(FramePhase phase);
    void BeginPhysicsStep();
    void EndPhysicsStep();
    void EndFrame();

    const FrameTimes& Last() const { return last; }
    const FrameTimes& Smoothed() const { return smoothed; }
    // Frames measured so far.
    int64_t Frames() const { return frames; }

private:
    ClockFn clock = &SteadyNanos;
    int64_t frameStart = 0, mark = 0, stepStart = 0;
    int64_t frames = 0;
    FrameTimes current, last, smoothed;
};

} // namespace ec
