/*
 * Starts the simulated fall of a cart whose own object carries the entering collider, with its
 * sound.
 */
#include "flow/OutZoneTrigger.h"

#include "Collider.h"
#include "Sound.h"
#include "race/CartController.h"

namespace ec {

void OutZoneTrigger::OnTriggerEnter(Collider& other) {
    if (auto* cart = other.gameObject().GetComponent<CartController>()) {
        cart->SimulatePhysicFall();
        Sound::Play("fall");
    }
}

} // namespace ec
