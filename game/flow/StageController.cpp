/*
 * Keeps no copy of the speed: reads and writes go straight to the cart controller, so `controller`
 * must be set first.
 */
#include "flow/StageController.h"

#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/CartController.h"

namespace ec {

float StageController::movementSpeed() const {
    return controller->MovementSpeed;
}

void StageController::movementSpeed(float value) {
    controller->MovementSpeed = value;
}

float StageController::clampSpeed() {
    return LevelManager::Instance()->currentLevel->maxMovementSpeed;
}

} // namespace ec
