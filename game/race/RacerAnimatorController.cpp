/*
 * Drives the racer's animator and relays the clips' events back to the cart. A push goes in a
 * circle: a Play call sets isAccelerating, the clip calls Accelerate at the push moment, and
 * StopAcceleratingAnimation clears the flag so that the player's stage accepts another press.
 * Awake must have run before any Play call, since they use the animator unchecked.
 */
#include "race/RacerAnimatorController.h"

#include "Animator.h"
#include "ParticleSystem.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/CartAccelerationController.h"
#include "race/RagdollController.h"

namespace ec {

void RacerAnimatorController::Awake() {
    animator = gameObject().GetComponent<Animator>();
    ragdollController = gameObject().GetComponent<RagdollController>();
    if (!animator || !ragdollController)
        throw NullReferenceError("");
}

// The stage must register before a clip fires its Accelerate event, which goes straight to this
// reference.
void RacerAnimatorController::InitCartAccelerationController(CartAccelerationController* stage) {
    cartController = stage;
}

void RacerAnimatorController::PlayStartRacingAnimation() {
    animator->SetBool(START_RUN_ANIMATOR_BOOL, true);
    // The opening run counts as a push too, so presses are ignored until its clip reports the end.
    isAccelerating = true;
}

void RacerAnimatorController::PlayAccelerateAnimation() {
    animator->SetTrigger(ACCELERATE_ANIMATOR_TRIGGER);
    isAccelerating = true;
}

void RacerAnimatorController::PlayStartBrakingAnimation() {
    // The bool stays true for the whole hold, until PlayFinishBrakingAnimation clears it, while
    // the trigger marks only its start.
    animator->SetBool(BRAKING_PROCESS_ANIMATOR_BOOL, true);
    animator->SetTrigger(BRAKE_ANIMATOR_TRIGGER);
}

void RacerAnimatorController::PlayFinishBrakingAnimation() {
    animator->SetBool(BRAKING_PROCESS_ANIMATOR_BOOL, false);
}

void RacerAnimatorController::PlayPushCartAnimation() {
    animator->SetTrigger(PUSH_CART_ANIMATOR_TRIGGER);
}

void RacerAnimatorController::PlayWonAnimation() {
    animator->SetTrigger(WON_ANIMATOR_TRIGGER);
}

void RacerAnimatorController::PlayLostAnimation() {
    animator->SetTrigger(LOST_ANIMATOR_TRIGGER);
}

void RacerAnimatorController::ActivateRagdoll() {
    ragdollController->ActivateRagdoll();
}

void RacerAnimatorController::Accelerate() {
    cartController->Accelerate();
}

void RacerAnimatorController::PlayAccelerateDustEffect() {
    // The dust is optional; a racer without it still pushes.
    if (accelerateDust)
        accelerateDust->Play();
}

void RacerAnimatorController::StopAcceleratingAnimation() {
    isAccelerating = false;
}

void RacerAnimatorController::PushCart() {
    transform().SetParent(&LevelManager::Instance()->currentLevel->transform(), true);
}

} // namespace ec
