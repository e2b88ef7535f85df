/*
 * Sells levels of three upgrades and keeps their panel buttons up to date. A click goes from the
 * installed link's listener or scene data to OnClick_UpgradeButton and TryBuyUpgrade, which
 * checks, charges, raises the level and raises the purchase event. Levels, limits and money live
 * in MainData, so this class reads them afresh on each use. Drawing is separate: while the panel
 * is open, Update polls that data and rewrites the button looks. The link has to be installed
 * before Initialize runs, because InitUI reads it there once.
 */
#include "economy/UpgradeSystem.h"

#include "Log.h"
#include "Sound.h"
#include "economy/CacheUtil.h"
#include "economy/MainData.h"
#include "economy/OutlookSwitch.h"
#include "economy/Utility.h"
#include "toolkit/DLog.h"

#include <fmt/format.h>

namespace ec {

namespace {
// The order follows the enum values 0, 1, 2, and the size of this list also sizes buttonOutlooks,
// which is indexed by those values.
constexpr std::array<UpgradeSystem::UpgradeType, 3> allTypes{
    UpgradeSystem::UpgradeType::Net, UpgradeSystem::UpgradeType::Speed, UpgradeSystem::UpgradeType::Earning};

const char* TypeName(UpgradeSystem::UpgradeType type) {
    switch (type) {
    case UpgradeSystem::UpgradeType::Net:
        return "Net";
    case UpgradeSystem::UpgradeType::Speed:
        return "Speed";
    case UpgradeSystem::UpgradeType::Earning:
        return "Earning";
    }
    return "Unknown";
}

// The static is built on the first call, so a link can be installed before an UpgradeSystem
// instance exists.
UpgradePanelLink& Link() {
    static UpgradePanelLink link;
    return link;
}
} // namespace

void UpgradeSystem::SetPanelLink(UpgradePanelLink link) {
    Link() = std::move(link);
}

const UpgradePanelLink& UpgradeSystem::PanelLink() {
    return Link();
}

void UpgradeSystem::Initialize() {
    if (isDebug)
        DLog::D<UpgradeSystem>("UpgradeSystem.DebugEnabled");
    InitUI();
    SetEnabled(true);
}

// Buttons are replaced first, because the listeners below are attached to whatever ButtonOf
// returns by then.
void UpgradeSystem::InitUI() {
    if (isDebug)
        DLog::D<UpgradeSystem>("InitUI");
    const UpgradePanelLink& link = PanelLink();
    // An installed `button` function overwrites all three scene buttons, even with an empty Ref
    // where the panel has none.
    if (link.button)
        for (UpgradeType type : allTypes)
            ButtonOf(type) = link.button(static_cast<int32_t>(type));
    // The function is copied into the handler, so a link installed later does not change what this
    // event calls. The panel is asked for a non-instant change both when showing and when hiding.
    if (link.setPanelActive)
        OnSetActiveEvent().Add(
            [setPanelActive = link.setPanelActive](bool value) { setPanelActive(value, false); });
    if (link.addClickListener) {
        // Captured as a Ref and tested at click time, since the button and its listener may
        // outlive this component.
        Ref<UpgradeSystem> self(this);
        for (UpgradeType type : allTypes)
            if (GameObject* button = ButtonOf(type).Get())
                link.addClickListener(*button, [self, type] {
                    if (self)
                        self->OnClick_UpgradeButton(type);
                });
    }
}

// Returns a reference so that InitUI can assign through it. A value outside the enum falls through
// to the Net button.
Ref<GameObject>& UpgradeSystem::ButtonOf(UpgradeType upgradeType) {
    switch (upgradeType) {
    case UpgradeType::Speed:
        return speedUpgradeButton;
    case UpgradeType::Earning:
        return earningUpgradeButton;
    case UpgradeType::Net:
        break;
    }
    return netUpgradeButton;
}

// ---- panel ----------------------------------------------------------------------------------------------

void UpgradeSystem::ShowPanel() {
    if (isDebug)
        DLog::D<UpgradeSystem>("Show panel");
    // Set before the event, so handlers that look at isPanelOpened already see the new state; from
    // here on Update refreshes the buttons.
    isPanelOpened = true;
    OnSetActiveEvent().Invoke(true);
}

void UpgradeSystem::HidePanel() {
    if (isDebug)
        DLog::D<UpgradeSystem>("Hide panel");
    isPanelOpened = false;
    OnSetActiveEvent().Invoke(false);
}

// Created on first use, so others can subscribe before or after Initialize, and showing the panel
// without subscribers works too.
MulticastEvent<bool>& UpgradeSystem::OnSetActiveEvent() {
    if (!onSetActiveEvent)
        onSetActiveEvent = std::make_unique<MulticastEvent<bool>>();
    else if (isDebug)
        DLog::D<UpgradeSystem>("Event OnSetActiveEvent is called");
    return *onSetActiveEvent;
}

MulticastEvent<>& UpgradeSystem::OnUpgradeBuyedEvent() {
    if (!onUpgradeBuyedEvent)
        onUpgradeBuyedEvent = std::make_unique<MulticastEvent<>>();
    return *onUpgradeBuyedEvent;
}

// ---- purchase -------------------------------------------------------------------------------------------

void UpgradeSystem::OnClick_UpgradeButton(UpgradeType upgradeType) {
    if (isDebug)
        DLog::D<UpgradeSystem>(fmt::format("OnClick_UpgradeButton {}", TypeName(upgradeType)));
    TryBuyUpgrade(upgradeType);
}

// The single paid path: the check comes first, and the event last, when money, level and
// lastBuyedUpgrade already hold their new values.
void UpgradeSystem::TryBuyUpgrade(UpgradeType upgradeType) {
    if (!IsCanBuy(upgradeType))
        return;
    // Must come before AddLevel, because the price is computed from the current level. At level 0
    // the charge is 100; after the raise it would be 220.
    TakeMoney(upgradeType);
    AddLevel(upgradeType, 1);
    lastBuyedUpgrade = upgradeType;
    Sound::Play("upgrade");
    OnUpgradeBuyedEvent().Invoke();
}

// Levels count from zero, so the highest is the limit minus one: with a limit of 10, level 8 can
// still be bought up to 9, but at level 9 the test 10 < 10 fails.
bool UpgradeSystem::IsCanBuy(UpgradeType upgradeType) const {
    return IsEnoughMoney(upgradeType) && GetLevel(upgradeType) + 1 < GetMaxLevel(upgradeType);
}

bool UpgradeSystem::IsEnoughMoney(UpgradeType upgradeType) const {
    return GetUpgradeCost(upgradeType) <= MainData::Instance()->money;
}

double UpgradeSystem::GetUpgradeCost(UpgradeType upgradeType) const {
    // (0.1 L + 1)(100 L + 100) is the whole number 10 (L + 10)(L + 1). Worked out in float it comes out a
    // hair above at some levels (1900.0001 at level 9), and exactly the listed price would not suffice.
    auto level = static_cast<double>(GetLevel(upgradeType));
    // Level 9 gives 10 * 19 * 10 = 1900 exactly. Double also leaves room for high levels, where a
    // 32-bit product would overflow from about level 14,650.
    return 10.0 * (level + 10.0) * (level + 1.0);
}

bool UpgradeSystem::IsMaxLevel(UpgradeType upgradeType) const {
    return GetLevel(upgradeType) + 1 >= GetMaxLevel(upgradeType);
}

int32_t UpgradeSystem::GetLevel(UpgradeType upgradeType) const {
    const MainData& data = *MainData::Instance();
    switch (upgradeType) {
    case UpgradeType::Net:
        return data.netUpgradeLevel;
    case UpgradeType::Speed:
        return data.speedUpgradeLevel;
    case UpgradeType::Earning:
        return data.earningUpgradeLevel;
    }
    return 0;
}

int32_t UpgradeSystem::GetMaxLevel(UpgradeType upgradeType) const {
    const MainData& data = *MainData::Instance();
    switch (upgradeType) {
    case UpgradeType::Net:
        return data.maxNetUpgradeLevel;
    case UpgradeType::Speed:
        return data.maxSpeedUpgradeLevel;
    case UpgradeType::Earning:
        return data.maxEarningUpgradeLevel;
    }
    // With level 0 and limit 0, a value outside the enum counts as being at its maximum, so
    // IsCanBuy refuses it.
    return 0;
}

// Changes the level in memory and stores it under its key in the same step, so the two stay equal.
// It checks no limit; TryBuyUpgrade does that beforehand through IsCanBuy.
void UpgradeSystem::AddLevel(UpgradeType upgradeType, int32_t count) {
    MainData& data = *MainData::Instance();
    switch (upgradeType) {
    case UpgradeType::Net:
        data.netUpgradeLevel += count;
        CacheUtil::Set(MainData::netUpgradeLevelKey, data.netUpgradeLevel);
        break;
    case UpgradeType::Speed:
        data.speedUpgradeLevel += count;
        CacheUtil::Set(MainData::speedUpgradeLevelKey, data.speedUpgradeLevel);
        break;
    case UpgradeType::Earning:
        data.earningUpgradeLevel += count;
        CacheUtil::Set(MainData::earningUpgradeLevelKey, data.earningUpgradeLevel);
        break;
    }
}

// Goes around TryBuyUpgrade: there is no check, no charge, no sound and no OnUpgradeBuyedEvent.
void UpgradeSystem::Upgrade(UpgradeType upgradeType) {
    AddLevel(upgradeType, 1);
}

void UpgradeSystem::TakeMoney(UpgradeType upgradeType) {
    MainData::Instance()->AddMoney(-GetUpgradeCost(upgradeType));
}

// ---- button refresh -------------------------------------------------------------------------------------

void UpgradeSystem::Update() {
    // Polling each frame lets the looks follow money that changes elsewhere while the panel is
    // open.
    if (isPanelOpened)
        RefreshButtons();
}

void UpgradeSystem::CollectButtonOutlooks() {
    // Set even when a button turns out to be missing, so the errors below are logged once and not
    // every frame. Buttons assigned after this pass are not picked up.
    isButtonOutlooksInitialized = true;
    buttonOutlooks.assign(allTypes.size(), Ref<Component>());
    for (UpgradeType type : allTypes) {
        GameObject* button = ButtonOf(type).Get();
        if (!button) {
            Log::Errorf("UpgradeSystem: the {} upgrade button is missing, so it shows no price or level",
                        TypeName(type));
            continue;
        }
        // The first component that implements OutlookSwitch wins. It is kept as a Ref<Component>
        // and cast back in OutlookOf.
        for (const auto& component : button->Components())
            if (dynamic_cast<OutlookSwitch*>(component.get())) {
                buttonOutlooks[static_cast<size_t>(type)] = Ref<Component>(component.get());
                break;
            }
        if (!buttonOutlooks[static_cast<size_t>(type)])
            Log::Errorf(
                "UpgradeSystem: the {} upgrade button {} has no ButtonOutlook, so it shows no price or "
                "level",
                TypeName(type), button->name);
    }
}

OutlookSwitch* UpgradeSystem::OutlookOf(UpgradeType upgradeType) const {
    auto index = static_cast<size_t>(upgradeType);
    // Covers calls made before the buttons are collected, when the vector is empty, and values
    // outside the enum; a negative one becomes a huge size_t.
    if (index >= buttonOutlooks.size())
        return nullptr;
    return dynamic_cast<OutlookSwitch*>(buttonOutlooks[index].Get());
}

void UpgradeSystem::RefreshButtons() {
    if (!isButtonOutlooksInitialized)
        CollectButtonOutlooks();
    for (UpgradeType type : allTypes) {
        OutlookSwitch* outlook = OutlookOf(type);
        if (!outlook)
            continue;
        int32_t level = GetLevel(type);
        int32_t limit = GetMaxLevel(type);
        int next = outlookMax;
        // Same test as in IsCanBuy, so a price is shown exactly while a next level exists.
        if (level + 1 < limit) {
            // Text 0 is the price, for example "100" at level 0 and "1.90k" at level 9. It becomes
            // empty when FormatK has no suffix large enough.
            outlook->ChangeCurrentOutlookText(
                0, Utility::FormatK(GetUpgradeCost(type), "N0", 1000, 1000, false, true).value_or(""));
            // Shown counting from one: level 0 reads "LEVEL 1". With a limit of 10, the last
            // level, 9, reads "MAX 10", which continues the same count.
            outlook->ChangeCurrentOutlookText(1, fmt::format("LEVEL {}", level + 1));
            next = IsEnoughMoney(type) ? outlookAffordable : outlookTooExpensive;
        } else {
            outlook->ChangeCurrentOutlookText(1, fmt::format("MAX {}", limit));
        }
        outlook->SetOutlook(next, false);
    }
}

} // namespace ec
