/*
 * Extends the cart's stage changes with the matching interface panels and keeps the speed,
 * distance and camera up to date each frame. Each override calls its CartController counterpart
 * first, except InitPhysicControllers, which calls it last, and SaveFallData, which does not call
 * it. EnableBrakingStage sets the flag that makes Update move the camera anchor.
 */
#include "race/PlayerCartController.h"

#include "camera/CameraMover.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/PlayerCartAccelerationController.h"
#include "race/PlayerCartBrakingController.h"
#include "ui/UIManager.h"

#include <limits>

namespace ec {

float PlayerCartController::clampSpeed() const {
    return LevelManager::Instance()->currentLevel->maxMovementSpeed;
}

void PlayerCartController::InitPhysicControllers() {
    // Both inherited stage fields are filled in before the base call, so the base finds the
    // player's own stages in them.
    accelerationController = gameObject().GetComponent<PlayerCartAccelerationController>();
    brakingController = gameObject().GetComponent<PlayerCartBrakingController>();
    CartController::InitPhysicControllers();
}

void PlayerCartController::EnableAccelerationStage() {
    CartController::EnableAccelerationStage();
    Ref<UIManager> ui = UIManager::Instance();
    ui->ShowTapToAcceleratePanel();
    ui->ShowDistanceText(distanceToFall());
}

void PlayerCartController::EnableBrakingStage() {
    CartController::EnableBrakingStage();
    Ref<UIManager> ui = UIManager::Instance();
    ui->HideTapToAcceleratePanel();
    ui->ShowHoldToBrakePanel();
    ui->HideSpeedSlider();
    if (LevelManager::Instance()->currentLevel->isDriftingMinigame)
        ui->ShowBrakingSlider(0);
    // DisableAllStage does not clear this, so the camera anchor goes on following the cart as it
    // slides to a halt.
    isBrakingStage = true;
}

void PlayerCartController::DisableAllStage() {
    CartController::DisableAllStage();
    UIManager::Instance()->HideDistanceText();
}

void PlayerCartController::SaveFallData() {
    // A fall has no distance to the drop to record, so infinity stands in its place.
    characterRoundResult.SaveData(RoundResult::CharacterType::PLAYER, true,
                                  std::numeric_limits<float>::infinity());
    Ref<Level> level = LevelManager::Instance()->currentLevel;
    level->CheckAndCompleteLevel();
    if (level->isDriftingMinigame)
        UIManager::Instance()->HideBrakingSlider();
}

void PlayerCartController::EnablePhysicAndSimulateFall() {
    CartController::EnablePhysicAndSimulateFall();
    CameraMover::Instance()->isMove = false;
    UIManager::Instance()->HideHoldToBrakePanel();
}

void PlayerCartController::Update() {
    CartController::Update();
    Ref<UIManager> ui = UIManager::Instance();
    // The slider is touched only when the speed has changed. It takes a share of the top speed: 5
    // of 20 gives 0.25.
    if (IsUpdateUI && MovementSpeed != lastSpeedValue) {
        ui->SetSpeedSliderValue(MovementSpeed / clampSpeed());
        lastSpeedValue = MovementSpeed;
    }
    ui->SetDistanceToFallAndShowText(distanceToFall());
    if (isBrakingStage)
        SetNewCameraPositionInBrakingStage();
}

void PlayerCartController::SetNewCameraPositionInBrakingStage() {
    Level& level = *LevelManager::Instance()->currentLevel;
    // k is the share of the zone already crossed: 10 units from the green trigger in a zone of 40
    // gives 0.25, a quarter of the way from camera_1 to camera_2. The clamp holds the view at
    // camera_2 beyond the end of the zone.
    const float k = Mathf::Clamp01(Vec3::Distance(transform().Position(), level.GreenTriggerPosition()) /
                                   level.BrakingStageDistance());
    const Vector3 from = camera_1->Position();
    const Vector3 to = camera_2->Position();
    level.SetCameraLerpTransform(from + k * (to - from),
                                 Quat::Lerp(camera_1->Rotation(), camera_2->Rotation(), k));
}

} // namespace ec
