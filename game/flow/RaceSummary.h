#pragma once
// FillRaceSummary: the race's part of the run summary (`edgecart --summary`): the level number, the money,
// the game state and the outcomes of the match in play.
//   {"currentLevel": 3, "money": 2180.0, "gameState": "LevelComplete", "roundsResults": ["WIN", "LOSS"]}

#include <nlohmann/json.hpp>

namespace ec {

void FillRaceSummary(nlohmann::json& summary);

} // namespace ec
