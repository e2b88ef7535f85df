#include "race/PlayerCartAccelerationController.h"

#include "Input.h"
#include "race/PlayerCartController.h"
#include "race/RacerAnimatorController.h"

namespace ec {

void PlayerCartAccelerationController::InitController() {
    controller = gameObject().GetComponent<PlayerCartController>();
    if (!controller)
        throw NullReferenceError("Cart Controller is NULL");
}

void PlayerCartAccelerationController::Update() {
    if (!isFirstAccelerateCompleted) {
        isFirstAccelerateCompleted = true;
        racerAnimatorController().PlayStartRacingAnimation();
        return;
    }
    if (Input::GetMouseButtonDown(0) && !racerAnimatorController().IsAccelerating()) {
        racerAnimatorController().PlayAccelerateAnimation();
        return;
    }
    GlideStep();
}

} // namespace ec
