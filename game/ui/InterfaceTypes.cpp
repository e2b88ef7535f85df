/*
 * Makes the interface components known to the type registry and connects the upgrade system to the
 * upgrades panel. The macros define the type data, RegisterInterfaceTypes enters the types in the
 * registry, and UpgradesPanelLink builds three callbacks that the upgrade system receives. The
 * callbacks hold no panel or button themselves: those that need the UI manager look it up on each
 * call.
 */
#include "ui/InterfaceTypes.h"

#include "Log.h"
#include "TypeBuilder.h"
#include "economy/UpgradeSystem.h"
#include "toolkit/CollectorScript.h"
#include "toolkit/SwipeSystem.h"
#include "toolkit/TapSpawner.h"
#include "ui/BannerManager.h"
#include "ui/ButtonOutlook.h"
#include "ui/GeneratedUI.h"
#include "ui/ImageToParentSize.h"
#include "ui/InverseMask.h"
#include "ui/InvserseRawImageMask.h"
#include "ui/LevelText.h"
#include "ui/PanelBase.h"
#include "ui/PausePanel.h"
#include "ui/RawImageToParentSize.h"
#include "ui/SetValueWithAnim.h"
#include "ui/SoundButton.h"
#include "ui/TargetPanelUI.h"
#include "ui/UIColorInvert.h"
#include "ui/UIManager.h"
#include "ui/VibrationButton.h"

namespace ec {

// A new interface component needs both its definition here and a Register line in
// RegisterInterfaceTypes.
EC_DEFINE_TYPE(BannerManager)
EC_DEFINE_TYPE(ButtonOutlook)
EC_DEFINE_TYPE(GeneratedUI)
EC_DEFINE_TYPE(ImageToParentSize)
EC_DEFINE_TYPE(InverseMask)
EC_DEFINE_TYPE(InvserseRawImageMask)
EC_DEFINE_TYPE(PanelBase)
EC_DEFINE_TYPE(RawImageToParentSize)
EC_DEFINE_TYPE(SetValueWithAnim)
EC_DEFINE_TYPE(TargetPanelUI)
EC_DEFINE_TYPE(UIColorInvert)
EC_DEFINE_TYPE(UIManager)
EC_DEFINE_TYPE(SoundButton)
EC_DEFINE_TYPE(PausePanel)
EC_DEFINE_TYPE(LevelText)
EC_DEFINE_TYPE(VibrationButton)

namespace {
// The upgrade system reaches the upgrades panel of the UI manager's records through this link.
UpgradePanelLink UpgradesPanelLink() {
    UpgradePanelLink link;
    link.button = [](int32_t upgradeType) -> Ref<GameObject> {
        // Looked up at call time, so the link can be installed before a UI manager exists; until
        // then the answer is an empty reference.
        Ref<UIManager> ui = UIManager::Instance();
        if (!ui)
            return {};
        const GeneratedUI::UpgradesPanel& panel = ui->upgradesPanel;
        // Stays null for a number outside the three upgrade types, and also when the matching
        // button is not set.
        Button* button = nullptr;
        switch (static_cast<UpgradeSystem::UpgradeType>(upgradeType)) {
        case UpgradeSystem::UpgradeType::Net:
            button = panel.amountUpgradeButton.Get();
            break;
        case UpgradeSystem::UpgradeType::Speed:
            button = panel.moveUpgradeButton.Get();
            break;
        case UpgradeSystem::UpgradeType::Earning:
            button = panel.earningsUpgradeButton.Get();
            break;
        }
        // The caller gets the button's game object, not the button; null is checked first because
        // the object is reached through it.
        return button ? Ref<GameObject>(&button->gameObject()) : Ref<GameObject>();
    };
    // Takes the object that the button callback returned and finds its Button again. The listener
    // is added to those already there, so linking the same object twice makes one press run both.
    link.addClickListener = [](GameObject& go, std::function<void()> onClick) {
        if (Button* button = go.GetComponent<Button>())
            button->onClick.AddListener(std::move(onClick));
        else
            Log::Error("The upgrade button " + go.Path() + " has no Button, so it cannot be pressed");
    };
    // Without a UI manager the request is dropped silently, with nothing kept for later.
    link.setPanelActive = [](bool value, bool isInstant) {
        if (Ref<UIManager> ui = UIManager::Instance())
            ui->upgradesPanel.SetPanelActive(value, isInstant);
    };
    return link;
}
} // namespace

// Registers the types first and installs the panel link last.
void RegisterInterfaceTypes() {
    TypeRegistry::Register<CollectorScript>();
    TypeRegistry::Register<SwipeSystem>();
    TypeRegistry::Register<TapSpawner>();
    TypeRegistry::Register<BannerManager>();
    TypeRegistry::Register<ButtonOutlook>();
    TypeRegistry::Register<GeneratedUI>();
    TypeRegistry::Register<ImageToParentSize>();
    TypeRegistry::Register<InverseMask>();
    TypeRegistry::Register<InvserseRawImageMask>();
    TypeRegistry::Register<PanelBase>();
    TypeRegistry::Register<RawImageToParentSize>();
    TypeRegistry::Register<SetValueWithAnim>();
    TypeRegistry::Register<TargetPanelUI>();
    TypeRegistry::Register<UIColorInvert>();
    TypeRegistry::Register<SoundButton>();
    TypeRegistry::Register<PausePanel>();
    TypeRegistry::Register<LevelText>();
    TypeRegistry::Register<VibrationButton>();
    TypeRegistry::Register<UIManager>();
    UpgradeSystem::SetPanelLink(UpgradesPanelLink());
}

} // namespace ec
