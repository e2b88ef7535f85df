/*
 * Registers the component types of the three modules, before any scene is loaded.
 */
#include "GameApp.h"

#include "ads/AdsTypes.h"
#include "economy/EconomyTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace ec {

void RegisterAllTypes() {
    RegisterToolkitTypes();
    RegisterEconomyTypes();
    RegisterAdsTypes();
}

} // namespace ec
