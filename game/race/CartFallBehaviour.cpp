/*
 * Decides once, from the cart's speed at construction, whether a braking phase runs, and in that
 * phase turns the speed lost into drift.
 */
#include "race/CartFallBehaviour.h"

#include "Random.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/BotCartBrakingController.h"
#include "race/CartController.h"

namespace ec {

CartFallBehaviour::CartFallBehaviour(CartController& bot, BotCartBrakingController& braking)
    : botController(bot), botCartBrakingController(braking), startSpeed(bot.MovementSpeed) {
    const float maxSpeed = LevelManager::Instance()->currentLevel->maxMovementSpeed;
    // With a top speed of 20 the phase needs a start speed of at least 8.
    isHasBreakingStage = startSpeed >= kBrakingPhaseSpeedFactor * maxSpeed;
    driftDirection = Random::value() < 0.5f ? 1.0f : -1.0f;
}

// A start speed of 10 and a current speed of 8 give 0.2. startSpeed must not be 0 here; with a
// positive top speed, the flag tested in Update rules that out.
float CartFallBehaviour::speedPercent() const {
    return (startSpeed - botController->MovementSpeed) / startSpeed;
}

void CartFallBehaviour::Update() {
    if (!isHasBreakingStage)
        return;
    CartController& bot = *botController;
    bot.MovementSpeed -= startSpeed / 5.0f * Time::deltaTime();
    driftValue = driftDirection * speedPercent();
    bot.SetDriftValue(driftValue);
    if (bot.MovementSpeed > kBrakingPhaseSpeedFactor * startSpeed) {
        isHasBreakingStage = false;
        if (botCartBrakingController) {
            botCartBrakingController->StopHolding();
            botCartBrakingController->RevertDriftValue(driftValue);
        }
    }
}

} // namespace ec
