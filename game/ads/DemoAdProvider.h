#pragma once
// DemoAdProvider: the advertising service of the desktop game. Every advertisement is an
// AdvertisementPanel; a rewarded one is earned once the player closes the panel after its countdown, an
// interstitial is answered on closing. Requests made while a panel is up wait their turn, in order.

#include "Engine.h"
#include "ads/AdProvider.h"

#include <deque>

namespace ec {

class AdvertisementPanel;

class DemoAdProvider : public AdProvider, public std::enable_shared_from_this<DemoAdProvider> {
public:
    bool IsRewardedReady() const override { return true; }
    bool IsInterstitialReady() const override { return true; }
    void ShowRewarded(const std::string& placement, RewardAnswer answer) override;
    void ShowInterstitial(Closed closed) override;

private:
    struct Request {
        std::string kind;
        Closed closed;
    };
    std::deque<Request> waiting;
    Ref<AdvertisementPanel> shown;

    void Enqueue(Request request);
    void ShowNext();
};

} // namespace ec
