/*
 * Writes the race's results into the JSON run summary. FillRaceSummary reads the live singletons
 * and so describes the moment of the call, while FillRoundLog copies what a RoundLog gathered over
 * the run. They write different keys, so both can fill the same object in either order.
 */
#include "flow/RaceSummary.h"

#include "economy/MainData.h"
#include "flow/LevelManager.h"
#include "flow/RoundLog.h"
#include "flow/RoundSystem.h"

namespace ec {

namespace {
// These strings end up in the summary, so changing one changes the output; a value outside the
// enum gives "?".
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
    // Without MainData these three keys are left out, not written as null.
    if (Ref<MainData> data = MainData::Instance()) {
        summary["currentLevel"] = data->currentLevel;
        summary["money"] = data->money;
        summary["gameState"] = GameStateName(data->gameState);
    }
    // Made an array explicitly, because a default json value is null: with no rounds the summary
    // then holds [].
    nlohmann::json rounds = nlohmann::json::array();
    if (Ref<LevelManager> levels = LevelManager::Instance(); levels && levels->roundSystem)
        for (RoundSystem::RoundResult r : levels->roundSystem->roundsResults)
            rounds.push_back(RoundResultName(r));
    summary["roundsResults"] = rounds;
}

void FillRoundLog(nlohmann::json& summary, const RoundLog& log) {
    // A fall is recorded as an infinite distance, which JSON cannot express as a number, so the
    // flag decides: a fallen cart gives null, one at rest 3.1 units away gives 3.1.
    auto distance = [](bool fell, float d) {
        return fell ? nlohmann::json() : nlohmann::json(d);
    };
    nlohmann::json rounds = nlohmann::json::array();
    for (const RoundLog::Round& r : log.Rounds())
        rounds.push_back({{"level", r.level},
                          {"levelName", r.levelName},
                          {"result", RoundResultName(r.result)},
                          {"playerFell", r.playerFell},
                          {"playerDistance", distance(r.playerFell, r.playerDistance)},
                          {"rivalFell", r.rivalFell},
                          {"rivalDistance", distance(r.rivalFell, r.rivalDistance)},
                          {"entrySpeed", r.entrySpeed}});
    summary["matches"] = {{"played", log.MatchesEnded()}, {"won", log.MatchesWon()}};
    summary["rounds"] = rounds;
}

} // namespace ec
