#pragma once
// PeriodicPush: knocks a rigid body with a change of velocity every `interval` seconds, starting after
// `firstDelay` (the rig demonstration uses it to throw a following skeleton out of reach).

#include "Engine.h"
#include "Rigidbody.h"

namespace ec {

class PeriodicPush : public Behaviour {
    EC_COMPONENT(PeriodicPush, Behaviour)

    Ref<Rigidbody> body;
    float firstDelay = 2;            // seconds
    float interval = 4;              // seconds
    Vector3 velocityChange{0, 5, 0}; // world units per second

    template <class V>
    void Reflect(V& v) {
        v.Field("body", body);
        v.Field("firstDelay", firstDelay);
        v.Field("interval", interval);
        v.Field("velocityChange", velocityChange);
    }

protected:
    void FixedUpdate() override {
        elapsed += Time::fixedDeltaTime();
        if (elapsed < next || !body)
            return;
        body->AddForce(velocityChange, ForceMode::VelocityChange);
        next += interval > 0 ? interval : 1e9f;
    }

private:
    float elapsed = 0;
    float next = -1; // set from firstDelay on the first step
    void Start() override { next = firstDelay; }
};

} // namespace ec
