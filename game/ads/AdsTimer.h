#pragma once
// AdsTimer: the pacing clock of interstitial advertisements. It counts frame time while no interstitial is
// requested and raises its request flag interStartDelay seconds after start, then (once a request has been
// made) interIntervalDelay seconds after an interstitial was shown, or afterRewardDelay seconds after a
// rewarded advertisement; interStartDelay wins whenever it is the shorter. While a request is open the clock
// stands still: a request is passed to the attached AdProvider, whose interstitial answers with
// InterstitialAdShowed (a watched rewarded advertisement answers with RewardAdShowed); with no provider the
// clock stays stopped after its first request. The three
// delays come from MainData. Every change of the request flag writes a plain log line.

#include "toolkit/SingletonBehaviour.h"

namespace ec {

class AdsTimer : public SingletonBehaviour<AdsTimer> {
    EC_COMPONENT(AdsTimer, SingletonBehaviour<AdsTimer>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::None};

    // Seconds since the last request or reset.
    float timer = 0;
    bool isFirstAdRequsted = false;
    bool isRequestedInterstitialAd = false;
    bool isAfterReward = false;

    void RequestInterstitialAd();
    void InterstitialAdShowed();
    void RewardAdShowed();

protected:
    void Update() override;

private:
    void Initialize() override {}
    void LogRequestFlag() const;
    bool reportedMissingMainData = false;
};

} // namespace ec
