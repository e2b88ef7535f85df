#include "race/CartAccelerationController.h"

#include "flow/Level.h"
#include "race/CartController.h"
#include "race/CurrentLevel.h"
#include "race/RacerAnimatorController.h"

namespace ec {

float CartAccelerationController::speedMultiplier() const {
    return CurrentLevel().speedAccelerationMultiplier;
}

float CartAccelerationController::maxDuration() const {
    return CurrentLevel().maxAccelerationDuration;
}

const AnimationCurve& CartAccelerationController::accelerationCurve() const {
    return CurrentLevel().accelerationCurve;
}

ec::RacerAnimatorController& CartAccelerationController::racerAnimatorController() const {
    return controller->RacerAnimatorController();
}

void CartAccelerationController::Awake() {
    InitController();
    InitRacerAnimatorController();
}

void CartAccelerationController::InitRacerAnimatorController() {
    racerAnimatorController().InitCartAccelerationController(this);
}

void CartAccelerationController::OnDisable() {
    // A tap during a push starts another push beside it, so several may be running: stop them all, or an
    // earlier one would go on raising the speed in the braking zone. The stage owns no other routine.
    StopAllCoroutines();
    accelerateCoroutine = {};
}

void CartAccelerationController::Accelerate() {
    // A push clip that was still playing when the braking stage began must not speed the cart up there.
    if (!IsEnabled())
        return;
    t = 0;
    isMovingByCurve = false;
    accelerateCoroutine = StartCoroutine(LerpCurrentSpeedToNewSpeed());
}

Routine CartAccelerationController::LerpCurrentSpeedToNewSpeed() {
    const float start = movementSpeed();
    const float end = Mathf::Clamp(start + speedMultiplier(), speedMultiplier(), clampSpeed());
    currentMaxSpeed = end;
    float p = 0;
    if (DurationSpeed() == 0)
        SetDurationSpeed(kFirstPushDuration);
    while (p < 1) {
        p = Mathf::Clamp01(p + Time::deltaTime() / DurationSpeed());
        movementSpeed(start + (end - start) * p);
        co_await NextFrame();
    }
    SetDurationSpeed(1.0f / (maxDuration() * movementSpeed() / clampSpeed()));
    isMovingByCurve = true;
}

void CartAccelerationController::GlideStep() {
    if (!isMovingByCurve || t >= 1)
        return;
    t = Mathf::Clamp01(t + DurationSpeed() * Time::deltaTime());
    movementSpeed(currentMaxSpeed * accelerationCurve().Evaluate(t));
}

} // namespace ec
