#pragma once
// RacerAnimatorController: the racer who pushes the cart or rides it. It sets the parameters of the
// racer's animator and receives the four events of the racer's clips: Accelerate (the push moment: the
// registered acceleration stage raises the speed), PlayAccelerateDustEffect, StopAcceleratingAnimation (the
// push clip is over; the next tap may push again) and PushCart (on push-cart levels the racer lets go and
// stays behind on the level while the cart rolls on).

#include "Engine.h"
#include "ParticleSystem.h"

namespace ec {

class Animator;
class RagdollController;
class CartAccelerationController;

class RacerAnimatorController : public Behaviour {
    EC_COMPONENT(RacerAnimatorController, Behaviour)

    static constexpr const char* START_RUN_ANIMATOR_BOOL = "StartRun";
    static constexpr const char* ACCELERATE_ANIMATOR_TRIGGER = "Accelerate";
    static constexpr const char* BRAKE_ANIMATOR_TRIGGER = "StartBraking";
    static constexpr const char* BRAKING_PROCESS_ANIMATOR_BOOL = "IsBraking";
    static constexpr const char* WON_ANIMATOR_TRIGGER = "Won";
    static constexpr const char* LOST_ANIMATOR_TRIGGER = "Lost";
    static constexpr const char* PUSH_CART_ANIMATOR_TRIGGER = "Push";

    Ref<ParticleSystem> accelerateDust;
    Ref<Animator> animator;
    Ref<RagdollController> ragdollController;
    // The acceleration stage of the racer's cart, registered by that stage at creation.
    Ref<CartAccelerationController> cartController;

    template <class V>
    void Reflect(V& v) {
        v.Field("accelerateDust", accelerateDust);
        v.Method("Accelerate", &RacerAnimatorController::Accelerate);
        v.Method("PlayAccelerateDustEffect", &RacerAnimatorController::PlayAccelerateDustEffect);
        v.Method("StopAcceleratingAnimation", &RacerAnimatorController::StopAcceleratingAnimation);
        v.Method("PushCart", &RacerAnimatorController::PushCart);
    }

    // True from the start of a push animation until its clip says it is over.
    bool IsAccelerating() const { return isAccelerating; }

    void InitCartAccelerationController(CartAccelerationController* stage);
    void PlayStartRacingAnimation();
    void PlayAccelerateAnimation();
    void PlayStartBrakingAnimation();
    void PlayFinishBrakingAnimation();
    void PlayPushCartAnimation();
    void PlayWonAnimation();
    void PlayLostAnimation();
    void ActivateRagdoll();

    // ---- animation events ----
    void Accelerate();
    void PlayAccelerateDustEffect();
    void StopAcceleratingAnimation();
    void PushCart();

protected:
    void Awake() override;

private:
    bool isAccelerating = false;
};

} // namespace ec
