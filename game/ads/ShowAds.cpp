#include "ads/ShowAds.h"

#include "toolkit/DLog.h"

namespace ec {

void ShowAds::Initialize() {
    if (isDebug)
        DLog::D<ShowAds>("ShowAds.DebugEnabled");
}

void ShowAds::ShowRewardAd(Callback _successCallback, const std::string& _placementName,
                           Callback _failureCallback) {
    if (isDebug)
        DLog::D<ShowAds>("ShowRewardAd " + _placementName);
    if (_successCallback)
        successCallback.push_back(std::move(_successCallback));
    if (_failureCallback)
        failureCallback.push_back(std::move(_failureCallback));
}

bool ShowAds::IsRewardAdsReady() {
    if (isDebug)
        DLog::D<ShowAds>("IsRewardAdsReady false");
    return false;
}

void ShowAds::ShowInterstitialAd() {
    if (isDebug)
        DLog::D<ShowAds>("ShowInterstitialAd");
}

bool ShowAds::InterstitialAdsIsReady() {
    if (isDebug)
        DLog::D<ShowAds>("InterstitialAdsIsReady");
    return false;
}

void ShowAds::CompleteRewardAd(bool earned) {
    // Taken out first: a callback may request the next advertisement, which must wait for its own answer.
    std::vector<Callback> toRun = earned ? std::move(successCallback) : std::move(failureCallback);
    successCallback.clear();
    failureCallback.clear();
    for (auto& callback : toRun)
        callback();
}

} // namespace ec
