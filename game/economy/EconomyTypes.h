#pragma once
// The economy's component types (MainData, UpgradeSystem, TimeManager), registered by name for scene data
// and the --debug switches. The advertising wrappers register in RegisterAdsTypes (ads/AdsTypes.h).

namespace ec {

void RegisterEconomyTypes();

} // namespace ec
