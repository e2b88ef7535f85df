#pragma once
// UpgradePanelLink: how the upgrade system reaches the interface's upgrades panel, which the interface
// module installs once (UpgradeSystem::SetPanelLink) before the game scene loads. Each part may be left
// empty: without `button` the upgrade system keeps the buttons given on its scene object; without
// `addClickListener` the buttons get no listener from it (scene data can still bind a click to
// OnClick_UpgradeButton); without `setPanelActive` showing and hiding only raise OnSetActiveEvent.

#include "GameObject.h"

#include <cstdint>
#include <functional>

namespace ec {

struct UpgradePanelLink {
    // The panel's button for an upgrade type (0 Net: amountUpgradeButton, 1 Speed: moveUpgradeButton,
    // 2 Earning: earningsUpgradeButton); empty when the panel has none.
    std::function<Ref<GameObject>(int32_t upgradeType)> button;
    // Adds a click listener to a button object.
    std::function<void(GameObject& button, std::function<void()> onClick)> addClickListener;
    // The panel's SetPanelActive(value, isInstant).
    std::function<void(bool value, bool isInstant)> setPanelActive;
};

} // namespace ec
