#include "flow/OutZoneTrigger.h"

#include "Collider.h"
#include "race/CartController.h"

namespace ec {

void OutZoneTrigger::OnTriggerEnter(Collider& other) {
    if (auto* cart = other.gameObject().GetComponent<CartController>())
        cart->SimulatePhysicFall();
}

} // namespace ec
