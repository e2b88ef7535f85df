#include "ads/AdsTypes.h"

#include "ads/AdsTimer.h"
#include "ads/AnalyticManager.h"
#include "ads/ShowAds.h"

namespace ec {

void RegisterAdsTypes() {
    TypeRegistry::Register<ShowAds>();
    TypeRegistry::Register<AdsTimer>();
    TypeRegistry::Register<AnalyticManager>();
}

} // namespace ec
