#pragma once
// StageController: the common base of the two stage controllers that move a cart, one for the acceleration
// stage and one for the braking stage. A stage is switched on and off by enabling and disabling its
// component (its per-frame step runs only while enabled); the cart controller does the switching.
// `t` walks the current speed curve from 0 to 1 at the rate or over the duration `DurationSpeed`, scaled by
// `currentMaxSpeed`; each stage gives these its own meaning.

#include "Engine.h"

namespace ec {

class CartController;

class StageController : public Behaviour {
public:
    using Super = Behaviour;
    static constexpr const char* kTypeName = "StageController";

    float DurationSpeed() const { return durationSpeed; }

protected:
    Ref<CartController> controller;
    float currentMaxSpeed = 0;
    float t = 0;

    void SetDurationSpeed(float value) { durationSpeed = value; }
    // The cart's MovementSpeed.
    float movementSpeed() const;
    void movementSpeed(float value);
    // The current level's top speed.
    static float clampSpeed();

private:
    template <class>
    friend struct TypeInfoBuilder;

    float durationSpeed = 0;
};

} // namespace ec
