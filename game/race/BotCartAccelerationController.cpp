/*
 * Drives the rival's pushes. Update plays the start animation once, then glides while the speed is
 * under the limit and keeps one push scheduled at a time. isSetTimeDelay links the two: Update
 * sets it through SetTimeDelayValues, and the delayed action clears it once the push has begun.
 */
#include "race/BotCartAccelerationController.h"

#include "Random.h"
#include "race/BotCartController.h"
#include "race/RacerAnimatorController.h"
#include "toolkit/CoroutineActions.h"

namespace ec {

void BotCartAccelerationController::InitController() {
    controller = gameObject().GetComponent<BotCartController>();
    if (!controller)
        throw NullReferenceError("Cart Controller is NULL");
}

void BotCartAccelerationController::InitMaxSpeedOnAccelerationStage(bool isBroken) {
    // With a clamp speed of 20, a rival set to fall may reach 20 and one set to stop 11.
    maxSpeedOnAccelerationStage = isBroken ? clampSpeed() : kStopRivalSpeedFactor * clampSpeed();
}

void BotCartAccelerationController::Update() {
    if (!isFirstAcelerateCompleted) {
        isFirstAcelerateCompleted = true;
        racerAnimatorController().PlayStartRacingAnimation();
        return;
    }
    if (movementSpeed() >= maxSpeedOnAccelerationStage)
        return;
    if (!isSetTimeDelay) {
        SetTimeDelayValues();
        return;
    }
    GlideStep();
}

void BotCartAccelerationController::SetTimeDelayValues() {
    isSetTimeDelay = true;
    Ref<BotCartAccelerationController> self = this;
    CoroutineActions::WaitForConditionAndDoAction(
        [self] {
            // A destroyed controller also ends the wait; the action that follows then returns at
            // once.
            return !self || (!self->racerAnimatorController().IsAccelerating() &&
                             self->movementSpeed() < self->maxSpeedOnAccelerationStage);
        },
        [self] {
            if (!self)
                return;
            CoroutineActions::ExecuteAction(Random::Range(0.0f, kMaxPushPause), [self] {
                // Checked again because the rival may have been destroyed or disabled during the
                // random pause.
                if (!self || !self->IsEnabled())
                    return;
                self->racerAnimatorController().PlayAccelerateAnimation();
                self->isSetTimeDelay = false;
            });
        });
}

} // namespace ec
