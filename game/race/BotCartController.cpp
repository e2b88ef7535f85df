/*
 * Looks up the rival's two stage controllers and sets both up from one random draw, so that the
 * speed it reaches and the way it brakes belong to the same outcome.
 */
#include "race/BotCartController.h"

#include "Random.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/BotCartAccelerationController.h"
#include "race/BotCartBrakingController.h"

#include <limits>

namespace ec {

// Both controllers must be found before the base call, which throws when either is missing and
// switches both off. The behaviours come last, on controllers known to exist.
void BotCartController::InitPhysicControllers() {
    accelerationController = gameObject().GetComponent<BotCartAccelerationController>();
    brakingController = gameObject().GetComponent<BotCartBrakingController>();
    CartController::InitPhysicControllers();
    InitCartBehavioursOnStages();
}

void BotCartController::InitCartBehavioursOnStages() {
    const float difficulty = static_cast<float>(botDifficulty);
    const bool falls = Random::value() > difficulty * kFallThresholdPerDifficulty;
    static_cast<BotCartAccelerationController&>(*accelerationController)
        .InitMaxSpeedOnAccelerationStage(falls);
    static_cast<BotCartBrakingController&>(*brakingController)
        .InitBehaviour(falls, static_cast<int>(botDifficulty));
}

void BotCartController::EnableBrakingStage() {
    CartController::EnableBrakingStage();
    static_cast<BotCartBrakingController&>(*brakingController).StartHolding();
}

void BotCartController::SaveFallData() {
    // Infinity stands for the distance of a fallen rival, so it is larger than any finite distance
    // a stopped cart records.
    characterRoundResult.SaveData(RoundResult::CharacterType::BOT, true,
                                  std::numeric_limits<float>::infinity());
    LevelManager::Instance()->currentLevel->CheckAndCompleteLevel();
}

} // namespace ec
