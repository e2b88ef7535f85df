#pragma once
// AdProvider: the advertising service behind ShowAds, the pacing clock and the bonus features' rewarded
// requests. Without one attached (`--ads none`) the game asks and nothing is shown, so rewarded buttons pay
// nothing. A provider shows one advertisement at a time and answers each request once, on the main thread:
// a rewarded one with whether the reward was earned, an interstitial when it was closed. The attachment
// belongs to one engine, so one test's provider never reaches the next.

#include <functional>
#include <memory>
#include <string>

namespace ec {

class AdProvider {
public:
    using RewardAnswer = std::function<void(bool earned)>;
    using Closed = std::function<void()>;

    virtual ~AdProvider() = default;
    virtual bool IsRewardedReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowRewarded(const std::string& placement, RewardAnswer answer) = 0;
    virtual void ShowInterstitial(Closed closed) = 0;

    // nullptr detaches.
    static void Attach(std::shared_ptr<AdProvider> provider);
    static AdProvider* Attached();

    // Shows a rewarded advertisement through the attached provider and tells the pacing clock once the
    // reward was earned; false (and nothing shown) when none is attached.
    static bool RequestRewarded(const std::string& placement, RewardAnswer answer);
    // Shows an interstitial through the attached provider and answers the pacing clock when it closes.
    static bool RequestInterstitial();
};

} // namespace ec
