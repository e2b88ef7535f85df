#pragma once
// UpgradeSystem: the single instance behind the upgrades panel. It sells three upgrades, Net, Speed and
// Earning, each with a zero-based level kept in MainData and stored under its key at every purchase. The
// price of the next level depends only on the current level L: (0.1 L + 1)(100 L + 100), worked out exactly
// as 10 (L + 10)(L + 1), so 100, 220, 360, ...; a limit M (MainData's max...UpgradeLevel) allows the levels 0
// to M - 1. A purchase that is not possible (too little money, or at the limit) does nothing.
//
// While the panel is open, every frame sets each button's look through its OutlookSwitch: outlook 0 (price
// and "LEVEL n", affordable), 1 (the same, not affordable) or 2 ("MAX M"). Labels are written to the look
// current before the switch, so a newly selected look gets its texts on the next frame.
//
// Other modules meet it through: the interface's UpgradePanelLink (buttons, click listeners, the panel's
// SetPanelActive), OnSetActiveEvent (true when the panel opens, false when it closes) and
// OnUpgradeBuyedEvent (after each purchase; the game manager plays its haptic there).

#include "Math.h"
#include "economy/MulticastEvent.h"
#include "economy/UpgradePanelLink.h"
#include "toolkit/SingletonBehaviour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ec {

class OutlookSwitch;

class UpgradeSystem : public SingletonBehaviour<UpgradeSystem> {
    EC_COMPONENT(UpgradeSystem, SingletonBehaviour<UpgradeSystem>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};

    enum class UpgradeType : int32_t { Net = 0, Speed = 1, Earning = 2 };

    // Outlook numbers of an upgrade button.
    static constexpr int outlookAffordable = 0;
    static constexpr int outlookTooExpensive = 1;
    static constexpr int outlookMax = 2;

    // Per instance, set on the scene object; the lines are tinted white whatever the colour.
    bool isDebug = false;
    Color debugColor{0, 0, 0, 0};
    Ref<GameObject> netUpgradeButton;
    Ref<GameObject> speedUpgradeButton;
    Ref<GameObject> earningUpgradeButton;
    bool isPanelOpened = false;
    UpgradeType lastBuyedUpgrade = UpgradeType::Net;
    bool isButtonOutlooksInitialized = false;
    // The components of the three buttons that implement OutlookSwitch, indexed by UpgradeType; empty
    // where a button or its switch is missing.
    std::vector<Ref<Component>> buttonOutlooks;

    template <class V>
    void Reflect(V& v) {
        v.Field("isDebug", isDebug);
        v.Field("debugColor", debugColor);
        v.Field("netUpgradeButton", netUpgradeButton);
        v.Field("speedUpgradeButton", speedUpgradeButton);
        v.Field("earningUpgradeButton", earningUpgradeButton);
        v.Method("ShowPanel", &UpgradeSystem::ShowPanel);
        v.Method("HidePanel", &UpgradeSystem::HidePanel);
        v.Method("OnClick_UpgradeButton", &UpgradeSystem::OnClick_UpgradeButton);
        v.Method("Upgrade", &UpgradeSystem::Upgrade);
    }

    void ShowPanel();
    void HidePanel();
    void OnClick_UpgradeButton(UpgradeType upgradeType);
    void TryBuyUpgrade(UpgradeType upgradeType);
    bool IsCanBuy(UpgradeType upgradeType) const;
    bool IsEnoughMoney(UpgradeType upgradeType) const;
    double GetUpgradeCost(UpgradeType upgradeType) const;
    bool IsMaxLevel(UpgradeType upgradeType) const;
    int32_t GetLevel(UpgradeType upgradeType) const;
    int32_t GetMaxLevel(UpgradeType upgradeType) const;
    void AddLevel(UpgradeType upgradeType, int32_t count);
    // Raises one level without payment.
    void Upgrade(UpgradeType upgradeType);
    void TakeMoney(UpgradeType upgradeType);

    MulticastEvent<bool>& OnSetActiveEvent();
    MulticastEvent<>& OnUpgradeBuyedEvent();

    // Installed by the interface module; see UpgradePanelLink.h.
    static void SetPanelLink(UpgradePanelLink link);
    static const UpgradePanelLink& PanelLink();

protected:
    void Update() override;

private:
    void Initialize() override;
    void InitUI();
    void RefreshButtons();
    void CollectButtonOutlooks();
    OutlookSwitch* OutlookOf(UpgradeType upgradeType) const;
    Ref<GameObject>& ButtonOf(UpgradeType upgradeType);

    std::unique_ptr<MulticastEvent<bool>> onSetActiveEvent;
    std::unique_ptr<MulticastEvent<>> onUpgradeBuyedEvent;
};

} // namespace ec
