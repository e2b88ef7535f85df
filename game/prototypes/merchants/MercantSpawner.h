#pragma once
// MercantSpawner: makes the trading scene's three merchants as copies of mercantPrefab under itself, each
// with a random look and a body of the first shown location.

#include "Engine.h"
#include "prototypes/merchants/Mercant.h"
#include "toolkit/SingletonBehaviour.h"

#include <vector>

namespace ec {

class MercantSpawner : public SingletonBehaviour<MercantSpawner> {
    EC_COMPONENT(MercantSpawner, SingletonBehaviour<MercantSpawner>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0.8f, 0.6f, 0.2f, 1};
    static constexpr int kMercantCount = 3;

    Ref<GameObject> mercantPrefab;
    std::vector<Ref<Mercant>> mercants;

    template <class V>
    void Reflect(V& v) {
        v.Field("mercantPrefab", mercantPrefab);
        v.Method("SpawnMercants", &MercantSpawner::SpawnMercants);
    }

    // A new list of three merchants; refused with an error line while no level exists.
    void SpawnMercants();

private:
    void SpawnMercant(int position);
    // The index of the first location whose shown object is active, 0 when none is.
    static int ShownLocationIndex();
};

} // namespace ec
