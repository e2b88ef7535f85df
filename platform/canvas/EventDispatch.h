#pragma once
// Internal to the event system: finding the object that handles a pointer event kind (the hit object or
// its nearest ancestor with an active, enabled component implementing the interface) and calling every
// such component on it, each behind its own exception boundary.

#include "Engine.h"
#include "GameObject.h"

namespace ec::events {

template <class Handler>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled())
            return true;
    return false;
}

template <class Handler>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* go = start; go; go = go->Parent())
        if (HasHandler<Handler>(*go))
            return go;
    return nullptr;
}

// Calls fn(handler) on each handling component of go; false when it has none.
template <class Handler, class Fn>
bool Execute(GameObject* go, const char* what, Fn&& fn) {
    if (!go)
        return false;
    bool any = false;
    // Index loop over a snapshot of handles: a handler may add or remove components.
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->Components())
        if (dynamic_cast<Handler*>(c.get()))
            comps.emplace_back(c.get());
    for (const auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        any = true;
        try {
            fn(*dynamic_cast<Handler*>(c));
        } catch (const std::exception& e) {
            Engine::ReportException(what, c, e);
        }
    }
    return any;
}

// Execute on the nearest handling object at or above start; returns that object.
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, const char* what, Fn&& fn) {
    GameObject* go = FindHandlerObject<Handler>(start);
    if (go)
        Execute<Handler>(go, what, fn);
    return go;
}

} // namespace ec::events
