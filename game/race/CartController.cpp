/*
 * Takes a cart from initialisation, which finds the rigid body and leaves both stages off, through
 * acceleration and braking to a stop or a fall. Update turns MovementSpeed into movement as long
 * as the body is kinematic. A fall goes from SimulatePhysicFall through the MoveToFall routine to
 * EnablePhysicAndSimulateFall, after which physics carries the cart until Update parks it. A stop
 * is recorded by SaveRoundData, a fall by the derived class's SaveFallData after a delay.
 */
#include "race/CartController.h"

#include "Physics.h"
#include "Rigidbody.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/CartAccelerationController.h"
#include "race/CartAnimationController.h"
#include "race/CartBrakingController.h"
#include "race/PassengerAnimatorController.h"
#include "race/PlayerCartController.h"
#include "race/RacerAnimatorController.h"
#include "toolkit/CoroutineActions.h"

#include <limits>

namespace ec {

CartAnimationController& CartController::CartAnimator() const {
    return *cartAnimator;
}

ec::RacerAnimatorController& CartController::RacerAnimatorController() const {
    return *racerAnimatorController;
}

bool CartController::IsPushCart() {
    return LevelManager::Instance()->currentLevel->isPushCart;
}

bool CartController::isUsePhysic() const {
    return rigidbody && !rigidbody->IsKinematic();
}

void CartController::InitCartController() {
    rigidbody = gameObject().GetComponent<Rigidbody>();
    if (!rigidbody)
        throw NullReferenceError("Rigidbody is NULL");
    InitPhysicControllers();
}

// Derived classes must set both controllers before calling this, since it only checks them and
// switches them off.
void CartController::InitPhysicControllers() {
    if (!accelerationController || !brakingController)
        throw NullReferenceError("Controllers Are NULL");
    DisableAllStage();
}

void CartController::EnableAccelerationStage() {
    if (!accelerationController->IsEnabled())
        accelerationController->SetEnabled(true);
    if (brakingController->IsEnabled())
        brakingController->SetEnabled(false);
    passengerAnimatorController->PlayStartRaceAnimation();
}

void CartController::EnableBrakingStage() {
    if (!brakingController->IsEnabled())
        brakingController->SetEnabled(true);
    // Disabling acceleration ends pushes in progress but leaves MovementSpeed alone, so braking
    // starts from the speed reached.
    if (accelerationController->IsEnabled())
        accelerationController->SetEnabled(false);
    brakingController->brakingTraces->StartEmittingTrails();
    passengerAnimatorController->PlayStartBrakeAnimation();
    if (IsPushCart())
        racerAnimatorController->PlayPushCartAnimation();
}

void CartController::DisableAllStage() {
    if (accelerationController->IsEnabled())
        accelerationController->SetEnabled(false);
    if (brakingController->IsEnabled())
        brakingController->SetEnabled(false);
    brakingController->StopSparks();
}

void CartController::SetDriftValue(float newDriftValue) {
    cartAnimator->SetDriftValue(newDriftValue);
    passengerAnimatorController->SetDriftValue(newDriftValue);
}

void CartController::SimulatePhysicFall() {
    brakingController->CheckAndDisableBrakingTraces();
    if (auto* player = dynamic_cast<PlayerCartController*>(this))
        player->IsUpdateUI = false;
    DisableAllStage();
    // The roll-off runs on this component, not on a stage, so switching the stages off does not
    // stop it.
    StartCoroutine(MoveToFall());
}

// This is a straight-line distance, so height and sideways offset count as well as the way left
// along the track.
float CartController::distanceToFall() const {
    return Vec3::Distance(transform().Position(),
                          LevelManager::Instance()->currentLevel->FallTransform().Position());
}

void CartController::SaveRoundData(RoundResult::CharacterType characterType) {
    characterRoundResult.SaveData(characterType, false, distanceToFall());
    LevelManager::Instance()->currentLevel->CheckAndCompleteLevel();
}

void CartController::PlayCharacterWonAnimation() {
    racerAnimatorController->PlayWonAnimation();
    passengerAnimatorController->PlayWonAnimation();
}

void CartController::PlayCharacterLostAnimation() {
    racerAnimatorController->PlayLostAnimation();
    passengerAnimatorController->PlayLostAnimation();
}

void CartController::ActivateRagdoll() {
    if (!IsPushCart())
        racerAnimatorController->ActivateRagdoll();
    passengerAnimatorController->ActivateRagdoll();
}

void CartController::PlayPassengerRaceAnimation() {
    passengerAnimatorController->PlayStartRaceAnimation();
}

void CartController::Update() {
    // At speed 0 the whole update is skipped, including the parking check below, so a parked cart
    // is left alone.
    if (MovementSpeed == 0)
        return;
    if (!isUsePhysic()) {
        cartAnimator->UpdateWhellsSpeedAnimation(MovementSpeed /
                                                 LevelManager::Instance()->currentLevel->maxMovementSpeed);
        transform().SetPosition(transform().Position() +
                                movementDirection() * MovementSpeed * Time::deltaTime());
        return;
    }
    if (transform().Position().y < kParkHeight) {
        rigidbody->SetIsKinematic(true);
        rigidbody->SetUseGravity(false);
        MovementSpeed = 0;
    }
}

Routine CartController::MoveToFall() {
    // Update does not move a cart at speed 0, so without this minimum the ray could go on finding
    // ground and the wait would never end. A cart at 1.2 is raised to 2; one at 8 keeps its speed.
    if (MovementSpeed < kMinRollOffSpeed)
        MovementSpeed = kMinRollOffSpeed;
    // The cart rolls on (Update) until the ray finds no ground below it.
    while (Physics::Raycast(transform().Position(), -transform().Up(), kGroundRayLength))
        co_await NextFrame();
    EnablePhysicAndSimulateFall();
    // The cart may be gone when the delay ends, so the reference is tested before the fall is
    // saved.
    Ref<CartController> self = this;
    CoroutineActions::ExecuteAction(kFallRecordDelay, [self] {
        if (self)
            self->SaveFallData();
    });
}

void CartController::EnablePhysicAndSimulateFall() {
    // Once the body is no longer kinematic, Update stops moving the transform, and the velocity
    // set below carries the cart on.
    rigidbody->SetIsKinematic(false);
    rigidbody->SetUseGravity(true);
    // The minimum also keeps MovementSpeed above 0, which Update needs to reach its parking check.
    MovementSpeed = std::max(MovementSpeed, kMinFallSpeed);
    rigidbody->SetVelocity(movementDirection() * MovementSpeed);
    ActivateRagdoll();
}

} // namespace ec
