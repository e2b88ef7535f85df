/*
 * Keeps one panel up at a time: requests enter a queue, and each panel's closing callback answers
 * its own request and then opens the next.
 */
#include "ads/DemoAdProvider.h"

#include "ads/AdvertisementPanel.h"

namespace ec {

void DemoAdProvider::ShowRewarded(const std::string& placement, RewardAnswer answer) {
    Enqueue({"Rewarded: " + placement, [answer = std::move(answer)] {
                 if (answer)
                     answer(true);
             }});
}

void DemoAdProvider::ShowInterstitial(Closed closed) {
    Enqueue({"Interstitial", std::move(closed)});
}

void DemoAdProvider::Enqueue(Request request) {
    waiting.push_back(std::move(request));
    // A panel that went with its scene never answers; the next request takes its place.
    if (!shown)
        ShowNext();
}

void DemoAdProvider::ShowNext() {
    if (waiting.empty())
        return;
    Request next = std::move(waiting.front());
    waiting.pop_front();
    // The callback lives in the panel and may run after the provider is gone, so it holds a weak
    // pointer. This needs a provider owned by a shared_ptr; otherwise lock fails and the queue
    // stops.
    std::weak_ptr<DemoAdProvider> owner = weak_from_this();
    shown = &AdvertisementPanel::Open(next.kind, [owner, closed = std::move(next.closed)] {
        if (closed)
            closed();
        if (auto self = owner.lock()) {
            self->shown = nullptr;
            self->ShowNext();
        }
    });
}

} // namespace ec
