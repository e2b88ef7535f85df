#pragma once
// CartController: a cart of the race (abstract; PlayerCartController and BotCartController). It owns the
// cart's speed and moves the cart along its forward direction every frame while the rigid body is kinematic
// (driven by code), switches the two stage controllers on and off, runs the roll-off over the edge, and
// records the cart's round result, after which it asks the level to decide the round.
//
// The cart's own transform is the component's transform(); the rigid body is found at initialisation.
// A template without a rigid body or without either stage controller fails initialisation with a
// null-reference error naming what is missing.

#include "Engine.h"
#include "flow/RoundResult.h"
#include "race/CartAnimationController.h"
#include "race/PassengerAnimatorController.h"
#include "race/RacerAnimatorController.h"

namespace ec {

class Rigidbody;
class CartAccelerationController;
class CartBrakingController;

class CartController : public Behaviour {
public:
    using Super = Behaviour;
    static constexpr const char* kTypeName = "CartController";

    // Below this height a fallen cart is parked: kinematic, no gravity, speed 0.
    static constexpr float kParkHeight = -35.0f;
    // Length of the downward ray that tells whether the cart still has ground under it.
    static constexpr float kGroundRayLength = 2.5f;
    static constexpr float kMinRollOffSpeed = 2.0f;
    static constexpr float kMinFallSpeed = 5.0f;
    // Seconds from leaving the ground to the fall being recorded.
    static constexpr float kFallRecordDelay = 2.5f;

    Ref<CartAnimationController> cartAnimator;
    Ref<ec::RacerAnimatorController> racerAnimatorController;
    Ref<PassengerAnimatorController> passengerAnimatorController;
    Ref<Rigidbody> rigidbody;
    // Current forward speed, units per second.
    float MovementSpeed = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("cartAnimator", cartAnimator);
        v.Field("racerAnimatorController", racerAnimatorController);
        v.Field("passengerAnimatorController", passengerAnimatorController);
    }

    CartAnimationController& CartAnimator() const;
    ec::RacerAnimatorController& RacerAnimatorController() const;
    const RoundResult& CharacterRoundResult() const { return characterRoundResult; }
    // The current level's isPushCart.
    static bool IsPushCart();

    void InitCartController();
    virtual void EnableAccelerationStage();
    virtual void EnableBrakingStage();
    virtual void DisableAllStage();
    virtual void SaveFallData() = 0;
    void SetDriftValue(float newDriftValue);
    // The cart entered the out-zone: traces off, stages off, and the roll-off routine starts.
    void SimulatePhysicFall();
    // Records the distance to the drop and lets the level decide the round.
    void SaveRoundData(RoundResult::CharacterType characterType);
    void PlayCharacterWonAnimation();
    void PlayCharacterLostAnimation();
    // The racer (except on push-cart levels) and the passenger go limp.
    void ActivateRagdoll();

protected:
    Ref<CartAccelerationController> accelerationController;
    Ref<CartBrakingController> brakingController;
    RoundResult characterRoundResult;

    void Update() override;
    virtual void InitPhysicControllers();
    // The cart leaves the ground: dynamic with gravity, thrown forward at its speed (at least 5).
    virtual void EnablePhysicAndSimulateFall();
    float distanceToFall() const;

private:
    template <class>
    friend struct TypeInfoBuilder;

    Vector3 movementDirection() const { return transform().Forward(); }
    bool isUsePhysic() const;
    void PlayPassengerRaceAnimation();
    Routine MoveToFall();
};

} // namespace ec
