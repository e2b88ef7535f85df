#pragma once
// MyRename: a developer's tool that numbers the descendants of its scene object after a base name.

#include "Engine.h"

#include <string>

namespace ec {

class MyRename : public Behaviour {
    EC_COMPONENT(MyRename, Behaviour)

    std::string nameTemplete;

    template <class V>
    void Reflect(V& v) {
        v.Field("nameTemplete", nameTemplete);
        v.Method("Rename", &MyRename::Rename);
    }

    // The active descendants, depth first, become "<nameTemplete> (1)", "<nameTemplete> (2)", ...; the
    // object itself keeps its name.
    void Rename();
};

} // namespace ec
