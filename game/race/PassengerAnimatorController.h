#pragma once
// PassengerAnimatorController: the passenger in the cart. Every operation does nothing while the
// passenger's object is inactive, so a cart may carry no visible passenger.

#include "Engine.h"

namespace ec {

class Animator;
class RagdollController;

class PassengerAnimatorController : public Behaviour {
    EC_COMPONENT(PassengerAnimatorController, Behaviour)

    static constexpr const char* RANDOM_ANIMATOR_INT = "Random";
    static constexpr const char* START_RACE_ANIMATOR_TRIGGER = "StartRace";
    static constexpr const char* WON_ANIMATOR_TRIGGER = "Won";
    static constexpr const char* LOST_ANIMATOR_TRIGGER = "Lost";
    static constexpr const char* START_BREAK_ANIMATOR_TRIGGER = "StartBraking";
    static constexpr const char* DRIFT_ANIMATOR_FLOAT = "Drift";

    Ref<Animator> animator;
    Ref<RagdollController> ragdollController;

    template <class V>
    void Reflect(V& v) {
        v.Method("RandomizeAnimation", &PassengerAnimatorController::RandomizeAnimation);
    }

    void PlayStartRaceAnimation();
    void PlayStartBrakeAnimation();
    void SetDriftValue(float driftValue);
    void PlayWonAnimation();
    void PlayLostAnimation();
    // "Random" = 0, 1 or 2.
    void RandomizeAnimation();
    void ActivateRagdoll();

protected:
    void Awake() override;

private:
    bool IsShown() const { return gameObject().ActiveInHierarchy(); }
};

} // namespace ec
