/*
 * Fills the mercants list that MercantMover and MerchantsDriver index into. Each copy is placed at
 * the spawner's own position, given a random look and then a body for the location currently
 * shown. Level::Instance must be set and the location shown before spawning.
 */
#include "prototypes/merchants/MercantSpawner.h"

#include "Log.h"
#include "flow/Level.h"
#include "flow/LevelLocationManager.h"
#include "toolkit/DLog.h"

#include <fmt/format.h>

namespace ec {

void MercantSpawner::SpawnMercants() {
    if (isDebug)
        DLog::D<MercantSpawner>("SpawnMercants");
    if (!Level::Instance) {
        Log::Error("Cant spawn mercants when level isn't created");
        return;
    }
    // The list is rebuilt in spawn order, so a merchant's position in it is the index the mover
    // selects by.
    mercants.clear();
    for (int position = 0; position < kMercantCount; ++position)
        SpawnMercant(position);
}

void MercantSpawner::SpawnMercant(int position) {
    if (isDebug)
        DLog::D<MercantSpawner>(fmt::format("SpawnMercants {0}", position));
    GameObject& copy = Instantiate(*mercantPrefab, &transform());
    copy.transform().SetLocalPositionAndRotation(Vec3::zero, Quat::Identity());
    Mercant* mercant = copy.GetComponent<Mercant>();
    if (!mercant)
        throw NullReferenceError("Mercant is NULL");
    mercant->RandomizeModel();
    mercant->SetMercant(ShownLocationIndex());
    mercants.emplace_back(mercant);
}

int MercantSpawner::ShownLocationIndex() {
    Ref<LevelLocationManager> manager = LevelLocationManager::Instance();
    if (!manager)
        return 0;
    for (size_t i = 0; i < manager->locationData.size(); ++i) {
        const auto& location = manager->locationData[i].locationToShow;
        // The first active location wins: with entries 1 and 2 both active the result is 1. The
        // index is then used as the group number in SetMercant.
        if (location && location->gameObject().ActiveSelf())
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace ec
