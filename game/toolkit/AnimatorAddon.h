#pragma once
// AnimatorAddon: an empty marker component for objects whose animator is driven by other components.

#include "Engine.h"

namespace ec {

class AnimatorAddon : public Behaviour {
    EC_COMPONENT(AnimatorAddon, Behaviour)
};

} // namespace ec
