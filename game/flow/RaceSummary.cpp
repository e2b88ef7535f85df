#include "flow/RaceSummary.h"

#include "economy/MainData.h"
#include "flow/LevelManager.h"
#include "flow/RoundSystem.h"

namespace ec {

namespace {
const char* GameStateName(MainData::GameState state) {
    switch (state) {
    case MainData::GameState::TapToStartWindow:
        return "TapToStartWindow";
    case MainData::GameState::PlayingAnimation:
        return "PlayingAnimation";
    case MainData::GameState::PlayingGame:
        return "PlayingGame";
    case MainData::GameState::LevelComplete:
        return "LevelComplete";
    case MainData::GameState::LevelFail:
        return "LevelFail";
    case MainData::GameState::RewardRecieved:
        return "RewardRecieved";
    case MainData::GameState::HoldInput:
        return "HoldInput";
    }
    return "?";
}
} // namespace

void FillRaceSummary(nlohmann::json& summary) {
    if (Ref<MainData> data = MainData::Instance()) {
        summary["currentLevel"] = data->currentLevel;
        summary["money"] = data->money;
        summary["gameState"] = GameStateName(data->gameState);
    }
    nlohmann::json rounds = nlohmann::json::array();
    if (Ref<LevelManager> levels = LevelManager::Instance(); levels && levels->roundSystem)
        for (RoundSystem::RoundResult r : levels->roundSystem->roundsResults)
            rounds.push_back(RoundResultName(r));
    summary["roundsResults"] = rounds;
}

} // namespace ec
