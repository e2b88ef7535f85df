#pragma once
// RouletteFreeSlot: the display of one slot of the roulette wheel. Each prize kind has its own picture and
// value label in the slot (index 0 money, 1 auto-click, 2 boost, 3 free spin); SetType shows the one of the
// slot's prize, and Choose puts the same prize on the roulette prize window (picture, value and unit).
// Vip and unknown kinds change nothing.

#include "GameObject.h"
#include "Text.h"
#include "bonus/RouletteGame.h"

#include <optional>
#include <string>
#include <vector>

namespace ec {

class RouletteFreeSlot : public Behaviour {
    EC_COMPONENT(RouletteFreeSlot, Behaviour)

    // Per-kind pictures: 0 money, 1 auto-click, 2 boost, 3 free spin.
    std::vector<Ref<GameObject>> bonusGOs;
    // Per-kind value labels, same indices.
    std::vector<Ref<Text>> descriptionText;
    RouletteGame::BonusDescription bonusDescription;

    template <class V>
    void Reflect(V& v) {
        v.Field("bonusGOs", bonusGOs);
        v.Field("descriptionText", descriptionText);
        v.Field("bonusDescription", bonusDescription);
    }

    void SetType(const RouletteGame::BonusDescription& description);
    void Choose();

    // The picture and label index of a prize kind; none for Vip and unknown kinds.
    static std::optional<size_t> KindIndex(BonusController::BonusType type);
    // The money prize's text, as the slot and the prize window show it.
    static std::string MoneyText(const RouletteGame::BonusDescription& description);
};

} // namespace ec
