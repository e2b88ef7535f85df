/*
 * Defines the bonus components' types and registers them, so scene data can name them.
 * RegisterBonusTypes also ties the progress reset to the bonus controller, whose stored keys are
 * deleted with the rest.
 */
#include "bonus/BonusTypes.h"

#include "TypeBuilder.h"
#include "bonus/BonusController.h"
#include "bonus/ClickBoost.h"
#include "bonus/EarningItem.h"
#include "bonus/Minigame.h"
#include "bonus/PanelMount.h"
#include "bonus/RouletteFreeSlot.h"
#include "bonus/RouletteGame.h"
#include "bonus/RouletteWindow.h"
#include "bonus/TimeGiftPanel.h"
#include "economy/MainData.h"

namespace ec {

EC_DEFINE_TYPE(BonusController)
EC_DEFINE_TYPE(ClickBoost)
EC_DEFINE_TYPE(EarningItem)
EC_DEFINE_TYPE(Minigame)
EC_DEFINE_TYPE(PanelMount)
EC_DEFINE_TYPE(RouletteFreeSlot)
EC_DEFINE_TYPE(RouletteGame)
EC_DEFINE_TYPE(RouletteWindow)
EC_DEFINE_TYPE(TimeGiftPanel)

void RegisterBonusTypes() {
    TypeRegistry::Register<BonusController>();
    TypeRegistry::Register<RouletteGame>();
    TypeRegistry::Register<RouletteFreeSlot>();
    TypeRegistry::Register<TimeGiftPanel>();
    TypeRegistry::Register<ClickBoost>();
    TypeRegistry::Register<EarningItem>();
    TypeRegistry::Register<PanelMount>();
    TypeRegistry::Register<RouletteWindow>();

    // The progress reset deletes the bonuses' state keys too, when the scene has a controller.
    static bool resetHooked = false;
    // Without this guard another call would add the handler again, and each reset would delete the
    // same keys twice.
    if (!resetHooked) {
        resetHooked = true;
        // The controller is looked up when the event fires, so the handler is not bound to one
        // scene's instance.
        MainData::OnClearGamePPEvent().Add([] {
            if (Ref<BonusController> controller = BonusController::Instance())
                controller->DeletePP();
        });
    }
}

} // namespace ec
