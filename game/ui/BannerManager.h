#pragma once
// BannerManager: lifts the bottom edge of chosen panels above an advertising banner and puts it back.
// Activate(bannerHeight) with the banner's height in density-independent units (1/160 inch) moves each
// panel's lower-left offset to the banner's height in canvas units (plus the safe area's distance from
// the bottom); Deactivate() moves it back to 0. Each acts only when it changes the state, so a repeated
// call, even with another height, changes nothing. No banner service is attached in this game, so
// nothing calls them yet. A second instance removes itself silently.

#include "RectTransform.h"
#include "economy/MulticastEvent.h"
#include "toolkit/DLog.h"
#include "toolkit/SingletonBehaviour.h"

#include <vector>

namespace ec {

class BannerManager : public SingletonBehaviour<BannerManager> {
    EC_COMPONENT(BannerManager, SingletonBehaviour<BannerManager>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::None};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};
    // The colour of the event-access lines, which are written whatever the switches say.
    static constexpr Color kEventLineColor{0, 0, 1, 1};

    using BannerEvent = MulticastEvent<>;

    // Supplies the canvas scale factor.
    Ref<GameObject> mainCanvas;
    std::vector<Ref<RectTransform>> panelsToMove;
    // The last computed banner offset, screen pixels.
    float offsetBannerRT = 0;
    bool isNormal = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("mainCanvas", mainCanvas);
        v.Field("panelsToMove", panelsToMove);
        v.Method("Activate", &BannerManager::Activate);
        v.Method("Deactivate", &BannerManager::Deactivate);
    }

    // Created on the first access; every later access logs "Event On...Event is called" in blue.
    BannerEvent& OnActivateEvent();
    BannerEvent& OnDeactivateEvent();

    void Activate(float bannerHeight);
    void Deactivate();
    void MovePanelsBannered(float bannerHeight);
    void MovePanelsNormal();
    void Initialize() override {}

private:
    bool _isOnActivateEventInited = false;
    std::unique_ptr<BannerEvent> _onActivateEvent;
    bool _isOnDeactivateEventInited = false;
    std::unique_ptr<BannerEvent> _onDeactivateEvent;

    BannerEvent& Access(bool& inited, std::unique_ptr<BannerEvent>& event, const char* name);
};

} // namespace ec
