/*
 * Raises and lowers the bottom edge of a list of panels and tells listeners about it. Activate and
 * Deactivate check isNormal before they pass on to the MovePanels methods, which do not check it
 * themselves. Those set the offsets, then the flag, then invoke the event, so listeners already
 * see the new state.
 */
#include "ui/BannerManager.h"

#include "Canvas.h"
#include "Screen.h"

namespace ec {

BannerManager::BannerEvent& BannerManager::Access(bool& inited, std::unique_ptr<BannerEvent>& event,
                                                  const char* name) {
    // The first access is silent even when it comes from a move and not from a subscriber.
    if (!inited) {
        event = std::make_unique<BannerEvent>();
        inited = true;
    } else {
        DLog::D<BannerManager>(fmt::format("Event {} is called", name), kEventLineColor);
    }
    return *event;
}

BannerManager::BannerEvent& BannerManager::OnActivateEvent() {
    return Access(_isOnActivateEventInited, _onActivateEvent, "OnActivateEvent");
}

BannerManager::BannerEvent& BannerManager::OnDeactivateEvent() {
    return Access(_isOnDeactivateEventInited, _onDeactivateEvent, "OnDeactivateEvent");
}

void BannerManager::Activate(float bannerHeight) {
    if (isNormal)
        MovePanelsBannered(bannerHeight);
}

void BannerManager::Deactivate() {
    if (!isNormal)
        MovePanelsNormal();
}

void BannerManager::MovePanelsBannered(float bannerHeight) {
    // At 320 dpi a height of 50 gives 100 pixels; with a safe area starting at 34 that makes 134,
    // or 67 canvas units at scale factor 2.
    offsetBannerRT = Screen::Dpi() / 160.0f * bannerHeight + Screen::SafeArea().y;
    Canvas* canvas = mainCanvas->GetComponent<Canvas>();
    if (!canvas)
        Log::Error("BannerManager: " + mainCanvas->name + " has no Canvas; using the scale factor 1");
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    for (const Ref<RectTransform>& panel : panelsToMove)
        if (RectTransform* rt = panel.Get())
            rt->SetOffsetMin({rt->OffsetMin().x, offsetBannerRT / scale});
    isNormal = false;
    OnActivateEvent().Invoke();
}

void BannerManager::MovePanelsNormal() {
    for (const Ref<RectTransform>& panel : panelsToMove)
        if (RectTransform* rt = panel.Get())
            rt->SetOffsetMin({rt->OffsetMin().x, 0});
    isNormal = true;
    OnDeactivateEvent().Invoke();
}

} // namespace ec
