// The roll-off over the edge: the out-zone, the downward ray, the fall under physics, the parking.

#include "Animator.h"
#include "RaceTest.h"
#include "Rigidbody.h"
#include "race/RagdollController.h"

#include <cmath>

namespace ec::test {
namespace {

class FallTest : public RaceTest {
protected:
    void SetUp() override { LoadGame({"levels/Level01_Meadow.json"}); }
    // The x position where the ground ends; the carts approach it along +x, so starting points are
    // given as distances before it.
    float Edge() { return CurrentLevel().FallTransform().Position().x; }
};

TEST_F(FallTest, ACartCreepingIntoTheOutZoneRollsOffAndIsRecordedFallen) {
    // A cart whose braking ended with speed left rolls on by itself, its stages off.
    PlayerCartController& cart = Player();
    cart.transform().SetPosition({Edge() - 3.2f, 0.1f, -1.4f});
    cart.MovementSpeed = 1;
    // The speed is set to exactly 1 and nothing else changes it on the way, so the first different
    // value marks the entry into the out-zone.
    ASSERT_TRUE(RunUntil([&] { return cart.MovementSpeed != 1; }, 3)) << "it reaches the out-zone";
    EXPECT_FLOAT_EQ(cart.MovementSpeed, 2) << "a slow cart still rolls off";
    EXPECT_FALSE(cart.IsUpdateUI);
    // Sampled once the cart no longer updates the UI, to be compared after the fall, when the
    // cart's speed has changed again.
    const float slider = Screen().speedSliderValue;

    // The body is kinematic while the cart is driven, and physics takes over when that is switched
    // off; this is the moment of leaving the ground.
    ASSERT_TRUE(RunUntil([&] { return !cart.rigidbody->IsKinematic(); }, 3));
    EXPECT_GT(cart.transform().Position().x, Edge()) << "the ray found no ground any more";
    EXPECT_FLOAT_EQ(cart.MovementSpeed, 5);
    // Gives the physics a few steps, so that gravity shows in the vertical velocity.
    RunFrames(2);
    const Vector3 v = cart.rigidbody->Velocity();
    EXPECT_NEAR(v.x, 5, 0.3) << "thrown forward at its speed";
    EXPECT_LT(v.y, 0) << "under gravity";
    EXPECT_FALSE(CameraMover::Instance()->isMove) << "the camera stays where it was";
    const double left = engine->GetTime().time;

    ASSERT_TRUE(RunUntil([&] { return cart.CharacterRoundResult().IsInitedData(); }, 4));
    // The result comes about 2.5 s after the cart leaves the ground, not at the edge itself.
    EXPECT_NEAR(engine->GetTime().time - left, 2.5, 0.1);
    EXPECT_TRUE(cart.CharacterRoundResult().IsFalled());
    // A fallen cart has an infinite distance, so it compares as worse than any finite one.
    EXPECT_TRUE(std::isinf(cart.CharacterRoundResult().DistanceToFall()));
    EXPECT_FLOAT_EQ(Screen().speedSliderValue, slider) << "the slider stopped following";
    EXPECT_TRUE(cart.RacerAnimatorController().ragdollController->IsActivated());
}

TEST_F(FallTest, AFallenCartBelowMinusThirtyFiveIsParked) {
    BotCartController& cart = Bot();
    cart.EnableBrakingStage();
    SetRivalFalls();
    cart.transform().SetPosition({Edge() - 4, 0.1f, 1.4f});
    // At 10 units/s the 4 units to the edge take less than half a second; the rest of the time
    // allowed is for the fall.
    cart.MovementSpeed = 10;
    ASSERT_TRUE(RunUntil([&] { return cart.transform().Position().y < -35; }, 10));
    // The loop stops on the first frame below the limit, so parking gets a moment to take effect
    // before it is checked.
    RunFrames(2);
    EXPECT_TRUE(cart.rigidbody->IsKinematic());
    EXPECT_FALSE(cart.rigidbody->UseGravity());
    EXPECT_FLOAT_EQ(cart.MovementSpeed, 0);
    const Vector3 parked = cart.transform().Position();
    RunSeconds(1);
    // Exact equality over a whole second shows that neither gravity nor leftover speed moves the
    // parked cart.
    EXPECT_EQ(cart.transform().Position(), parked);
}

TEST_F(FallTest, ACartAtRestNeitherMovesNorTurnsItsWheels) {
    PlayerCartController& cart = Player();
    const Vector3 start = cart.transform().Position();
    RunSeconds(1);
    EXPECT_EQ(cart.transform().Position(), start);
    // The animator's Speed value stands for the wheels here: it must stay at zero while the cart
    // does not move.
    EXPECT_FLOAT_EQ(cart.CartAnimator().animator->GetFloat("Speed"), 0);
}

} // namespace
} // namespace ec::test
