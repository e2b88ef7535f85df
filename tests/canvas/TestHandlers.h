#pragma once
// Components the canvas tests bind events to: operations called by name, and a pointer-down handler.

#include "Engine.h"
#include "PointerEventData.h"
#include "PointerHandlers.h"

#include <string>
#include <vector>

namespace ec::test {

// Keeps a journal of the operations called on it.
class Counter : public Behaviour {
    EC_COMPONENT(Counter, Behaviour)

    std::vector<std::string> calls;

    template <class V>
    void Reflect(V& v) {
        v.Method("Hit", &Counter::Hit);
        v.Method("Add", &Counter::Add);
        v.Method("SetLevel", &Counter::SetLevel);
        v.Method("Fail", &Counter::Fail);
    }
    void Hit() { calls.push_back("Hit"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void SetLevel(float v) { calls.push_back("SetLevel " + std::to_string(v)); }
    void Fail() { throw std::runtime_error("broken handler"); }
};

// Records the pointer-down events it receives, as widgets that flash on a press do.
class PressWatcher : public Behaviour, public IPointerDownHandler {
    EC_COMPONENT(PressWatcher, Behaviour)

    std::vector<Vector2> presses;
    void OnPointerDown(PointerEventData& e) override { presses.push_back(e.position); }
};

inline void RegisterTestHandlers() {
    TypeRegistry::Register<Counter>();
    TypeRegistry::Register<PressWatcher>();
}

} // namespace ec::test
