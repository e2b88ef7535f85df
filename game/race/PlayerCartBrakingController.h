#pragma once
// PlayerCartBrakingController: the player's braking stage. Holding the pointer brakes along the level's
// braking curve while the cart drifts sideways (a side drawn at random for each press, 0.8 of full drift per
// second); releasing lets the drift settle and the cart coast, at constant speed above half the top speed
// and along the acceleration curve below it. The stage ends when the cart is at rest or its curve has run
// out (the distance to the drop is recorded), or, on a drifting level, when the drift reaches its limit and
// the cart tips over (a fall is recorded and the cart slides to a halt within one second).

#include "race/CartBrakingController.h"

namespace ec {

class PlayerCartBrakingController : public CartBrakingController {
    EC_COMPONENT(PlayerCartBrakingController, CartBrakingController)

    static constexpr float kDriftRate = 0.8f;        // drift per second while holding
    static constexpr float kDriftSettleRate = 0.75f; // fraction of the drift settled per second after release

    float cartDriftDirection = 0;
    bool isDurationInited = false;
    bool isRoundDataSaved = false;

protected:
    void InitController() override;
    void Update() override;
    // A cart taken away mid-hold (a restart, a new level) takes its brake sound with it.
    void OnDisable() override;

private:
    float currentDriftValue() const;
    void currentDriftValue(float value);
    void InitBrakingParams();
    void CurveEvaluate();
    void FinishBrakingStage(bool isFall);
    // The slide to a halt after a tip-over.
    Routine RevertMovementSpeed();
};

} // namespace ec
