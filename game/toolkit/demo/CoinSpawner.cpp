/*
 * Turns elapsed time into pooled coins, each with its own delayed return.
 */
#include "toolkit/demo/CoinSpawner.h"

#include "Random.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/PoolModule.h"

namespace ec {

void CoinSpawner::Start() {
    PoolModule::RegisterPrefab(coinPrefab.Get());
}

void CoinSpawner::Update() {
    timer += Time::deltaTime();
    // A long frame catches up: 1 second at interval 0.3 spawns three coins and keeps 0.1. Without
    // the interval check, zero would loop forever.
    while (interval > 0 && timer >= interval) {
        timer -= interval;
        Spawn();
    }
}

void CoinSpawner::Spawn() {
    Ref<GameObject> coin = PoolModule::Get(coinPrefab.Get());
    if (!coin)
        return;
    Vector3 offset{Random::Range(-area.x, area.x), Random::Range(-area.y, area.y),
                   Random::Range(-area.z, area.z)};
    coin->transform().SetPositionAndRotation(
        transform().Position() + offset,
        Quat::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
    // The coin may be gone before its lifetime ends, hence the second check.
    CoroutineActions::ExecuteAction(lifetime, [coin] {
        if (coin)
            PoolModule::Pool(coin.Get());
    });
}

} // namespace ec
