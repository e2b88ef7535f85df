/*
 * Counts frame time and finds the method to run by reflection, so it depends on no particular
 * animation class.
 */
#include "toolkit/demo/AnimationCycler.h"

#include "Log.h"

namespace ec {

void AnimationCycler::Update() {
    timer += Time::deltaTime();
    if (timer >= interval) {
        // Subtracting keeps the overshoot: at interval 4, a timer of 4.1 restarts from 0.1.
        timer -= interval;
        RunNext();
    }
}

void AnimationCycler::RunNext() {
    for (const auto& c : gameObject().Components())
        if (const MethodInfo* run = c->GetTypeInfo().FindMethod("RunAnim")) {
            run->invoke(*c, index);
            index = count > 0 ? (index + 1) % count : 0;
            return;
        }
    Log::Errorf("AnimationCycler on {}: no component with RunAnim", gameObject().name);
    // Stops Update, so the error isn't logged again every interval.
    SetEnabled(false);
}

} // namespace ec
