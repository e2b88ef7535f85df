#include "race/PlayerCartAccelerationController.h"

#include "Input.h"
#include "Sound.h"
#include "race/PlayerCartController.h"
#include "race/RacerAnimatorController.h"
#include "toolkit/PointerOverInterface.h"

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
    // A press on a button or panel of the interface is that element's, not a push.
    if (Input::GetMouseButtonDown(0) && !racerAnimatorController().IsAccelerating() &&
        !IsPointerOverInterface()) {
        racerAnimatorController().PlayAccelerateAnimation();
        Sound::Play("push");
        return;
    }
    GlideStep();
}

} // namespace ec
