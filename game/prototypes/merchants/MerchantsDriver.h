#pragma once
// MerchantsDriver: the trading scene's driver. It makes the scene's level the current one, shows the first
// location, has the spawner make the merchants and then cycles for ever: the selected merchant is brought
// in (the mover puts it at the entry point and holds the game's input) and walks the entry path to the
// trading point; merchant and player figure trade (the item goes from the merchant's hand to the
// player's), the merchant shows its mood (happy and sad in turn), is sent away (the mover) and walks the
// exit path; then the game plays again and the mover selects the next merchant.

#include "Engine.h"
#include "Routine.h"
#include "flow/Level.h"

namespace ec {

class Mercant;

class MerchantsDriver : public Behaviour {
    EC_COMPONENT(MerchantsDriver, Behaviour)

    Ref<Level> level;
    Ref<GameObject> itemPrefab; // what each merchant brings
    float walkSpeed = 1.6f;     // world units per second
    float turnSpeed = 6;        // factor per second of the turn along the path

    template <class V>
    void Reflect(V& v) {
        v.Field("level", level);
        v.Field("itemPrefab", itemPrefab);
        v.Field("walkSpeed", walkSpeed);
        v.Field("turnSpeed", turnSpeed);
    }

    // Merchants served so far.
    int Visits() const { return visits; }

protected:
    void Start() override;

private:
    int visits = 0;
    bool arrived = false;

    Routine Cycle();
    // Sends the merchant along the points; `arrived` turns true at the end.
    void Walk(Mercant& mercant, const std::vector<Ref<Transform>>& points);
};

} // namespace ec
