/*
 * Starts the braking stage of a cart whose own object carries the entering collider.
 */
#include "flow/NextStageTrigger.h"

#include "Collider.h"
#include "race/CartController.h"

namespace ec {

void NextStageTrigger::OnTriggerEnter(Collider& other) {
    if (auto* cart = other.gameObject().GetComponent<CartController>())
        cart->EnableBrakingStage();
}

} // namespace ec
