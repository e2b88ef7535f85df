#pragma once
// FillRaceSummary: the race's part of the run summary (`edgecart --summary`): the level number, the money,
// the game state and the outcomes of the match in play.
//   {"currentLevel": 3, "money": 2180.0, "gameState": "LevelComplete", "roundsResults": ["WIN", "LOSS"]}

#include <nlohmann/json.hpp>

namespace ec {

class RoundLog;

void FillRaceSummary(nlohmann::json& summary);
// The matches and rounds the log saw: {"matches": {"played": 1, "won": 1}, "rounds": [{"level": 0,
// "levelName": "Level01_Meadow", "result": "WIN", "playerFell": false, "playerDistance": 3.1, "rivalFell":
// true, "rivalDistance": null, "entrySpeed": 15.2}, ...]}; a fallen cart's distance is null.
void FillRoundLog(nlohmann::json& summary, const RoundLog& log);

} // namespace ec
