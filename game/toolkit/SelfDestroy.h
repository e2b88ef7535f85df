#pragma once
// SelfDestroy: removes its scene object destroyTime seconds after the object was created.

#include "Engine.h"

namespace ec {

class SelfDestroy : public Behaviour {
    EC_COMPONENT(SelfDestroy, Behaviour)

    float destroyTime = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("destroyTime", destroyTime);
    }

protected:
    void Awake() override { Destroy(gameObject(), destroyTime); }
};

} // namespace ec
