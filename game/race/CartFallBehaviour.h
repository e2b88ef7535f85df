#pragma once
// CartFallBehaviour: the rival whose brakes fail. It is built when the level is created, with the cart at
// rest, so it never enters its braking phase: the rival crosses the braking zone at the speed it reached,
// brakes shown but without effect, enters the out-zone and falls. The phase (the speed falls by a fifth of
// the start speed per second, drifting with the speed lost, until the speed is above 0.4 of the start
// speed, then the brake is released and the drift reverted) is kept for a behaviour built at speed.

#include "Engine.h"
#include "race/ICartBotBrakingBehaviour.h"

namespace ec {

class CartController;
class BotCartBrakingController;

class CartFallBehaviour : public ICartBotBrakingBehaviour {
public:
    static constexpr float kBrakingPhaseSpeedFactor = 0.4f;

    CartFallBehaviour(CartController& botController, BotCartBrakingController& brakingController);

    void Update() override;

    Ref<CartController> botController;
    Ref<BotCartBrakingController> botCartBrakingController;
    float startSpeed = 0;
    float driftDirection = 1;
    bool isHasBreakingStage = false;
    float driftValue = 0;

private:
    float speedPercent() const;
};

} // namespace ec
