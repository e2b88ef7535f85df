#include "ads/ShowAds.h"

#include "ads/AdProvider.h"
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
    // The answer goes to the instance of the moment: the scene may have changed while it was shown.
    AdProvider::RequestRewarded(_placementName, [](bool earned) {
        if (Ref<ShowAds> ads = Instance())
            ads->CompleteRewardAd(earned);
    });
}

bool ShowAds::IsRewardAdsReady() {
    AdProvider* provider = AdProvider::Attached();
    const bool ready = provider && provider->IsRewardedReady();
    if (isDebug)
        DLog::D<ShowAds>(std::string("IsRewardAdsReady ") + (ready ? "true" : "false"));
    return ready;
}

void ShowAds::ShowInterstitialAd() {
    if (isDebug)
        DLog::D<ShowAds>("ShowInterstitialAd");
    AdProvider::RequestInterstitial();
}

bool ShowAds::InterstitialAdsIsReady() {
    if (isDebug)
        DLog::D<ShowAds>("InterstitialAdsIsReady");
    AdProvider* provider = AdProvider::Attached();
    return provider && provider->IsInterstitialReady();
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
