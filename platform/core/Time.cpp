/*
 * Answers game code's time queries from the current engine's TimeState, so an Engine must be
 * current.
 */
#include "Time.h"

#include "Engine.h"

namespace ec {

float Time::deltaTime() {
    auto& t = Engine::Current().GetTime();
    // Lets the same code run in both phases: by default it gets 0.02 inside a physics step and the
    // frame time elsewhere.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::time() {
    return static_cast<float>(Engine::Current().GetTime().time);
}
double Time::timeAsDouble() {
    return Engine::Current().GetTime().time;
}
int Time::frameCount() {
    return Engine::Current().GetTime().frameCount;
}
float Time::fixedDeltaTime() {
    return Engine::Current().GetTime().fixedDeltaTime;
}
double Time::realtimeSinceStartup() {
    return Engine::Current().GetTime().realtimeSinceStartup;
}

} // namespace ec
