#pragma once
// NextStageTrigger: the trigger volume across both lanes where the braking zone begins. A cart whose
// collider enters it switches into its braking stage; anything else that enters is ignored.

#include "Engine.h"

namespace ec {

class NextStageTrigger : public Behaviour {
    EC_COMPONENT(NextStageTrigger, Behaviour)

protected:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace ec
