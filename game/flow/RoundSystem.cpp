/*
 * Keeps the score of a match and moves it from round to round. StartLevelOver clears the score and
 * has to come before a match's first CompleteRound. CompleteRound records an outcome and then
 * either ends the match through the game manager or schedules a new level, whose result comes back
 * through LevelManager::FinishRound.
 */
#include "flow/RoundSystem.h"

#include "Sound.h"
#include "economy/MainData.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "toolkit/CoroutineActions.h"
#include "ui/UIManager.h"

namespace ec {

const char* RoundResultName(RoundSystem::RoundResult result) {
    switch (result) {
    case RoundSystem::RoundResult::LOSS:
        return "LOSS";
    case RoundSystem::RoundResult::DRAW:
        return "DRAW";
    case RoundSystem::RoundResult::WIN:
        return "WIN";
    }
    return "?";
}

void RoundSystem::StartLevelOver() {
    currentRound = 0;
    roundsResults = {};
    Ref<UIManager> ui = UIManager::Instance();
    // The indicators are built once and only reset for later matches.
    if (!ui->IsRoundsInited())
        ui->InitRoundsUI(roundsInMatch);
    ui->ResetRoundUI();
}

void RoundSystem::CompleteRound(RoundResult roundResult) {
    roundsResults.push_back(roundResult);
    // Uses the counter before it is raised: the first round marks indicator 0 and is logged as
    // round 1.
    UIManager::Instance()->SetRoundResultUI(currentRound, roundResult);
    currentRound += 1;
    // Written whatever the trace switches say, like the match lines: an unattended run reads its rounds here.
    Log::Info(
        fmt::format("Round {0} of {1}: {2}", currentRound, roundsInMatch, RoundResultName(roundResult)));
    PlayCharactersAnimations(roundResult);

    // All rounds are played, even when the match is settled early: after two wins out of 3 the
    // third still follows.
    if (currentRound == roundsInMatch) {
        // A level score counts as a loss: WIN, LOSS, DRAW sums to 0 and loses, while WIN, DRAW,
        // DRAW sums to 1 and wins.
        if (CalculateMatchResult() < 1) {
            Log::Info("LOST MATCH");
            Sound::Play("match_lost");
            GameManager::Instance()->OnEvent_GameLose();
        } else {
            Log::Info("WON MATCH");
            Sound::Play("match_won");
            GameManager::Instance()->OnEvent_LevelCompleted();
        }
        return;
    }
    // The last round's sound is the match's, above.
    Sound::Play(roundResult == RoundResult::WIN    ? "round_won"
                : roundResult == RoundResult::LOSS ? "round_lost"
                                                   : "round_drawn");
    // The next round is a fresh clone of the same level number; the counter and outcomes carry over.
    CoroutineActions::ExecuteAction(kNextRoundDelay, [] {
        // The level number is read when the delay ends, not when it starts; false leaves the
        // stored number as it is.
        LevelManager::Instance()->CreateLevel(MainData::Instance()->currentLevel, false);
    });
}

void RoundSystem::PlayCharactersAnimations(RoundResult roundResult) {
    // The finished level is still the current one here, since its replacement waits for the delay.
    // A draw plays no animation.
    Ref<Level> level = LevelManager::Instance()->currentLevel;
    switch (roundResult) {
    case RoundResult::WIN:
        level->PlayLevelWonCharactersAnimations();
        break;
    case RoundResult::LOSS:
        level->PlayLevelLostCharactersAnimations();
        break;
    case RoundResult::DRAW:
        break;
    }
}

int RoundSystem::CalculateMatchResult() const {
    int sum = 0;
    for (RoundResult r : roundsResults)
        sum += r == RoundResult::LOSS ? -1 : r == RoundResult::WIN ? 1 : 0;
    return sum;
}

} // namespace ec
