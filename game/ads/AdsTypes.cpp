/*
 * Defines the type data of the advertising components and enters them in the type registry, which
 * has to happen before a scene naming them is loaded.
 */
#include "ads/AdsTypes.h"

#include "TypeBuilder.h"
#include "ads/AdsTimer.h"
#include "ads/AdvertisementPanel.h"
#include "ads/AnalyticManager.h"
#include "ads/ShowAds.h"

namespace ec {

EC_DEFINE_TYPE(AdsTimer)
EC_DEFINE_TYPE(AdvertisementPanel)
EC_DEFINE_TYPE(AnalyticManager)
EC_DEFINE_TYPE(ShowAds)

void RegisterAdsTypes() {
    TypeRegistry::Register<ShowAds>();
    TypeRegistry::Register<AdsTimer>();
    TypeRegistry::Register<AnalyticManager>();
    TypeRegistry::Register<AdvertisementPanel>();
}

} // namespace ec
