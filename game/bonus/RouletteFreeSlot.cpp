/*
 * Turns a prize record into pictures and labels through one index from KindIndex, which selects
 * the entry in both of a slot's lists and the picture in the prize window. SetType stores the
 * record and writes the slot's label before it calls Choose, because Choose reads both back.
 */
#include "bonus/RouletteFreeSlot.h"

#include "bonus/BonusPanels.h"
#include "economy/Utility.h"

#include <fmt/format.h>

namespace ec {

namespace {
void SetShown(const Ref<Image>& picture, bool value) {
    if (picture)
        picture->gameObject().SetActive(value);
}
} // namespace

std::optional<size_t> RouletteFreeSlot::KindIndex(BonusController::BonusType type) {
    switch (type) {
    case BonusController::BonusType::Money:
        return 0;
    case BonusController::BonusType::AutoClick:
        return 1;
    case BonusController::BonusType::Boost:
        return 2;
    case BonusController::BonusType::FreeSpin:
        return 3;
    default:
        return std::nullopt;
    }
}

std::string RouletteFreeSlot::MoneyText(const RouletteGame::BonusDescription& description) {
    return Utility::FormatK(description.GetMoneyRewardValue(), "N0", 1000000, 100000, false, true)
        .value_or(std::string());
}

void RouletteFreeSlot::SetType(const RouletteGame::BonusDescription& description) {
    bonusDescription = description;
    for (const Ref<GameObject>& picture : bonusGOs)
        if (picture)
            picture->SetActive(false);
    std::optional<size_t> kind = KindIndex(bonusDescription.type);
    if (!kind)
        return;
    // Both lists must hold a set reference at the kind's index; at throws std::out_of_range when a
    // list is shorter.
    bonusGOs.at(*kind)->SetActive(true);
    // The cast drops the fraction, so an effect of 30.9 is shown as 30.
    descriptionText.at(*kind)->text = bonusDescription.type == BonusController::BonusType::Money
                                          ? MoneyText(bonusDescription)
                                          : fmt::format("{0}", static_cast<int32_t>(bonusDescription.effect));
    // Filling the wheel therefore writes the shared prize window once per slot; the end of a spin
    // calls Choose again on the rolled slot.
    Choose();
}

void RouletteFreeSlot::Choose() {
    std::optional<size_t> kind = KindIndex(bonusDescription.type);
    if (!kind)
        return;
    GeneratedUI* ui = BonusPanels::Records();
    if (!ui)
        return;
    GeneratedUI::RouletteWinPanel& panel = ui->rouletteWinPanel;
    // One of the four comparisons holds, so these calls also hide the picture of the prize shown
    // before.
    SetShown(panel.rouletteWinRewardMoney, *kind == 0);
    SetShown(panel.rouletteWinRewardAutoclick, *kind == 1);
    SetShown(panel.rouletteWinRewardBoost, *kind == 2);
    SetShown(panel.rouletteWinRewardFreeSpin, *kind == 3);
    bool isMoney = bonusDescription.type == BonusController::BonusType::Money;
    if (Text* value = panel.rouletteRewardValueText.Get())
        value->text = isMoney ? MoneyText(bonusDescription) : descriptionText.at(*kind)->text;
    bool inSeconds = bonusDescription.type == BonusController::BonusType::Boost ||
                     bonusDescription.type == BonusController::BonusType::AutoClick;
    if (Text* unit = panel.rouletteRewardUnitText.Get())
        unit->text = inSeconds ? "sec" : "";
}

} // namespace ec
