#pragma once
// RoundLog: watches the race and writes down every round as the level decides it: the outcome, where each
// cart came to rest (or that it fell) and the player's speed as the braking zone began; and how many
// matches ended and how many of them were won. The balance runs and `--matches` read it; the game never
// does.

#include "Engine.h"
#include "flow/RoundSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ec {

class RoundLog : public Behaviour {
    EC_COMPONENT(RoundLog, Behaviour)

    struct Round {
        int32_t level = 0;     // the level number, zero-based
        std::string levelName; // the catalogue template it was cloned from
        RoundSystem::RoundResult result = RoundSystem::RoundResult::LOSS;
        bool playerFell = false;
        float playerDistance = 0; // to the drop point, where the cart came to rest
        bool rivalFell = false;
        float rivalDistance = 0;
        float entrySpeed = 0; // the player's speed on the first frame of the braking stage
    };

    // Adds an object "RoundLog" with this component to the active scene.
    static RoundLog& Install();

    const std::vector<Round>& Rounds() const { return rounds; }
    int MatchesEnded() const { return matchesEnded; }
    int MatchesWon() const { return matchesWon; }

protected:
    void Update() override;

private:
    std::vector<Round> rounds;
    int matchesEnded = 0;
    int matchesWon = 0;
    ObjectId watched;
    bool decided = false;
    float entrySpeed = -1;
};

} // namespace ec
