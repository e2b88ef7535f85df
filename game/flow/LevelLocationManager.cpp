/*
 * Hides the listed locations at start-up and shows the first one on request.
 */
#include "flow/LevelLocationManager.h"

#include "Log.h"

namespace ec {

void LevelLocationManager::Initialize() {
    DisableAllLocations();
    SetEnabled(true);
}

void LevelLocationManager::DisableAllLocations() {
    // Entries without a location are skipped.
    for (auto& data : locationData)
        if (data.locationToShow)
            data.locationToShow->gameObject().SetActive(false);
}

// Everything is hidden first, so on the error path no listed location stays visible.
void LevelLocationManager::ShowFirstLocation() {
    DisableAllLocations();
    if (locationData.empty() || !locationData.front().locationToShow) {
        Log::Error("LevelLocationManager: no location to show (locationData is empty)");
        return;
    }
    locationData.front().locationToShow->Activate();
}

} // namespace ec
