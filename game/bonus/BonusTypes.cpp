#include "bonus/BonusTypes.h"

#include "bonus/BonusController.h"
#include "bonus/ClickBoost.h"
#include "bonus/EarningItem.h"
#include "bonus/PanelMount.h"
#include "bonus/RouletteFreeSlot.h"
#include "bonus/RouletteGame.h"
#include "bonus/RouletteWindow.h"
#include "bonus/TimeGiftPanel.h"
#include "economy/MainData.h"

namespace ec {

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
    if (!resetHooked) {
        resetHooked = true;
        MainData::OnClearGamePPEvent().Add([] {
            if (Ref<BonusController> controller = BonusController::Instance())
                controller->DeletePP();
        });
    }
}

} // namespace ec
