/*
 * Runs one race by passing each step to both carts and pointing the camera at the matching anchor.
 * InitLevel must come before StartAccelerationStage, since it initialises the carts.
 * CheckAndCompleteLevel compares their results and hands the outcome to the round system, and
 * DestroySelf takes the level out of play.
 */
#include "flow/Level.h"

#include "camera/CameraMover.h"
#include "flow/LevelManager.h"
#include "race/BotCartController.h"
#include "race/PlayerCartController.h"

namespace ec {

namespace {
constexpr float kInGameCameraSpeed = 5.0f;
constexpr float kFinishCameraSpeed = 2.5f;
} // namespace

void Level::InitLevel() {
    playerCartController->InitCartController();
    botCartController->InitCartController();
}

void Level::MoveCameraToStartPosition() {
    CameraMover::Instance()->SetAndMoveToTarget(cameraOnStart, true, -1);
}

void Level::StartAccelerationStage() {
    CameraMover::Instance()->SetAndMoveToTarget(cameraInGameTransform, false, kInGameCameraSpeed);
    playerCartController->EnableAccelerationStage();
    botCartController->EnableAccelerationStage();
}

// May be called repeatedly: it returns until both results are recorded. A fall outweighs distance,
// so a player who fell loses to any rival who did not. If neither fell, the smaller distance to
// the drop wins: 1.2 against 1.5 is a win for the player.
void Level::CheckAndCompleteLevel() {
    if (isCalculatedResult)
        return;
    const RoundResult& player = playerCartController->CharacterRoundResult();
    const RoundResult& bot = botCartController->CharacterRoundResult();
    if (!player.IsInitedData() || !bot.IsInitedData())
        return;

    RoundSystem::RoundResult result;
    if (player.IsFalled() && bot.IsFalled())
        result = RoundSystem::RoundResult::DRAW;
    else if (player.IsFalled())
        result = RoundSystem::RoundResult::LOSS;
    else if (bot.IsFalled())
        result = RoundSystem::RoundResult::WIN;
    else // a tie in distance goes to the player
        result = player.DistanceToFall() <= bot.DistanceToFall() ? RoundSystem::RoundResult::WIN
                                                                 : RoundSystem::RoundResult::LOSS;

    // Set before the round system is told, so that a call back into this method during
    // CompleteRound returns early.
    isCalculatedResult = true;
    LevelManager::Instance()->roundSystem->CompleteRound(result);
}

void Level::PlayLevelWonCharactersAnimations() {
    playerCartController->PlayCharacterWonAnimation();
    botCartController->PlayCharacterLostAnimation();
    MoveCameraToPlayerFinishPosition();
}

// The camera goes to the winner's finish view, here the rival's.
void Level::PlayLevelLostCharactersAnimations() {
    playerCartController->PlayCharacterLostAnimation();
    botCartController->PlayCharacterWonAnimation();
    MoveCameraToBotFinishPosition();
}

void Level::MoveCameraToPlayerFinishPosition() {
    CameraMover::Instance()->SetAndMoveToTarget(playerCameraOnFinish, false, kFinishCameraSpeed);
}

void Level::MoveCameraToBotFinishPosition() {
    CameraMover::Instance()->SetAndMoveToTarget(botCameraOnFinish, false, kFinishCameraSpeed);
}

// Moves the anchor, not the camera, which was given this anchor as its target in
// StartAccelerationStage.
void Level::SetCameraLerpTransform(Vector3 lerpPosition, Quaternion lerpRotation) {
    cameraInGameTransform->SetPositionAndRotation(lerpPosition, lerpRotation);
}

void Level::DestroySelf() {
    // Instance may already name a newer level, which must stay registered.
    if (Instance.Get() == this)
        Instance.Reset();
    // Out of play at once, not only at the end of the frame: the carts read the level manager's current
    // level every frame, and that is no longer this one.
    gameObject().SetActive(false);
    Destroy(gameObject());
}

} // namespace ec
