/*
 * Keeps one engine's advertisement provider and passes requests on to it, wrapping each answer so
 * that AdsTimer is told before the caller. The returned bool says only whether a request was
 * passed on; the outcome arrives through the callback.
 */
#include "ads/AdProvider.h"

#include "ads/AdsTimer.h"
#include "toolkit/EngineLocal.h"

namespace ec {
namespace {
EngineLocal<std::shared_ptr<AdProvider>> attached;
} // namespace

void AdProvider::Attach(std::shared_ptr<AdProvider> provider) {
    *attached = std::move(provider);
}

// The pointer is borrowed: attaching another provider can destroy the object behind it.
AdProvider* AdProvider::Attached() {
    return attached->get();
}

bool AdProvider::RequestRewarded(const std::string& placement, RewardAnswer answer) {
    AdProvider* provider = Attached();
    if (!provider)
        return false;
    provider->ShowRewarded(placement, [answer = std::move(answer)](bool earned) {
        // The clock's after-reward pause starts before the reward's own effects run.
        if (earned)
            if (Ref<AdsTimer> timer = AdsTimer::Instance())
                timer->RewardAdShowed();
        // Calling an empty std::function would throw, so a caller may pass no answer.
        if (answer)
            answer(earned);
    });
    return true;
}

bool AdProvider::RequestInterstitial() {
    AdProvider* provider = Attached();
    if (!provider)
        return false;
    provider->ShowInterstitial([] {
        if (Ref<AdsTimer> timer = AdsTimer::Instance())
            timer->InterstitialAdShowed();
    });
    return true;
}

} // namespace ec
