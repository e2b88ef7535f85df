// The level's round decision: who won from the two carts' results, decided once.

#include "RaceTest.h"

#include <cmath>

namespace ec::test {
namespace {

// Places the two carts, reports their results and checks which round result the level adds to the
// round system. Finish turns a case into either a recorded fall or a stop at a set distance from
// the drop. The decision comes with the second report, so the tests look at the list of results
// between the two and again afterwards. SetUp loads a level first, because the helpers read the
// drop's position from it.
class RoundDecisionTest : public RaceTest {
protected:
    void SetUp() override { LoadGame({"levels/Level01_Meadow.json"}); }

    // Puts the cart `distance` units short of the drop, on the line through it.
    void PlaceShortOfDrop(CartController& cart, float distance) {
        Vector3 fall = CurrentLevel().FallTransform().Position();
        // Only x differs from the drop, so the measured distance equals the argument: a drop at x
        // 40 and a distance of 3.2 put the cart at 36.8.
        cart.transform().SetPosition(fall - Vector3(distance, 0, 0));
    }
    void Finish(CartController& cart, bool falls, float distance, RoundResult::CharacterType type) {
        if (falls) {
            // A fall takes neither the distance nor the type, which is why the falling rows of the
            // table can carry 0 as distance.
            cart.SaveFallData();
        } else {
            PlaceShortOfDrop(cart, distance);
            cart.SaveRoundData(type);
        }
    }
};

struct DecisionCase {
    bool playerFalls;
    bool botFalls;
    float playerDistance;
    float botDistance;
    RoundSystem::RoundResult expected;
};

TEST_F(RoundDecisionTest, TableOfFallsAndDistances) {
    // Equal stopping distances are a WIN, yet two falls are a DRAW, so the rows cover both kinds
    // of tie.
    const DecisionCase cases[] = {
        {false, false, 3.2f, 3.2f, RoundSystem::RoundResult::WIN}, // a tie goes to the player
        {false, false, 0.5f, 0.4f, RoundSystem::RoundResult::LOSS},
        {false, false, 2.0f, 9.0f, RoundSystem::RoundResult::WIN},
        {true, false, 0, 25.0f, RoundSystem::RoundResult::LOSS},
        {true, true, 0, 0, RoundSystem::RoundResult::DRAW},
        {false, true, 25.0f, 0, RoundSystem::RoundResult::WIN},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "player falls " << c.playerFalls << ", rival falls " << c.botFalls << ", distances "
                     << c.playerDistance << "/" << c.botDistance);
        // Each case needs a new level, since one that has made its decision ignores further
        // reports.
        LevelManager::Instance()->CreateLevel(0, false);
        RunFrames(1);
        const size_t before = Rounds().roundsResults.size();
        Finish(Player(), c.playerFalls, c.playerDistance, RoundResult::CharacterType::PLAYER);
        EXPECT_EQ(Rounds().roundsResults.size(), before) << "one result is not enough to decide";
        Finish(Bot(), c.botFalls, c.botDistance, RoundResult::CharacterType::BOT);
        ASSERT_EQ(Rounds().roundsResults.size(), before + 1);
        EXPECT_EQ(Rounds().roundsResults.back(), c.expected);
        // A fall is stored as an infinite distance, further from the drop than any stop, even one
        // at 25.
        if (c.playerFalls)
            EXPECT_TRUE(std::isinf(Player().CharacterRoundResult().DistanceToFall()));
        else
            EXPECT_NEAR(Player().CharacterRoundResult().DistanceToFall(), c.playerDistance, 1e-4);
        // Starts the match over after each case, so the six decisions do not add up to the end of
        // a three-round match.
        Rounds().StartLevelOver();
    }
}

TEST_F(RoundDecisionTest, ALateSecondReportChangesNothing) {
    PlaceShortOfDrop(Player(), 3);
    Player().SaveRoundData(RoundResult::CharacterType::PLAYER);
    PlaceShortOfDrop(Bot(), 8);
    Bot().SaveRoundData(RoundResult::CharacterType::BOT);
    ASSERT_EQ(Rounds().roundsResults, std::vector<RoundSystem::RoundResult>{RoundSystem::RoundResult::WIN});
    EXPECT_TRUE(CurrentLevel().isCalculatedResult);

    // Deciding again with this fall would turn the player's 3 against 8 from a WIN into a LOSS.
    Player().SaveFallData(); // it rolled on and fell after all
    Bot().SaveRoundData(RoundResult::CharacterType::BOT);
    EXPECT_EQ(Rounds().roundsResults, std::vector<RoundSystem::RoundResult>{RoundSystem::RoundResult::WIN});
    EXPECT_EQ(Rounds().currentRound, 1);
}

TEST_F(RoundDecisionTest, BrakingStageDistanceIsBetweenTheAnchors) {
    Level& level = CurrentLevel();
    // The anchors differ in x alone, so the expected distance is 40 - 10 = 30.
    level.greenTriggerTransform->SetPosition({10, 0, 0});
    level.redTriggerTransform->SetPosition({40, 0, 0});
    EXPECT_FLOAT_EQ(level.BrakingStageDistance(), 30);
}

} // namespace
} // namespace ec::test
