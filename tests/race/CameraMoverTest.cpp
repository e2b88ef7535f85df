// The camera mover's approach and arrival rules, and the braking-zone camera of the player's cart.

#include "RaceTest.h"

namespace ec::test {
namespace {

// Works without a loaded game: a bare camera object with a mover, and a target 10 units away along
// x, so the gap in x is easy to follow.
class CameraMoverTest : public RaceTest {
protected:
    void SetUp() override {
        GameObject& camera = Create("Main Camera");
        mover = &camera.AddComponent<CameraMover>();
        target = &Create("Target").transform();
        target->SetPosition({10, 0, 0});
    }
    Vector3 Camera() { return mover->transform().Position(); }

    CameraMover* mover = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraMoverTest, MinusOneMeansTheDefaultRateAndAnyOtherValueIsTheRate) {
    mover->ChangeDefaultSpeed(6);
    mover->SetAndMoveToTarget(target, false, -1);
    EXPECT_FLOAT_EQ(mover->smooth, 6);
    RunFrames(1);
    // With a rate of 6 at 60 frames a second the first frame covers a tenth of the gap, 1 of 10
    // units.
    EXPECT_NEAR(Camera().x, 10 * 6 * kFrameTime, 1e-4) << "each frame closes dt x rate of the gap";

    // Just beside -1, to show that only the exact value selects the default; this one is taken as
    // a rate.
    mover->SetAndMoveToTarget(target, false, -0.999f);
    const Vector3 at = Camera();
    RunFrames(10);
    EXPECT_EQ(Camera(), at) << "a negative rate does not move the camera";
}

TEST_F(CameraMoverTest, AnAlwaysMovingCameraKeepsFollowingAMovingTarget) {
    // At a rate of 60 one frame closes the whole gap, so the camera stands exactly on the target
    // after each frame.
    mover->SetAndMoveToTarget(target, true, 60);
    RunFrames(1);
    EXPECT_EQ(Camera(), target->Position());
    target->SetPosition({20, 5, 0});
    RunFrames(1);
    EXPECT_EQ(Camera(), target->Position());
    EXPECT_TRUE(mover->isMove);
}

TEST_F(CameraMoverTest, WithoutAlwaysMovingTheSquaredDistanceDecidesArrival) {
    mover->isAlwaysMoving = false;
    // The squares are 0.04 and 0.09, and the arrival limit lies between them. The rate of 1 moves
    // the camera by only a sixtieth of the gap, so the starting gap decides the result.
    for (auto [gap, stops] : {std::pair{0.2f, true}, std::pair{0.3f, false}}) {
        SCOPED_TRACE(gap);
        mover->transform().SetPosition(target->Position() - Vector3(gap, 0, 0));
        mover->SetAndMoveToTarget(target, false, 1);
        RunFrames(1);
        EXPECT_EQ(mover->isMove, !stops);
    }
}

TEST_F(CameraMoverTest, TheDefaultPoseNeedsATargetAndAFrameLongerThanTheRateSnaps) {
    // The target is removed before the move is requested; the motion must then end without
    // changing the camera's position.
    mover->currentTarget.Reset();
    mover->transform().SetPosition({3, 3, 3});
    mover->MoveAtDefaultPosition();
    RunFrames(1);
    EXPECT_FALSE(mover->isMove) << "no target: the motion ends at once";
    EXPECT_EQ(Camera(), Vector3(3, 3, 3));

    target->SetRotation(Quat::Euler(0, 90, 0));
    // The plain step would be 120/60 = 2 gaps and would overshoot; the camera must land on the
    // target instead, in position and in rotation.
    mover->SetAndMoveToTarget(target, false, 120); // 1/120 s is shorter than a frame
    RunFrames(1);
    EXPECT_EQ(Camera(), target->Position());
    EXPECT_LT(Quat::Angle(mover->transform().Rotation(), target->Rotation()), 0.01f);
}

class BrakingCameraTest : public RaceTest {};

TEST_F(BrakingCameraTest, TheInGameAnchorSlidesFromTheFirstViewToTheSecondAcrossTheZone) {
    LoadGame({"levels/Level01_Meadow.json"});
    Level& level = CurrentLevel();
    PlayerCartController& cart = Player();
    // The flag is set directly, without entering the stage, so only the position given below
    // decides where the anchor goes.
    cart.isBrakingStage = true;
    const Vector3 green = level.GreenTriggerPosition();
    const Vector3 red = level.RedTriggerPosition();
    // Both views are read before the cart is moved, which keeps the expected positions fixed for
    // all three cases.
    const Vector3 c1 = cart.camera_1->Position();
    const Vector3 c2 = cart.camera_2->Position();
    // The green trigger gives the first view, halfway gives the midpoint, and 5 units beyond the
    // red trigger still gives the second view, so the slide is clamped at its end.
    const std::pair<Vector3, Vector3> cases[] = {
        {green, c1}, {(green + red) * 0.5f, (c1 + c2) * 0.5f}, {red + Vector3(5, 0, 0), c2}};
    for (auto [where, expected] : cases) {
        cart.transform().SetPosition(where);
        RunFrames(1);
        const Vector3 anchor = level.cameraInGameTransform->Position();
        EXPECT_NEAR(glm::length(anchor - expected), 0, 1e-3) << where.x;
    }
}

} // namespace
} // namespace ec::test
