// The braking stage: coasting, the braking curve, the drift and the tip-over on drifting levels.

#include "RaceTest.h"
#include "race/CartAnimationController.h"
#include "race/RagdollController.h"

#include <cmath>

namespace ec::test {
namespace {

class BrakingTest : public RaceTest {
protected:
    // Replaces the level's tuning with round numbers: a top speed of 20 and curves that fall
    // straight from 1 to 0, so expected speeds can be worked out by hand. Each test sets its own
    // braking duration after this call.
    void Load(const std::string& level) {
        LoadGame({level});
        Level& l = CurrentLevel();
        l.maxMovementSpeed = 20;
        l.accelerationCurve = AnimationCurve::Linear(0, 1, 1, 0);
        l.brakingCurve = AnimationCurve::Linear(0, 1, 1, 0);
        // Far behind the start, so that nothing but the test ends the stage.
        Player().transform().SetPosition({-400, 0.1, -1.4});
    }
    PlayerCartBrakingController& Braking() { return Stage<PlayerCartBrakingController>(Player()); }
    float Drift() { return Player().CartAnimator().CurrentDrift; }
    // The player's cart in its braking stage at this speed.
    void EnterZone(float speed) {
        // The speed is set before the stage is enabled, so the stage's first frame already sees
        // it; that frame has passed when this returns.
        Player().MovementSpeed = speed;
        Player().EnableBrakingStage();
        RunFrames(1);
    }
};

TEST_F(BrakingTest, AboveHalfSpeedTheCartCoastsUntilThePressThenFollowsTheBrakingCurve) {
    Load("levels/Level01_Meadow.json");
    CurrentLevel().maxBrakingDuration = 2;
    EnterZone(12); // 60 % of top speed
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Player().MovementSpeed, 12);
    // A zero rate shows that no braking curve is running while the cart coasts.
    EXPECT_FLOAT_EQ(Braking().DurationSpeed(), 0);

    PointerDown();
    RunFrames(1); // the press: speed and duration taken, nothing else
    EXPECT_FLOAT_EQ(Player().MovementSpeed, 12);
    const float rate = 1 / (2 * 12 / 20.0f); // the hold lasts 1.2 s
    EXPECT_NEAR(Braking().DurationSpeed(), rate, 1e-5);
    for (int frame = 1; frame <= 30; ++frame) {
        RunFrames(1);
        // Frame 30 is 0.5 s into the hold: t is 0.5 / 1.2, about 0.417, and the speed is 12 x
        // 0.583 = 7.
        const float t = std::min(1.0f, frame * kFrameTime * rate);
        ASSERT_NEAR(Player().MovementSpeed, 12 * (1 - t), 1e-3) << "frame " << frame;
    }
    EXPECT_TRUE(Screen().holdToBrake);
}

TEST_F(BrakingTest, AHoldThatRunsTheCurveOutEndsTheStageEvenWithSpeedLeft) {
    Load("levels/Level01_Meadow.json");
    Level& level = CurrentLevel();
    level.maxBrakingDuration = 1;
    // This curve ends at one half instead of zero, so a hold from 16 leaves 8. It lasts 1 s x
    // 16/20 = 0.8 s, well within the 2 s allowed.
    level.brakingCurve = AnimationCurve::Linear(0, 1, 1, 0.5f);
    EnterZone(16);
    PointerDown();
    ASSERT_TRUE(RunUntil([&] { return !Braking().IsEnabled(); }, 2));
    EXPECT_NEAR(Player().MovementSpeed, 8, 1e-3);
    ASSERT_TRUE(Player().CharacterRoundResult().IsInitedData());
    EXPECT_FALSE(Player().CharacterRoundResult().IsFalled());
    // The result is taken when the stage ends. The cart then rolls 8 x 0.5 = 4 units further, and
    // the recorded distance must not follow it.
    const float recorded = Player().CharacterRoundResult().DistanceToFall();
    const Vector3 where = Player().transform().Position();
    RunSeconds(0.5f);
    EXPECT_NEAR(Player().transform().Position().x - where.x, 4, 0.2)
        << "the cart keeps rolling at the speed left";
    EXPECT_FLOAT_EQ(Player().CharacterRoundResult().DistanceToFall(), recorded);
    EXPECT_FALSE(Screen().holdToBrake);
}

TEST_F(BrakingTest, OnADriftingLevelOneLongHoldTipsTheCartOverAfterOneAndAQuarterSeconds) {
    Load("levels/Level03_Harbor.json");
    ASSERT_TRUE(CurrentLevel().isDriftingMinigame);
    // The hold alone would last 3.6 s, so a stage that ends after 1.25 s can only have been ended
    // by the drift.
    CurrentLevel().maxBrakingDuration = 4; // a hold of 4 s x 18/20: the drift gets there first
    EnterZone(18);
    EXPECT_TRUE(Screen().brakingSlider);
    PointerDown();
    RunFrames(1);
    // Timed from after the press frame, because that frame only takes the press and the drift
    // builds from the next one.
    const double pressed = engine->GetTime().time;
    ASSERT_TRUE(RunUntil([&] { return Player().CharacterRoundResult().IsInitedData(); }, 3));
    EXPECT_NEAR(engine->GetTime().time - pressed, 1.25, 1.5 * kFrameTime);
    EXPECT_TRUE(Player().CharacterRoundResult().IsFalled());
    // Only the size is checked, so the cart may tip to either side.
    EXPECT_FLOAT_EQ(std::fabs(Drift()), 1);
    EXPECT_FALSE(Screen().brakingSlider);
    EXPECT_FALSE(Braking().IsEnabled());
    EXPECT_TRUE(Player().RacerAnimatorController().ragdollController->IsActivated());
    EXPECT_GT(Player().MovementSpeed, 0);
    // The additional frame covers rounding, so the one-second slide has surely finished when the
    // speed is read.
    RunSeconds(1.0f + kFrameTime);
    EXPECT_FLOAT_EQ(Player().MovementSpeed, 0) << "slid to a halt within one second";
}

TEST_F(BrakingTest, OnANormalLevelTheDriftIsClampedAndNothingTipsOver) {
    Load("levels/Level01_Meadow.json");
    // A hold of 6 s x 18/20 = 5.4 s outlasts the 2 s run, which itself goes well past the 1.25 s
    // that tip a cart on a drifting level.
    CurrentLevel().maxBrakingDuration = 6;
    EnterZone(18);
    EXPECT_FALSE(Screen().brakingSlider);
    PointerDown();
    RunSeconds(2);
    EXPECT_FLOAT_EQ(std::fabs(Drift()), 1);
    EXPECT_TRUE(Braking().IsEnabled());
    EXPECT_FALSE(Player().CharacterRoundResult().IsInitedData());
    EXPECT_FALSE(Screen().brakingSlider);

    // Release: the drift settles by 0.75 x frame time of what is left, each frame.
    PointerUp();
    // One frame passes before the drift is sampled, so that the release has been taken in and only
    // settling frames are measured.
    RunFrames(1);
    const float start = Drift();
    RunFrames(30);
    // Each frame keeps 1 - 0.75/60 = 0.9875 of the drift, so about 69 % is left after 30 frames.
    EXPECT_NEAR(Drift(), start * std::pow(1 - 0.75f * kFrameTime, 30.0f), 1e-4);
}

TEST_F(BrakingTest, BelowHalfSpeedTheCartCoastsToAStopAlongTheAccelerationCurve) {
    Load("levels/Level01_Meadow.json");
    CurrentLevel().maxBrakingDuration = 2;
    EnterZone(6); // coasting at once: 2 s x 6/20 = 0.6 s to rest
    const double entered = engine->GetTime().time;
    ASSERT_TRUE(RunUntil([&] { return Player().CharacterRoundResult().IsInitedData(); }, 2));
    // The speed falls as 6 x (1 - t/0.6) and drops below 0.75 at t = 0.525 s, a little before the
    // curve would reach zero.
    EXPECT_NEAR(engine->GetTime().time - entered, 0.6 * (1 - 0.75 / 6), 2 * kFrameTime)
        << "at rest once the speed is below 0.75";
    // What is left under the threshold is cut to exactly zero rather than left to fade.
    EXPECT_FLOAT_EQ(Player().MovementSpeed, 0);
    EXPECT_FALSE(Player().CharacterRoundResult().IsFalled());
}

} // namespace
} // namespace ec::test
