#pragma once
// CartAccelerationController: the acceleration stage of a cart (abstract; player and rival). Speed comes in
// pushes: the racer's push clip calls Accelerate at the moment of the push, which raises the speed by the
// level's speedAccelerationMultiplier over DurationSpeed seconds (0.25 s for the first push); the cart then
// glides along the level's acceleration curve for maxAccelerationDuration x speed / top speed seconds, and
// that glide's rate times the next push. Disabling the stage stops a push in progress and leaves the speed.

#include "flow/StageController.h"

namespace ec {

class AnimationCurve;
class RacerAnimatorController;

class CartAccelerationController : public StageController {
    EC_COMPONENT(CartAccelerationController, StageController)

    static constexpr float kFirstPushDuration = 0.25f;

    // The push: t back to 0, the glide paused, the speed raised over DurationSpeed seconds.
    void Accelerate();

protected:
    bool isMovingByCurve = true;
    RoutineHandle accelerateCoroutine;

    float speedMultiplier() const;
    float maxDuration() const;
    const AnimationCurve& accelerationCurve() const;
    ec::RacerAnimatorController& racerAnimatorController() const;

    // Finds the cart controller; a missing one is "Cart Controller is NULL".
    virtual void InitController() = 0;
    // The glide, while isMovingByCurve and t < 1.
    void GlideStep();

    void Awake() override;
    void OnDisable() override;

private:
    void InitRacerAnimatorController();
    Routine LerpCurrentSpeedToNewSpeed();
};

} // namespace ec
