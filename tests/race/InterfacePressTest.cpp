// Presses that land on the interface during a race belong to the element under them, not to the cart.

#include "RaceTest.h"
#include "RectTransform.h"
#include "bonus/RouletteWindow.h"
#include "race/RacerAnimatorController.h"

namespace ec::test {
namespace {

// SetUp leaves each test in a running race with the start clip over. The tests read IsAccelerating
// to see whether a press pushed, and the clip would give the same sign.
class InterfacePressTest : public RaceTest {
protected:
    void SetUp() override {
        LoadGame({"levels/Level01_Meadow.json"});
        ASSERT_TRUE(UIManager::Instance()->PressTapToPlay());
        RacerAnimatorController& racer = Player().RacerAnimatorController();
        // Both waits are needed. Before the clip has begun IsAccelerating is false too, so waiting
        // for its end alone would succeed at once.
        ASSERT_TRUE(RunUntil([&] { return racer.IsAccelerating(); }, 1)) << "the start clip begins";
        ASSERT_TRUE(RunUntil([&] { return !racer.IsAccelerating(); }, 3)) << "the start clip ends";
    }
    // The centre of the settings button, which the race screen shows in a corner.
    Vector2 Gear() {
        GameObject& go = UIManager::Instance()->playerStatusPanel.settingsButton->gameObject();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: corners at (20,
        // 900) and (80, 960) give (50, 930).
        auto c = go.GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Press(Vector2 at) { Input::Push(InputEvent::Down(at)); }
    void Release(Vector2 at) { Input::Push(InputEvent::Up(at)); }
};

TEST_F(InterfacePressTest, APressOnTheGearNeitherPushesNorBrakesAPressOnTheRoadDoesBoth) {
    const Vector2 road{270, 480};
    RacerAnimatorController& racer = Player().RacerAnimatorController();
    struct Case {
        bool onGear;
        bool pushes;
    };
    // The gear comes first, while the racer is at rest; the road press then shows that the same
    // steps do push when no element is in the way.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        const Vector2 at = c.onGear ? Gear() : road;
        Press(at);
        RunFrames(1);
        EXPECT_EQ(racer.IsAccelerating(), c.pushes) << (c.onGear ? "gear" : "road");
        Release(at);
        RunFrames(1);
        // A push from the road must run out before the braking part below begins.
        RunUntil([&] { return !racer.IsAccelerating(); }, 3);
    }

    auto& braking = Stage<PlayerCartBrakingController>(Player());
    Player().transform().SetPosition({-400, 0.1, -1.4}); // far from the edge: only the test ends the stage
    // The cart needs speed to lose, or braking could not be told from not braking.
    Player().MovementSpeed = 12;
    Player().EnableBrakingStage();
    RunFrames(1);
    for (Case c : {Case{true, false}, Case{false, true}}) {
        const Vector2 at = c.onGear ? Gear() : road;
        // Read anew for each press, because the road press slows the cart. On the gear the speed
        // must not drop at all within 20 frames.
        const float before = Player().MovementSpeed;
        Press(at);
        RunFrames(20);
        EXPECT_EQ(Player().MovementSpeed < before, c.pushes) << (c.onGear ? "gear" : "road") << " brakes";
        Release(at);
        RunFrames(1);
    }
    // If the stage had ended early, the gear case would have passed for the wrong reason.
    EXPECT_TRUE(braking.IsEnabled());
}

TEST_F(InterfacePressTest, TheWheelButtonDoesNotOpenTheWheelOverTheRace) {
    RouletteWindow* wheel = FindObjectOfType<RouletteWindow>();
    ASSERT_NE(wheel, nullptr);
    // SetUp has started the race, so this press must be refused. The same button works once the
    // start panel is back.
    UIManager::Instance()->sideBoostButtonPanel.rouletteOpenButton->Press();
    EXPECT_FALSE(wheel->IsOpen());
    UIManager::Instance()->ShowTapToStartPanel();
    RunFrames(1);
    UIManager::Instance()->sideBoostButtonPanel.rouletteOpenButton->Press();
    EXPECT_TRUE(wheel->IsOpen()) << "on the title screen";
}

} // namespace
} // namespace ec::test
