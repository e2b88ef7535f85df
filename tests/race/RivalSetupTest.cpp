// The rival's set-up at level creation: fall or stop by difficulty, the stop point, the tip-over.

#include "RaceTest.h"
#include "Random.h"
#include "race/CartFallBehaviour.h"
#include "race/CartStopBehaviour.h"

namespace ec::test {
namespace {

using Difficulty = BotCartController::BotDifficulty;

// Sets the rival up thousands of times on a loaded level and checks the spread of what comes out.
// Redraw writes the difficulty and then initialises the rival, which gives the braking stage
// either a fall or a stop behaviour; SetToFall and StopBehaviour tell the two apart by
// dynamic_cast. The tests compare the share of falls, the range of stop points and the share of
// tip-overs with the figures for each difficulty. The last test runs frames to follow the speed of
// a rival set to fall.
class RivalSetupTest : public RaceTest {
protected:
    static constexpr int kDraws = 4000;

    // Sets the rival up again, as a fresh level would.
    void Redraw(Difficulty difficulty) {
        // The difficulty goes in first, because the initialisation below draws for whatever value
        // it finds there.
        Bot().botDifficulty = difficulty;
        Bot().InitCartController();
    }
    bool SetToFall() {
        auto& braking = Stage<BotCartBrakingController>(Bot());
        return dynamic_cast<CartFallBehaviour*>(braking.cartBehaviour.get()) != nullptr;
    }
    CartStopBehaviour* StopBehaviour() {
        auto& braking = Stage<BotCartBrakingController>(Bot());
        // Gives null when the rival is set to fall, so callers test the pointer and skip that
        // draw.
        return dynamic_cast<CartStopBehaviour*>(braking.cartBehaviour.get());
    }
};

TEST_F(RivalSetupTest, FallProbabilityFallsWithDifficulty) {
    LoadGame({"levels/Level01_Meadow.json"});
    const float top = CurrentLevel().maxMovementSpeed;
    const std::pair<Difficulty, double> cases[] = {
        {Difficulty::EASY, 0.675}, {Difficulty::NORMAL, 0.35}, {Difficulty::HARD, 0.025}};
    for (auto [difficulty, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(difficulty));
        // A fixed seed for each difficulty makes the run repeatable, so the share of falls cannot
        // drift past the tolerance by chance from one run to the next.
        Random::InitState(1234 + static_cast<int>(difficulty));
        int falls = 0;
        for (int i = 0; i < kDraws; ++i) {
            Redraw(difficulty);
            const float stageTop = Stage<BotCartAccelerationController>(Bot()).maxSpeedOnAccelerationStage;
            if (SetToFall()) {
                ++falls;
                EXPECT_FLOAT_EQ(stageTop, top) << "a falling rival runs at top speed";
            } else {
                EXPECT_FLOAT_EQ(stageTop, 0.55f * top) << "a stopping rival runs at 0.55 of it";
            }
        }
        // With 4000 draws the standard error near 0.35 is about 0.0075, so 0.03 allows roughly
        // four of them.
        EXPECT_NEAR(static_cast<double>(falls) / kDraws, expected, 0.03);
    }
}

TEST_F(RivalSetupTest, StopPointsLieNearerTheDropForHarderRivals) {
    LoadGame({"levels/Level01_Meadow.json"});
    const float green = CurrentLevel().GreenTriggerPosition().x;
    const float red = CurrentLevel().RedTriggerPosition().x;
    const std::pair<Difficulty, float> cases[] = {
        {Difficulty::EASY, 0.25f}, {Difficulty::NORMAL, 0.5f}, {Difficulty::HARD, 0.75f}};
    for (auto [difficulty, low] : cases) {
        SCOPED_TRACE(static_cast<int>(difficulty));
        float lowest = 1, highest = 0;
        int stops = 0;
        // Ends at 500 stops, with the draws as an upper bound. At EASY about 0.325 of the draws
        // stop, so 500 stops take some 1540 of the 4000.
        for (int i = 0; i < kDraws && stops < 500; ++i) {
            Redraw(difficulty);
            CartStopBehaviour* stop = StopBehaviour();
            if (!stop)
                continue;
            ++stops;
            // Position along the braking stage as a fraction, 0 at the green trigger and 1 at the
            // red one. With green at 10 and red at 40, a stop at 32.5 gives 0.75.
            const float f = (stop->targetPosition.x - green) / (red - green);
            lowest = std::min(lowest, f);
            highest = std::max(highest, f);
            EXPECT_FLOAT_EQ(stop->targetPosition.z, Bot().transform().Position().z)
                << "the rival keeps its lane";
            EXPECT_FLOAT_EQ(stop->targetPosition.y, Bot().transform().Position().y);
        }
        EXPECT_GE(lowest, low - 1e-4f);
        EXPECT_LE(highest, 0.95f + 1e-4f);
        EXPECT_LT(lowest, low + 0.03f) << "the range reaches down to its start";
        EXPECT_GT(highest, 0.92f) << "and up to 95 %";
    }
}

TEST_F(RivalSetupTest, OnADriftingLevelAStoppingRivalTipsOverByDifficulty) {
    LoadGame({"levels/Level03_Harbor.json"});
    ASSERT_TRUE(CurrentLevel().isDriftingMinigame);
    const std::pair<Difficulty, double> cases[] = {
        {Difficulty::EASY, 0.3}, {Difficulty::NORMAL, 0.15}, {Difficulty::HARD, 0.1}};
    for (auto [difficulty, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(difficulty));
        int stops = 0, tips = 0;
        for (int i = 0; i < kDraws; ++i) {
            auto& braking = Stage<BotCartBrakingController>(Bot());
            // Cleared before each draw, so a flag counted below can only come from this draw.
            braking.IsFallDueDriftLeft = braking.IsFallDueDriftRight = false;
            Redraw(difficulty);
            if (!StopBehaviour())
                continue;
            ++stops;
            // Adds one when either side is set. The next check rules out both at once, which this
            // sum would count as a single tip.
            tips += braking.IsFallDueDriftLeft || braking.IsFallDueDriftRight;
            EXPECT_FALSE(braking.IsFallDueDriftLeft && braking.IsFallDueDriftRight);
        }
        ASSERT_GT(stops, 500);
        // The share is taken over stopping rivals only, since draws that fall were skipped above.
        EXPECT_NEAR(static_cast<double>(tips) / stops, expected, 0.04);
    }
}

TEST_F(RivalSetupTest, ARivalSetToFallNeverSlowsDownInTheBrakingZone) {
    LoadGame({"levels/Level01_Meadow.json"});
    SetRivalFalls();
    BotCartController& bot = Bot();
    bot.MovementSpeed = 12;
    bot.EnableBrakingStage();
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        // Checked after each single frame, so a brief dip in speed would show as well as a lasting
        // one.
        ASSERT_FLOAT_EQ(bot.MovementSpeed, 12) << "frame " << i;
    }
    EXPECT_TRUE(Stage<BotCartBrakingController>(bot).IsEnabled());
    EXPECT_FALSE(bot.CharacterRoundResult().IsInitedData());
}

} // namespace
} // namespace ec::test
