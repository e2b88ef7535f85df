/*
 * Traces the order of engine callbacks by logging from two overrides and from two endless
 * coroutines started in Awake.
 */
#include "prototypes/physics/TestCorExecOrder.h"

#include "Log.h"

namespace ec {

void TestCorExecOrder::Awake() {
    StartCoroutine(FixCoroutine());
    StartCoroutine(UpdateCoroutine());
    Engine::Current().SetTargetFrameRate(60);
}

void TestCorExecOrder::FixedUpdate() {
    Log::Info("FixedUpdate");
}

void TestCorExecOrder::Update() {
    Log::Info("Update");
}

Routine TestCorExecOrder::FixCoroutine() {
    Log::Info("Pre fix");
    for (;;) {
        // Each resume writes two lines: one closes the wait just ended, the other opens the next.
        co_await WaitForFixedUpdate();
        Log::Info("After fix");
        Log::Info("Pre fix");
    }
}

Routine TestCorExecOrder::UpdateCoroutine() {
    Log::Info("Pre UpdateCoroutine");
    for (;;) {
        co_await WaitForEndOfFrame();
        Log::Info("After UpdateCoroutine");
        Log::Info("Pre UpdateCoroutine");
    }
}

} // namespace ec
