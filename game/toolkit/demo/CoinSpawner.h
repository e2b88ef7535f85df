#pragma once
// CoinSpawner: takes a copy of coinPrefab from the object pool at a steady interval, drops it from a random
// point above its own object and hands it back to the pool after `lifetime` seconds. The coins come back
// at rest through their RigidbodyReuse.

#include "Engine.h"

namespace ec {

class CoinSpawner : public Behaviour {
    EC_COMPONENT(CoinSpawner, Behaviour)

    Ref<GameObject> coinPrefab;
    float interval = 0.3f; // seconds between coins
    float lifetime = 2.5f; // seconds before a coin goes back to the pool
    Vector3 area{2, 0, 2}; // half extents of the drop area around the spawner

    template <class V>
    void Reflect(V& v) {
        v.Field("coinPrefab", coinPrefab);
        v.Field("interval", interval);
        v.Field("lifetime", lifetime);
        v.Field("area", area);
    }

protected:
    void Start() override;
    void Update() override;

private:
    float timer = 0;
    void Spawn();
};

} // namespace ec
