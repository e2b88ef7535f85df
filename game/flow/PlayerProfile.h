#pragma once
// PlayerProfile: a model of a person playing the race, for the autoplayer of `--skill NAME`. A person
// taps at a rate of their own while the cart accelerates; in the braking zone they decide to brake when
// they judge the cart, braked from there, would come to rest `margin` units short of the safe spot, and
// their press lands one reaction time later, off by a timing error; on a drifting level they let go about
// when the drift reaches `letGoDrift` (off by the timing error) and press again a reaction time later.
// Knowing their own reaction time, they judge where the cart will be when the press lands, so only the
// spread of their timing, not its mean, moves where the cart stops.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

struct PlayerProfile {
    std::string name;
    float tapRate = 5;          // taps per second while accelerating (each interval varies by a fifth)
    float reactionTime = 0.25f; // seconds from a decision to the press or release
    float timingError = 0.09f;  // standard deviation of the moment of a press or release, seconds
    float margin = 2;           // world units short of the safe stopping spot the player aims at
    float letGoDrift = 0.82f;   // drift (0 to 1, the cart tips over at 1) at which the player lets go

    // The named profiles, weakest first: "novice", "median", "expert".
    static const std::vector<PlayerProfile>& All();
    static std::optional<PlayerProfile> Find(std::string_view name);
    // A named profile with some of its numbers changed: "median", "novice,tap=6,timing=0.1". Keys: tap,
    // reaction, timing, margin, letgo. Nothing, with the reason in `error`, for an unknown name or key or
    // a number out of range.
    static std::optional<PlayerProfile> Parse(std::string_view text, std::string& error);
};

} // namespace ec
