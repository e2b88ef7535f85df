#pragma once
// BotCartBrakingController: the rival's braking stage. It runs the braking behaviour chosen at level
// creation each frame; a rival flagged to tip over does so once its speed is below 1.25 (recorded as a
// fall), and a rival below 0.75 comes to rest, ends the stage and, unless it tipped over, records its
// distance to the drop.

#include "race/CartBrakingController.h"
#include "race/ICartBotBrakingBehaviour.h"

#include <memory>

namespace ec {

class BotCartBrakingController : public CartBrakingController {
    EC_COMPONENT(BotCartBrakingController, CartBrakingController)

    static constexpr float kTipOverSpeed = 1.25f;

    std::unique_ptr<ICartBotBrakingBehaviour> cartBehaviour;
    bool isRoundDataSaved = false;
    bool IsFallDueDriftLeft = false;
    bool IsFallDueDriftRight = false;

    // A rival set to fall (isBroken) keeps going; one set to stop aims at a stop point by its difficulty.
    void InitBehaviour(bool isBroken, int difficultyIndex);
    void StartHolding();
    void StopHolding();
    // Moves the drift from startDriftValue to 0 over one second.
    void RevertDriftValue(float startDriftValue);

protected:
    void InitController() override;
    void Update() override;

private:
    Routine RevertDrift(float startDriftValue);
};

} // namespace ec
