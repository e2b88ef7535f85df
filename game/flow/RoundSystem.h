#pragma once
// RoundSystem: scores a match of `roundsInMatch` rounds against the rival. It sits on the level manager's
// object. Each round is decided by the level (Level::CheckAndCompleteLevel) and recorded here: the outcome
// is appended, its indicator marked, the end-of-round animations played, and then either the same level
// number is cloned afresh 3.5 s later for the next round or the game manager hears that the match is won
// (rounds won outnumber rounds lost) or lost.

#include "Engine.h"
#include "FieldTraits.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ec {

class RoundSystem : public Behaviour {
    EC_COMPONENT(RoundSystem, Behaviour)

    // Always from the player's point of view.
    enum class RoundResult : int32_t { LOSS = 0, DRAW = 1, WIN = 2 };

    static constexpr float kNextRoundDelay = 3.5f;

    // Rounds per match; the scene sets at least 1 (the indicators show up to five).
    int32_t roundsInMatch = 3;
    // Outcomes of the rounds of the match in play, in order.
    std::vector<RoundResult> roundsResults;
    // Rounds completed in this match; also the index of the next round.
    int32_t currentRound = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("roundsInMatch", roundsInMatch);
        v.Field("roundsResults", roundsResults);
        v.Field("currentRound", currentRound);
    }

    // A new match: counter 0, no outcomes, indicators reset (set up on the first match only).
    void StartLevelOver();
    // Records one round; ends the match after the last one.
    void CompleteRound(RoundResult roundResult);

private:
    void PlayCharactersAnimations(RoundResult roundResult);
    // -1 per loss, 0 per draw, +1 per win.
    int CalculateMatchResult() const;
};

template <>
struct EnumNames<RoundSystem::RoundResult> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "LOSS"}, {1, "DRAW"}, {2, "WIN"}}};
};

// "LOSS", "DRAW" or "WIN".
const char* RoundResultName(RoundSystem::RoundResult result);

} // namespace ec
