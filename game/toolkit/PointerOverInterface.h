#pragma once
// Whether the pointer is over a raycast target of the interface. A press there belongs to that element
// (a button, a panel that takes taps), not to the world behind it. Quiet when the scene has no event
// dispatcher: then nothing of the interface can take the press.

#include "EventSystem.h"

namespace ec {

inline bool IsPointerOverInterface() {
    EventSystem* events = EventSystem::Current();
    return events && events->IsPointerOverGameObject();
}

} // namespace ec
