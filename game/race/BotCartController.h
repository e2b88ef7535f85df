#pragma once
// BotCartController: the rival's cart. When the level is created it decides, by its difficulty, whether
// this rival will stop or fall: a draw above difficulty x 0.325 makes it fall (probability 0.675, 0.35 and
// 0.025 for EASY, NORMAL and HARD). A falling rival accelerates to the level's top speed and keeps going
// over the edge; a stopping one accelerates to 0.55 of it and brakes to a stop point.

#include "FieldTraits.h"
#include "race/CartController.h"

#include <array>
#include <cstdint>

namespace ec {

class BotCartController : public CartController {
    EC_COMPONENT(BotCartController, CartController)

    // The numeric value enters the formulas (it starts at 1).
    enum class BotDifficulty : int32_t { EASY = 1, NORMAL = 2, HARD = 3 };
    static constexpr float kFallThresholdPerDifficulty = 0.325f;

    BotDifficulty botDifficulty = BotDifficulty::EASY;

    template <class V>
    void Reflect(V& v) {
        v.Field("botDifficulty", botDifficulty);
    }

    void EnableBrakingStage() override;
    void SaveFallData() override;

protected:
    void InitPhysicControllers() override;

private:
    void InitCartBehavioursOnStages();
};

template <>
struct EnumNames<BotCartController::BotDifficulty> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{1, "EASY"}, {2, "NORMAL"}, {3, "HARD"}}};
};

} // namespace ec
