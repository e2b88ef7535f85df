#include "flow/PlayerProfile.h"

#include <charconv>
#include <cmath>

namespace ec {

const std::vector<PlayerProfile>& PlayerProfile::All() {
    // Reaction times of people tapping a phone screen lie around a quarter of a second, and taps when told
    // to tap fast between 3 and 8 a second. The timing errors and margins are guesses: each player aims
    // about two of their own timing spreads (at a typical speed) short of the spot where the cart would
    // fall, so that all three go over the edge in some rounds, the novice most often.
    static const std::vector<PlayerProfile> profiles{
        {"novice", 3.0f, 0.35f, 0.15f, 3.0f, 0.75f},
        {"median", 5.0f, 0.25f, 0.09f, 2.0f, 0.82f},
        {"expert", 8.0f, 0.18f, 0.05f, 1.5f, 0.88f},
    };
    return profiles;
}

std::optional<PlayerProfile> PlayerProfile::Find(std::string_view name) {
    for (const PlayerProfile& p : All())
        if (p.name == name)
            return p;
    return std::nullopt;
}

std::optional<PlayerProfile> PlayerProfile::Parse(std::string_view text, std::string& error) {
    const size_t comma = text.find(',');
    std::optional<PlayerProfile> profile = Find(text.substr(0, comma));
    if (!profile) {
        error = "no player named '" + std::string(text.substr(0, comma)) + "'; the players are";
        for (const PlayerProfile& p : All())
            error += " " + p.name;
        return std::nullopt;
    }
    struct Key {
        std::string_view name;
        float PlayerProfile::*field;
        float lo, hi;
    };
    static constexpr Key keys[] = {{"tap", &PlayerProfile::tapRate, 0.1f, 60},
                                   {"reaction", &PlayerProfile::reactionTime, 0, 2},
                                   {"timing", &PlayerProfile::timingError, 0, 2},
                                   {"margin", &PlayerProfile::margin, -5, 50},
                                   {"letgo", &PlayerProfile::letGoDrift, 0, 1}};
    for (size_t at = comma; at != std::string_view::npos;) {
        const size_t next = text.find(',', at + 1);
        const std::string_view item =
            text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        at = next;
        const size_t eq = item.find('=');
        const Key* key = nullptr;
        for (const Key& k : keys)
            if (k.name == item.substr(0, eq))
                key = &k;
        float value = 0;
        const std::string_view number =
            eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (!key || number.empty() || ec != std::errc() || end != number.data() + number.size() ||
            !std::isfinite(value) || value < key->lo || value > key->hi) {
            error =
                "'" + std::string(item) +
                "' is not one of tap=N (taps a second, 0.1 to 60), reaction=S, timing=S (seconds, 0 to 2), "
                "margin=U (units, -5 to 50), letgo=D (drift, 0 to 1)";
            return std::nullopt;
        }
        (*profile).*(key->field) = value;
    }
    return profile;
}

} // namespace ec
