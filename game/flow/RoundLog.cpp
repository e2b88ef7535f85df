/*
 * Records rounds by polling, so the game never has to call it. Update notices a new level by its
 * id, catches the player's speed when braking begins, and copies the outcome once the level
 * reports a result. It takes that outcome from RoundSystem and the carts' records, and judges a
 * match by the state in MainData, so these must be up to date by the time the result is seen.
 */
#include "flow/RoundLog.h"

#include "economy/MainData.h"
#include "flow/LevelManager.h"
#include "race/PlayerCartBrakingController.h"

#include <algorithm>

namespace ec {

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";
} // namespace

RoundLog& RoundLog::Install() {
    return Engine::Current().ActiveScene().CreateObject("RoundLog").AddComponent<RoundLog>();
}

void RoundLog::Update() {
    Ref<LevelManager> levels = LevelManager::Instance();
    if (!levels || !levels->roundSystem)
        return;
    Level* level = levels->currentLevel.Get();
    if (!level || !level->playerCartController || !level->botCartController)
        return;
    // Each round is a new clone with its own id, even at the same level number, so the per-round
    // state starts over here.
    if (level->Id() != watched) {
        watched = level->Id();
        decided = false;
        entrySpeed = -1;
    }
    const PlayerCartController& player = *level->playerCartController;
    // Below zero means braking has not been seen yet; the first frame with the braking component
    // enabled stores the speed.
    if (entrySpeed < 0)
        if (auto* braking = player.gameObject().GetComponent<PlayerCartBrakingController>();
            braking && braking->IsEnabled())
            entrySpeed = player.MovementSpeed;
    if (decided || !level->isCalculatedResult)
        return;
    // Set before the check below, so a level without a recorded outcome is passed over once and
    // not tried again.
    decided = true;
    const RoundSystem& system = *levels->roundSystem;
    if (system.roundsResults.empty())
        return;
    Round round;
    if (Ref<MainData> data = MainData::Instance())
        round.level = data->currentLevel;
    round.levelName = level->gameObject().name;
    // Turns "Level01_Meadow(Clone)" back into the template's name, "Level01_Meadow".
    if (round.levelName.ends_with(kCloneSuffix))
        round.levelName.resize(round.levelName.size() - kCloneSuffix.size());
    round.result = system.roundsResults.back();
    const RoundResult& mine = player.CharacterRoundResult();
    const RoundResult& rival = level->botCartController->CharacterRoundResult();
    round.playerFell = mine.IsFalled();
    round.playerDistance = mine.DistanceToFall();
    round.rivalFell = rival.IsFalled();
    round.rivalDistance = rival.DistanceToFall();
    // If braking was never seen, the -1 marker is written as 0.
    round.entrySpeed = std::max(entrySpeed, 0.0f);
    rounds.push_back(round);
    // In a match of 3, sizes 1 and 2 return here and size 3 counts the match.
    if (static_cast<int32_t>(system.roundsResults.size()) != system.roundsInMatch)
        return;
    ++matchesEnded;
    // The round system has told the game manager already, which set the state to the match's outcome.
    if (Ref<MainData> data = MainData::Instance();
        data && data->gameState == MainData::GameState::LevelComplete)
        ++matchesWon;
}

} // namespace ec
