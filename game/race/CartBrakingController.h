#pragma once
// CartBrakingController: the braking stage of a cart (abstract; player and rival), from the next-stage
// trigger until the cart has stopped or gone over the edge. It owns the cart's braking effects: the sparks
// shown while the brake is held and, through BrakingTraces, the wheel trails and the braking dust.
// `currentMaxSpeed` is the speed at which the current hold or coast began, `t` the position on the
// current curve and `DurationSpeed` the rate per second at which `t` advances.

#include "ParticleSystem.h"
#include "flow/StageController.h"
#include "race/BrakingTraces.h"

#include <vector>

namespace ec {

class AnimationCurve;
class RacerAnimatorController;

class CartBrakingController : public StageController {
    EC_COMPONENT(CartBrakingController, StageController)

    // Below this speed a braking cart is at rest.
    static constexpr float kStopSpeed = 0.75f;

    Ref<BrakingTraces> brakingTraces;
    std::vector<Ref<ParticleSystem>> sparks;

    template <class V>
    void Reflect(V& v) {
        v.Field("brakingTraces", brakingTraces);
        v.Field("sparks", sparks);
    }

    // The level's acceleration curve: the coasting and stopping curve of this stage.
    const AnimationCurve& LinearBrakingCurve() const;
    bool IsDriftingMinigame() const;

    void StopSparks();
    // The cart rolls off the edge: the dust stops if it plays, and the trails stop.
    void CheckAndDisableBrakingTraces();
    void ActivateWheelTrails();

protected:
    bool isHolding = false;

    float maxDuration() const;
    const AnimationCurve& brakingCurve() const;
    ec::RacerAnimatorController& racerAnimatorController() const;

    void PlaySparks();
    // Finds the cart controller; a missing one is "Cart Controller is NULL".
    virtual void InitController() = 0;
    void Awake() override { InitController(); }
};

} // namespace ec
