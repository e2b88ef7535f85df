/*
 * Runs the rival's braking stage until the cart falls or stands still. InitBehaviour picks the
 * behaviour, which Update runs first; Update then reads the speed to decide on a fall or a stop.
 * isRoundDataSaved connects those two endings, so that a fall is not also saved as an ordinary
 * round result.
 */
#include "race/BotCartBrakingController.h"

#include "race/BotCartController.h"
#include "race/BrakingTraces.h"
#include "race/CartAnimationController.h"
#include "race/CartFallBehaviour.h"
#include "race/CartStopBehaviour.h"
#include "race/RacerAnimatorController.h"

namespace ec {

void BotCartBrakingController::InitController() {
    controller = gameObject().GetComponent<BotCartController>();
    if (!controller)
        throw NullReferenceError("Cart Controller is NULL");
}

// Needs InitController to have run, since both behaviours take the dereferenced controller.
void BotCartBrakingController::InitBehaviour(bool isBroken, int difficultyIndex) {
    if (isBroken)
        cartBehaviour = std::make_unique<CartFallBehaviour>(*controller, *this);
    else
        cartBehaviour = std::make_unique<CartStopBehaviour>(*controller, *this, difficultyIndex);
}

void BotCartBrakingController::StartHolding() {
    isHolding = true;
    PlaySparks();
    // Push carts get the sparks only; StopHolding makes the same distinction so that it ends just
    // what was started here.
    if (!CartController::IsPushCart()) {
        racerAnimatorController().PlayStartBrakingAnimation();
        brakingTraces->StartPlayingBrakingDustEffect();
    }
}

void BotCartBrakingController::StopHolding() {
    isHolding = false;
    StopSparks();
    if (!CartController::IsPushCart()) {
        racerAnimatorController().PlayFinishBrakingAnimation();
        brakingTraces->StopPlayingBrakingDustEffect();
    }
}

void BotCartBrakingController::Update() {
    if (cartBehaviour)
        cartBehaviour->Update();
    // The fall check precedes the stop check: if the speed drops below both limits in one frame,
    // the fall is saved first and the stop below skips its own save.
    if (movementSpeed() < kTipOverSpeed) {
        if (IsFallDueDriftLeft) {
            brakingTraces->StopEmittingTrails();
            controller->CartAnimator().PlayLeftFallAnimation();
            // Cleared so that the fall plays and is saved once, not again on each later frame
            // below the limit.
            IsFallDueDriftLeft = false;
            controller->ActivateRagdoll();
            controller->SaveFallData();
            isRoundDataSaved = true;
        }
        if (IsFallDueDriftRight) {
            brakingTraces->StopEmittingTrails();
            controller->CartAnimator().PlayRightFallAnimation();
            IsFallDueDriftRight = false;
            controller->ActivateRagdoll();
            controller->SaveFallData();
            isRoundDataSaved = true;
        }
    }
    if (movementSpeed() < kStopSpeed) {
        movementSpeed(0);
        if (isHolding)
            StopHolding();
        controller->DisableAllStage();
        if (!isRoundDataSaved)
            controller->SaveRoundData(RoundResult::CharacterType::BOT);
    }
}

void BotCartBrakingController::RevertDriftValue(float startDriftValue) {
    StartCoroutine(RevertDrift(startDriftValue));
}

Routine BotCartBrakingController::RevertDrift(float startDriftValue) {
    float progress = 0;
    while (progress < 1) {
        progress = Mathf::Clamp01(progress + Time::deltaTime());
        // Fades the drift linearly over one second: from 8 with frames of 0.25 s it sets 6, 4, 2
        // and 0. The clamp on progress makes the last value exactly 0.
        controller->SetDriftValue(startDriftValue * (1 - progress));
        co_await NextFrame();
    }
}

} // namespace ec
