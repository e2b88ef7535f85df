#pragma once
// CartAnimationController: the cart body's animation (wheels, braking, sideways drift, tipping over). It
// turns race events into parameters of the animator on its own object; the parameter names are data of the
// cart's animator controller and must match it.

#include "Engine.h"

namespace ec {

class Animator;

class CartAnimationController : public Behaviour {
    EC_COMPONENT(CartAnimationController, Behaviour)

    static constexpr const char* IS_BRAKING_ANIMATOR_BOOL = "IsBraking";
    static constexpr const char* HORIZONTAL_ANIMATOR_FLOAT = "Horizontal";
    static constexpr const char* SPEED_ANIMATOR_FLOAT = "Speed";
    static constexpr const char* LEFT_FALL_ANIMATOR_TRIGGER = "LeftFall";
    static constexpr const char* RIGHT_FALL_ANIMATOR_TRIGGER = "RightFall";

    Ref<Animator> animator;
    RoutineHandle revertCoroutine;
    // The last drift value, -1 (left) to +1 (right).
    float CurrentDrift = 0;

    // The wheels' speed: the cart's speed over the level's top speed.
    void UpdateWhellsSpeedAnimation(float speed);
    void SetDriftValue(float newDrift);
    // "Horizontal" = CurrentDrift.
    void SetDriftValue();
    void StartBrakingAnimation();
    // With isRevert, the drift returns to straight over one second, then the braking look ends.
    void StopBrakingAnimation(bool isRevert);
    void PlayLeftFallAnimation();
    void PlayRightFallAnimation();

protected:
    void Awake() override;

private:
    Routine RevertAnimator();
};

} // namespace ec
