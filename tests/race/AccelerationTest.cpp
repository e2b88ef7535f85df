// The acceleration stage: the push, the glide, the rival's own pushes.

#include "Animator.h"
#include "RaceTest.h"
#include "race/RacerAnimatorController.h"

namespace ec::test {
namespace {

class AccelerationTest : public RaceTest {
protected:
    void SetUp() override {
        LoadGame({"levels/Level01_Meadow.json"});
        Level& level = CurrentLevel();
        level.maxMovementSpeed = 20;
        level.speedAccelerationMultiplier = 4;
        level.maxAccelerationDuration = 3;
        level.accelerationCurve = AnimationCurve::Linear(0, 1, 1, 0);
    }
    PlayerCartAccelerationController& Acceleration() {
        return Stage<PlayerCartAccelerationController>(Player());
    }
    RacerAnimatorController& Racer() { return Player().RacerAnimatorController(); }
};

TEST_F(AccelerationTest, TheFirstPushTakesAQuarterSecondAndTheGlideScalesWithTheSpeedReached) {
    ASSERT_TRUE(UIManager::Instance()->PressTapToPlay());
    ASSERT_TRUE(RunUntil([&] { return Player().MovementSpeed > 0; }, 3)) << "the start clip pushes";
    // The push began in the frame before: 4 units/s over 0.25 s, linearly.
    const float step = 4.0f * kFrameTime / 0.25f;
    EXPECT_NEAR(Player().MovementSpeed, step, 1e-3);
    RunFrames(5);
    EXPECT_NEAR(Player().MovementSpeed, 6 * step, 1e-3);
    ASSERT_TRUE(RunUntil([&] { return Player().MovementSpeed >= 4; }, 1));
    EXPECT_FLOAT_EQ(Player().MovementSpeed, 4);
    RunFrames(1);
    // The glide lasts 3 s x 4/20 = 0.6 s: DurationSpeed = 1/0.6, which also makes the next push last 1/0.6 s.
    EXPECT_NEAR(Acceleration().DurationSpeed(), 1 / 0.6f, 1e-4);
    const double glideStart = engine->GetTime().time;
    ASSERT_TRUE(RunUntil([&] { return Player().MovementSpeed == 0; }, 2));
    EXPECT_NEAR(engine->GetTime().time - glideStart, 0.6, 2.5 * kFrameTime);
}

TEST_F(AccelerationTest, APushNearTopSpeedEndsAtTopSpeed) {
    Player().EnableAccelerationStage();
    RunFrames(2);
    Player().MovementSpeed = 18;
    Acceleration().Accelerate();
    RunSeconds(0.4f);
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        highest = std::max(highest, Player().MovementSpeed);
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(highest, 20);
}

TEST_F(AccelerationTest, ATapDuringThePushClipStartsNoSecondPush) {
    ASSERT_TRUE(UIManager::Instance()->PressTapToPlay());
    ASSERT_TRUE(RunUntil([&] { return !Racer().IsAccelerating(); }, 3)) << "the start clip ends";
    Tap();
    ASSERT_TRUE(Racer().IsAccelerating());
    Animator& animator = *Racer().animator;
    RunFrames(1);
    ASSERT_FALSE(animator.GetBool("Accelerate")) << "the kick transition took the trigger";
    Tap();
    EXPECT_FALSE(animator.GetBool("Accelerate")) << "the racer is still in its push: the tap is ignored";
}

TEST_F(AccelerationTest, EnteringTheBrakingZoneInTheMiddleOfAPushFreezesTheSpeed) {
    Player().EnableAccelerationStage();
    RunFrames(2);
    Player().MovementSpeed = 12;
    Acceleration().Accelerate();
    Acceleration().Accelerate(); // a second push beside the first
    RunFrames(3);
    const float reached = Player().MovementSpeed;
    ASSERT_GT(reached, 12);
    ASSERT_LT(reached, 16);
    Player().EnableBrakingStage();
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Player().MovementSpeed, reached) << "above half speed the cart coasts at what it had";

    Acceleration().Accelerate(); // a late event of a push clip that was still playing
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(Player().MovementSpeed, reached);
}

TEST_F(AccelerationTest, AStoppingRivalHoldsItsSpeedOnceAtFiftyFivePercent) {
    SetRivalStops();
    Bot().transform().SetPosition({-300, 0.1, 1.4}); // far from the braking zone
    Bot().EnableAccelerationStage();
    auto& stage = Stage<BotCartAccelerationController>(Bot());
    ASSERT_FLOAT_EQ(stage.maxSpeedOnAccelerationStage, 11);
    ASSERT_TRUE(RunUntil([&] { return Bot().MovementSpeed >= 11; }, 20));
    // A push in progress completes, and so does one already scheduled (its clip's event may come after the
    // speed reached 11): at most two pushes of 4 on top of a speed below 11. From then on the speed stays.
    RunSeconds(2);
    const float held = Bot().MovementSpeed;
    EXPECT_GE(held, 11);
    EXPECT_LE(held, 11 + 2 * 4);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Bot().MovementSpeed, held);
}

// The level data behind the hint "TAP FAST TO SPEED UP!": on every level of the catalogue a cart tapped
// six times a second enters the braking zone clearly faster than one tapped three times a second, and
// both above half the top speed, so that neither stops by itself before the braking.
class TapRateTest : public RaceTest {};

TEST_F(TapRateTest, TappingFasterBringsTheCartIntoTheBrakingZoneFasterOnEveryLevel) {
    LoadGame();
    for (int index = 0; index < static_cast<int>(AllLevels().size()); ++index) {
        SCOPED_TRACE(AllLevels()[index]);
        float speed[2] = {};
        const float intervals[2] = {1 / 3.0f, 1 / 6.0f};
        for (int i = 0; i < 2; ++i) {
            LevelManager::Instance()->CreateLevel(index, false);
            RunFrames(1);
            ASSERT_TRUE(UIManager::Instance()->PressTapToPlay());
            ASSERT_TRUE(TapUntilBraking(intervals[i]));
            speed[i] = Player().MovementSpeed;
        }
        const float top = CurrentLevel().maxMovementSpeed;
        EXPECT_GT(speed[0], 0.5f * top);
        EXPECT_GT(speed[1], speed[0] + 0.08f * top) << "slow " << speed[0] << ", fast " << speed[1];
    }
}

} // namespace
} // namespace ec::test
