#pragma once
// OutZoneTrigger: the trigger volume at the edge of the drop. A cart whose collider enters it rolls off the
// edge (CartController::SimulatePhysicFall); anything else that enters is ignored.

#include "Engine.h"

namespace ec {

class OutZoneTrigger : public Behaviour {
    EC_COMPONENT(OutZoneTrigger, Behaviour)

protected:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace ec
