#pragma once
// RoundResult: one cart's outcome of a round, written once the cart has stopped (its distance to the drop)
// or fallen (an infinite distance). Each cart controller owns one, empty until the cart finishes; the level
// decides the round once both records are written.

#include <cstdint>
#include <limits>

namespace ec {

class RoundResult {
public:
    enum class CharacterType : int32_t { PLAYER = 0, BOT = 1 };

    CharacterType TypeOfCharacter() const { return typeOfCharacter; }
    bool IsFalled() const { return isFalled; }
    // World units from the cart to the level's drop point; positive infinity after a fall.
    float DistanceToFall() const { return distanceToFall; }
    bool IsInitedData() const { return isInitedData; }

    void SaveData(CharacterType characterType, bool falled, float distance) {
        typeOfCharacter = characterType;
        isFalled = falled;
        distanceToFall = distance;
        isInitedData = true;
    }

private:
    CharacterType typeOfCharacter = CharacterType::PLAYER;
    bool isFalled = false;
    float distanceToFall = std::numeric_limits<float>::infinity();
    bool isInitedData = false;
};

} // namespace ec
