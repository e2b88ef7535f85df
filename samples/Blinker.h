#pragma once
// Blinker: the routine example of docs/engine-core.md. A routine started in Start switches the target
// object off and on every `interval` seconds of game time and reverses the spinner on its object at each
// switch, for as long as the blinker's object is active.

#include "Engine.h"
#include "Routine.h"

namespace ec {

class Blinker : public Behaviour {
    EC_COMPONENT(Blinker, Behaviour)
public:
    float interval = 1; // seconds of game time between two switches
    Ref<GameObject> target;
    template <class V>
    void Reflect(V& v) {
        v.Field("interval", interval);
        v.Field("target", target);
    }

protected:
    void Start() override;

private:
    Routine Blink(float seconds);
};

} // namespace ec
