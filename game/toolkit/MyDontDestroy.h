#pragma once
// MyDontDestroy: keeps its (top-level) scene object alive across scene loads.

#include "Engine.h"

namespace ec {

class MyDontDestroy : public Behaviour {
    EC_COMPONENT(MyDontDestroy, Behaviour)

protected:
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

} // namespace ec
