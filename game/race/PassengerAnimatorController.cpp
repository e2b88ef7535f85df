/*
 * Passes race moments on to the passenger's animator and ragdoll. Awake looks both up once, and
 * each public call then checks IsShown first, so a hidden passenger receives no trigger, value or
 * push, and nothing is kept for when it appears.
 */
#include "race/PassengerAnimatorController.h"

#include "Animator.h"
#include "Random.h"
#include "race/RagdollController.h"

namespace ec {

void PassengerAnimatorController::Awake() {
    animator = gameObject().GetComponent<Animator>();
    ragdollController = gameObject().GetComponent<RagdollController>();
    // Both parts are required here, so the later calls use them without a null check.
    if (!animator || !ragdollController)
        throw NullReferenceError("");
}

void PassengerAnimatorController::PlayStartRaceAnimation() {
    if (IsShown())
        animator->SetTrigger(START_RACE_ANIMATOR_TRIGGER);
}

void PassengerAnimatorController::PlayStartBrakeAnimation() {
    if (IsShown())
        animator->SetTrigger(START_BREAK_ANIMATOR_TRIGGER);
}

void PassengerAnimatorController::SetDriftValue(float driftValue) {
    if (IsShown())
        animator->SetFloat(DRIFT_ANIMATOR_FLOAT, driftValue);
}

void PassengerAnimatorController::PlayWonAnimation() {
    if (IsShown())
        animator->SetTrigger(WON_ANIMATOR_TRIGGER);
}

void PassengerAnimatorController::PlayLostAnimation() {
    if (IsShown())
        animator->SetTrigger(LOST_ANIMATOR_TRIGGER);
}

void PassengerAnimatorController::RandomizeAnimation() {
    // The upper bound of the integer Range is exclusive, so 3 is never drawn.
    if (IsShown())
        animator->SetInteger(RANDOM_ANIMATOR_INT, Random::Range(0, 3));
}

void PassengerAnimatorController::ActivateRagdoll() {
    if (IsShown())
        ragdollController->ActivateRagdoll();
}

} // namespace ec
