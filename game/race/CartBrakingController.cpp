/*
 * Supplies the braking stage with its settings, read from the current level at each call, and
 * switches the cart's sparks, trails and dust.
 */
#include "race/CartBrakingController.h"

#include "ParticleSystem.h"
#include "flow/Level.h"
#include "race/BrakingTraces.h"
#include "race/CartController.h"
#include "race/CurrentLevel.h"
#include "race/RacerAnimatorController.h"

namespace ec {

float CartBrakingController::maxDuration() const {
    return CurrentLevel().maxBrakingDuration;
}

const AnimationCurve& CartBrakingController::brakingCurve() const {
    return CurrentLevel().brakingCurve;
}

const AnimationCurve& CartBrakingController::LinearBrakingCurve() const {
    return CurrentLevel().accelerationCurve;
}

bool CartBrakingController::IsDriftingMinigame() const {
    return CurrentLevel().isDriftingMinigame;
}

ec::RacerAnimatorController& CartBrakingController::racerAnimatorController() const {
    return controller->RacerAnimatorController();
}

// Unassigned entries in sparks are skipped, and an empty list does nothing.
void CartBrakingController::PlaySparks() {
    for (auto& s : sparks)
        if (s)
            s->Play();
}

void CartBrakingController::StopSparks() {
    for (auto& s : sparks)
        if (s)
            s->Stop();
}

// The dust is stopped only if it was started, while the trails are stopped regardless.
// brakingTraces must be assigned before this is called.
void CartBrakingController::CheckAndDisableBrakingTraces() {
    if (brakingTraces->IsPlaying())
        brakingTraces->StopPlayingBrakingDustEffect();
    brakingTraces->StopEmittingTrails();
}

void CartBrakingController::ActivateWheelTrails() {
    brakingTraces->StartEmittingTrails();
}

} // namespace ec
