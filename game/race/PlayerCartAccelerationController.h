#pragma once
// PlayerCartAccelerationController: the player's acceleration stage. Each press that begins while the
// racer is not in a push starts the push animation; the speed rises when the clip calls Accelerate, so
// pushes can come no faster than the push clip plays. Between pushes the cart glides.

#include "race/CartAccelerationController.h"

namespace ec {

class PlayerCartAccelerationController : public CartAccelerationController {
    EC_COMPONENT(PlayerCartAccelerationController, CartAccelerationController)

    bool isFirstAccelerateCompleted = false;

protected:
    void InitController() override;
    void Update() override;
};

} // namespace ec
