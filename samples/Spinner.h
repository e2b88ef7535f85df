#pragma once
// Spinner: the component example of docs/engine-core.md. Turns its object about the vertical axis; the
// operation "Reverse" (callable by name from a button or an animation event) turns it the other way, and
// an optional target object turns with it.

#include "Engine.h"

namespace ec {

class Spinner : public Behaviour {
    EC_COMPONENT(Spinner, Behaviour) // first in the class body
public:
    float speed = 90;      // degrees per second
    Ref<Transform> target; // a handle, never a raw pointer kept across frames
    template <class V>
    void Reflect(V& v) { // each field once, in declaration order
        v.Field("speed", speed);
        v.Field("target", target);
        v.Method("Reverse", &Spinner::Reverse); // callable by name (buttons, animation events)
    }
    void Reverse() { speed = -speed; }

protected:
    void Update() override;
};

} // namespace ec
