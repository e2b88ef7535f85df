#pragma once
// Time as the game sees it: the frame time of this frame (the fixed step inside physics steps), the game
// clock, the frame counter and the fixed step. Frame time is clamped to at most 1/3 s; a driver may force
// a fixed frame time, which makes a run deterministic together with a seed.

namespace ec {

struct TimeState {
    float deltaTime = 0;
    double time = 0;    // game clock, seconds since the engine started
    int frameCount = 0; // frames begun so far
    float fixedDeltaTime = 0.02f;
    double realtimeSinceStartup = 0;
    bool inFixedStep = false;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
};

class Time {
public:
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static int frameCount();
    static float fixedDeltaTime();
    static float unscaledDeltaTime() { return deltaTime(); }
    static double realtimeSinceStartup();
};

} // namespace ec
