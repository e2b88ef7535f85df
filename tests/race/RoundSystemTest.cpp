// The round system: the match result from the rounds, the next round's fresh level, the indicators.

#include "RaceTest.h"

namespace ec::test {
namespace {

using Result = RoundSystem::RoundResult;

// Feeds round results straight into the round system and checks what follows: the match outcome,
// the next level, the camera and the indicators on screen. Play completes rounds one after another
// without running frames, so no cart has to drive. Tests of delayed effects run the clock
// themselves after completing a round. Two levels are loaded, which lets a test tell a repeat of
// the current one from a move to the next.
class RoundSystemTest : public RaceTest {
protected:
    void SetUp() override { LoadGame({"levels/Level01_Meadow.json", "levels/Level04_Forest.json"}); }

    void Play(const std::vector<Result>& rounds) {
        for (Result r : rounds)
            Rounds().CompleteRound(r);
    }
};

struct MatchCase {
    std::vector<Result> rounds;
    bool won;
};

TEST_F(RoundSystemTest, TheMatchIsWonOnlyWhenWinsOutnumberLosses) {
    // A draw counts for neither side: WIN, DRAW, DRAW is one win to none and takes the match,
    // while WIN, LOSS, DRAW is one each and loses it.
    const MatchCase cases[] = {
        {{Result::WIN, Result::LOSS, Result::WIN}, true},
        {{Result::WIN, Result::DRAW, Result::DRAW}, true},
        {{Result::WIN, Result::LOSS, Result::DRAW}, false},
        {{Result::DRAW, Result::DRAW, Result::DRAW}, false},
        {{Result::LOSS, Result::LOSS, Result::WIN}, false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << RoundResultName(c.rounds[0]) << "," << RoundResultName(c.rounds[1]) << ","
                     << RoundResultName(c.rounds[2]));
        // The log is emptied for each case, so the counts of 1 and 0 below belong to this match
        // alone.
        log->Clear();
        Rounds().StartLevelOver();
        Play(c.rounds);
        EXPECT_EQ(CountLogged("WON MATCH"), c.won ? 1u : 0u);
        EXPECT_EQ(CountLogged("LOST MATCH"), c.won ? 0u : 1u);
        EXPECT_EQ(Data().gameState,
                  c.won ? MainData::GameState::LevelComplete : MainData::GameState::LevelFail);
    }
}

TEST_F(RoundSystemTest, ARoundInTheMiddleClonesTheSameLevelNumberAfterThreeAndAHalfSeconds) {
    // Kept only to compare addresses; the level it points to is replaced during the test.
    Level* first = &CurrentLevel();
    Rounds().CompleteRound(Result::WIN);
    EXPECT_EQ(Screen().roundIcons[0], static_cast<int>(Result::WIN));
    EXPECT_EQ(UIManager::Instance()->Screen().roundIcons[1], UIManager::kDefaultIcon);

    // Stops just short of the delay; the next 0.2 s bring the total to 3.6 s, just past 3.5 s.
    RunSeconds(3.4f);
    EXPECT_EQ(LevelManager::Instance()->currentLevel.Get(), first) << "not before 3.5 s";
    RunSeconds(0.2f);
    ASSERT_TRUE(LevelManager::Instance()->currentLevel);
    EXPECT_NE(LevelManager::Instance()->currentLevel.Get(), first);
    EXPECT_EQ(LevelManager::Instance()->GetLevelIdInList(), 0) << "the same level number, catalogue entry 0";
    EXPECT_EQ(Rounds().currentRound, 1) << "the match goes on";
    EXPECT_EQ(Screen().roundIcons[0], static_cast<int>(Result::WIN)) << "the first indicator keeps its mark";
    EXPECT_TRUE(Screen().tapToStart);
    EXPECT_EQ(Data().currentLevel, 0);
}

TEST_F(RoundSystemTest, ADrawPlaysNoAnimationAndLeavesTheCamera) {
    Ref<CameraMover> camera = CameraMover::Instance();
    Ref<Transform> before = camera->currentTarget;
    Rounds().CompleteRound(Result::DRAW);
    EXPECT_EQ(camera->currentTarget, before);

    // The same call with a WIN does move the camera, which shows that the check after the draw
    // could have failed.
    Rounds().CompleteRound(Result::WIN);
    EXPECT_EQ(camera->currentTarget, CurrentLevel().playerCameraOnFinish);
    EXPECT_FLOAT_EQ(camera->smooth, 2.5f);
}

TEST_F(RoundSystemTest, ANewMatchAfterALostOneResetsTheIndicators) {
    // No win against two losses loses the match, and three rounds mark all three indicators before
    // the reset.
    Play({Result::LOSS, Result::LOSS, Result::DRAW});
    EXPECT_EQ(Screen().roundIcons[2], static_cast<int>(Result::DRAW));
    // The lose screen comes up after a delay, and the restart button is pressed only once it is
    // showing.
    RunSeconds(1.1f);
    ASSERT_TRUE(Screen().levelLose);
    ASSERT_TRUE(UIManager::Instance()->PressRestart());
    for (int icon : Screen().roundIcons)
        EXPECT_EQ(icon, UIManager::kDefaultIcon);
    EXPECT_EQ(Screen().visibleRoundIcons, 3);
    EXPECT_TRUE(Rounds().roundsResults.empty());
    EXPECT_EQ(Rounds().currentRound, 0);
}

} // namespace
} // namespace ec::test
