/*
 * Counts frame time towards the next interstitial and stops while one is requested. Update raises
 * the request, and the provider's answers come back through the two Showed methods, which clear
 * the flag and restart the count from zero.
 */
#include "ads/AdsTimer.h"

#include "Log.h"
#include "Time.h"
#include "ads/AdProvider.h"
#include "economy/MainData.h"

namespace ec {

// Callers log before they assign, so the line shows the flag's old value.
void AdsTimer::LogRequestFlag() const {
    Log::Infof("isRequestedInterstitialAd = {} !!!!!!!!!!!!!!", isRequestedInterstitialAd ? "True" : "False");
}

void AdsTimer::RequestInterstitialAd() {
    LogRequestFlag();
    isRequestedInterstitialAd = true;
    timer = 0;
    // Called last because a provider may answer at once: setting the flag afterwards would undo
    // that answer and stop the clock.
    AdProvider::RequestInterstitial();
}

void AdsTimer::InterstitialAdShowed() {
    LogRequestFlag();
    isRequestedInterstitialAd = false;
    timer = 0;
}

void AdsTimer::RewardAdShowed() {
    LogRequestFlag();
    isFirstAdRequsted = false;
    isRequestedInterstitialAd = false;
    isAfterReward = true;
    timer = 0;
}

void AdsTimer::Update() {
    if (isRequestedInterstitialAd)
        return;
    Ref<MainData> data = MainData::Instance();
    if (!data) {
        // Without the delays the clock cannot pace anything; say so once instead of every frame.
        if (!reportedMissingMainData)
            Log::Error("AdsTimer: no MainData in the scene, so interstitial advertisements are not paced");
        reportedMissingMainData = true;
        return;
    }
    timer += Time::deltaTime();
    if (timer > data->interStartDelay) {
        RequestInterstitialAd();
        isFirstAdRequsted = true;
        timer = 0;
        return;
    }
    if (isAfterReward) {
        if (timer > data->afterRewardDelay && isFirstAdRequsted) {
            isAfterReward = false;
            RequestInterstitialAd();
            timer = 0;
        }
        return;
    }
    // With a start delay of 60 and an interval of 40, the first request comes just past 60
    // seconds, the next just past 40 after closing.
    if (timer > data->interIntervalDelay && isFirstAdRequsted) {
        RequestInterstitialAd();
        timer = 0;
    }
}

} // namespace ec
