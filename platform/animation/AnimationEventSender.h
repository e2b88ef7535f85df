#pragma once
// AnimationEventSender: delivers a clip's event to the components of the playing object whose reflection
// offers an operation of that name (v.Method in their Reflect), enabled or not, in component order.
// An exception from one receiver is logged like any hook's and the others still get the call; an event no
// component receives is warned about once per player and name.

#include "AnimationEvent.h"
#include "Component.h"
#include "OnceLog.h"

namespace ec {

class AnimationEventSender {
public:
    static void Send(const Component& player, const AnimationEvent& event, OnceLog& warnings);
};

} // namespace ec
