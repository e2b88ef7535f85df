#pragma once
// ShowAds: the facade through which the game asks for rewarded advertisements and learns whether any are
// ready. A request records its callbacks and passes the placement to the attached AdProvider; with none
// attached nothing is shown and both readiness questions answer false. The provider's answer to a rewarded
// advertisement arrives through CompleteRewardAd, which runs the waiting success callbacks (the reward was
// earned) or failure callbacks (it was not) once, on the main thread, and then forgets every waiting
// callback, so no later answer can pay the same reward again.

#include "Math.h"
#include "toolkit/SingletonBehaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace ec {

class ShowAds : public SingletonBehaviour<ShowAds> {
    EC_COMPONENT(ShowAds, SingletonBehaviour<ShowAds>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    using Callback = std::function<void()>;

    // Everything waiting for the rewarded advertisement in progress, in request order.
    std::vector<Callback> successCallback;
    std::vector<Callback> failureCallback;

    // Records the callbacks (an empty failure callback is not recorded) and asks the provider to show it.
    void ShowRewardAd(Callback _successCallback, const std::string& _placementName,
                      Callback _failureCallback);
    bool IsRewardAdsReady();
    // Shows an interstitial through the provider; its closing answers the pacing clock.
    void ShowInterstitialAd();
    bool InterstitialAdsIsReady();

    // The service's answer for the rewarded advertisement: runs the success (earned) or the failure callbacks
    // once, then drops both lists.
    void CompleteRewardAd(bool earned);

private:
    void Initialize() override;
};

} // namespace ec
