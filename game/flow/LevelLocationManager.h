#pragma once
// LevelLocationManager: the locations of the merchant scenes, each with a price range. On set-up it hides
// them all; ShowFirstLocation shows the first one. The cart game does not use locations.

#include "Engine.h"
#include "flow/LevelLocation.h"
#include "toolkit/SingletonBehaviour.h"

#include <vector>

namespace ec {

class LevelLocationManager : public SingletonBehaviour<LevelLocationManager> {
    EC_COMPONENT(LevelLocationManager, SingletonBehaviour<LevelLocationManager>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};

    struct LocationData {
        Vector2 fromToPrice{0, 0};
        Ref<LevelLocation> locationToShow;

        template <class V>
        void Reflect(V& v) {
            v.Field("fromToPrice", fromToPrice);
            v.Field("locationToShow", locationToShow);
        }
    };

    std::vector<LocationData> locationData;

    template <class V>
    void Reflect(V& v) {
        v.Field("locationData", locationData);
        v.Method("DisableAllLocations", &LevelLocationManager::DisableAllLocations);
        v.Method("ShowFirstLocation", &LevelLocationManager::ShowFirstLocation);
        v.Method("ShowLocationDependingOnPlayerItemPrice",
                 &LevelLocationManager::ShowLocationDependingOnPlayerItemPrice);
    }

    void DisableAllLocations();
    // Hides all and activates the first location; an empty list logs an error and shows none.
    void ShowFirstLocation();
    // Only hides all: choosing by the price is not written yet.
    void ShowLocationDependingOnPlayerItemPrice() { DisableAllLocations(); }

private:
    void Initialize() override;
};

} // namespace ec
