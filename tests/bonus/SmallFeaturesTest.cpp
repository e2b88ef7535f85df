/*
 * Checks three small bonus features: the boost switched on by a tap, the life cycle of a mini-game
 * and the earning pop-up. The boost tests build a canvas with a button and an event system, push
 * pointer events into Input and run frames so that the boost can react. The mini-game test calls
 * the life cycle directly on two games, which share the one slot behind Minigame::Current(). The
 * pop-up test wires text and animator by hand, then watches a Ref to see when the object is gone.
 */
#include "BonusTest.h"
#include "Canvas.h"
#include "EventSystem.h"
#include "GraphicRaycaster.h"
#include "Haptics.h"
#include "Input.h"
#include "RectTransform.h"
#include "Screen.h"
#include "TypeBuilder.h"
#include "bonus/ClickBoost.h"
#include "bonus/EarningItem.h"
#include "bonus/Minigame.h"
#include "economy/MainData.h"

namespace ec::test {
namespace {

using GameState = MainData::GameState;

class ClickBoostTest : public BonusTest {
protected:
    ClickBoostTest() {
        Screen::Set(540, 960, 160);
        Input::Install(*engine);
    }
    ~ClickBoostTest() override { Screen::UseHeadless(); }

    // A button in the middle of the screen, the event system reading the platform pointer, the main data
    // in `state` and the click boost.
    ClickBoost& Build(GameState state, float duration = 2) {
        GameObject& canvas = Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<GraphicRaycaster>();
        GameObject& button = Create("Button", &canvas);
        auto& rt = button.AddComponent<RectTransform>();
        rt.SetAnchoredPosition({0, 0});
        rt.SetSizeDelta({200, 100});
        button.AddComponent<Image>();
        button.AddComponent<Button>();
        Create("EventSystem").AddComponent<EventSystem>();
        AddManager<MainData>("MainData").gameState = state;
        return AddManager<ClickBoost>("ClickBoost",
                                      [duration](ClickBoost& b) { b.activateDuration = duration; });
    }

    // Down and up are pushed in separate frames, so a tap takes two frames of game time; the
    // timing test below subtracts them.
    void Tap(Vector2 p) {
        Input::Push(InputEvent::Down(p));
        RunFrames(1);
        Input::Push(InputEvent::Up(p));
        RunFrames(1);
    }

    // The button is 200 by 100 around the centre of the 540 by 960 screen, so it covers x 170 to
    // 370 and y 430 to 530. kOnButton is its centre and kField lies well outside it.
    static constexpr Vector2 kField{60, 60};
    static constexpr Vector2 kOnButton{270, 480};
};

TEST_F(ClickBoostTest, OnlyTapsOnTheFieldDuringPlaySwitchItOn) {
    struct Case {
        GameState state;
        Vector2 where;
        bool on;
    };
    for (Case c :
         {Case{GameState::PlayingGame, kField, true}, Case{GameState::PlayingAnimation, kField, true},
          Case{GameState::PlayingGame, kOnButton, false}, Case{GameState::TapToStartWindow, kField, false},
          Case{GameState::LevelComplete, kField, false}, Case{GameState::RewardRecieved, kField, false}}) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(c.state)) + " at " +
                     std::to_string(c.where.x));
        // The cases share one engine, so the scene, the pending input and the haptic counts are
        // cleared before each; otherwise an earlier boost or pulse would count towards the next
        // case.
        engine->NewScene();
        Input::Reset();
        Haptics::ResetCounts();
        ClickBoost& boost = Build(c.state);
        RunFrames(2);
        Tap(c.where);
        EXPECT_EQ(boost.isActivated, c.on);
        EXPECT_EQ(Haptics::LightCount(), c.on ? 1 : 0);
    }
}

TEST_F(ClickBoostTest, EveryTapRestartsTheFullDuration) {
    ClickBoost& boost = Build(GameState::PlayingGame, 2);
    RunFrames(1);
    float start = static_cast<float>(engine->GetTime().time);
    Tap(kField);
    // Taking off the two frames of the first tap puts the second tap 1.5 s after start. The first
    // tap alone would end at about 2 s, the second carries the boost to about 3.5 s, so it must be
    // on at 3.4 s and off at 3.6 s.
    RunSeconds(1.5f - 2 * kFrameTime);
    Tap(kField);
    float secondTap = static_cast<float>(engine->GetTime().time) - start;
    RunSeconds(3.4f - secondTap);
    EXPECT_TRUE(boost.isActivated);
    RunSeconds(0.2f);
    EXPECT_FALSE(boost.isActivated);
}

// The smallest mini-game: it only counts its reward calls.
class CountingGame : public Minigame {
    EC_COMPONENT(CountingGame, Minigame)
    int rewards = 0;
    void OnEvent_RewardTake(bool isX2) override { rewards += isX2 ? 2 : 1; }
};

class MinigameTest : public BonusTest {};

TEST_F(MinigameTest, OneRunsAtATimeAndTheStatesFollowTheCalls) {
    // Both errors are provoked on purpose: the first by launching second while first holds the
    // slot, the other by first.Exit() once second.Exit() has emptied it.
    ExpectError("You are launching minigame while another game is launched");
    ExpectError("You are exiting minigame while no game is launched");
    auto& first = Create("First").AddComponent<CountingGame>();
    auto& second = Create("Second").AddComponent<CountingGame>();
    EXPECT_EQ(first.gameState, Minigame::GameState::NotLaunched);

    first.Launch();
    EXPECT_EQ(Minigame::Current().Get(), &first);
    EXPECT_EQ(first.gameState, Minigame::GameState::Ready);
    first.Run();
    EXPECT_EQ(first.gameState, Minigame::GameState::Runned);
    first.OnEvent_Win();
    EXPECT_EQ(first.gameState, Minigame::GameState::Win);
    first.Restart();
    EXPECT_EQ(first.gameState, Minigame::GameState::Ready);
    first.OnEvent_Lose();
    EXPECT_EQ(first.gameState, Minigame::GameState::Lose);

    // Losing does not free the slot, so first is still the current game here. The launch is
    // reported but goes through, and second takes the slot over.
    second.Launch();
    EXPECT_TRUE(Logged("You are launching minigame while another game is launched"));
    EXPECT_EQ(Minigame::Current().Get(), &second) << "the second one goes on";
    second.Exit();
    EXPECT_FALSE(Minigame::Current());
    EXPECT_EQ(second.gameState, Minigame::GameState::NotLaunched);
    EXPECT_FALSE(Logged("You are exiting minigame while no game is launched"));
    first.Exit();
    EXPECT_TRUE(Logged("You are exiting minigame while no game is launched"));
    // One line in total shows that first.Launch(), made with an empty slot, was not reported.
    EXPECT_EQ(CountLogged("You are launching minigame while another game is launched"), 1u);
}

class EarningItemTest : public BonusTest {};

TEST_F(EarningItemTest, ShowsTheAmountPlaysShowAndGoesAfterOneSecond) {
    auto controller = std::make_shared<AnimatorController>();
    // Idle is the default state, so finding the animator in Show proves that SetAndShow switched
    // it.
    controller->SetDefaultState(controller->AddState("Idle", nullptr));
    controller->AddState("Show", nullptr);
    GameObject& popUp = Create("EarningItem");
    auto& animator = popUp.AddComponent<Animator>();
    animator.controller = controller;
    auto& item = popUp.AddComponent<EarningItem>();
    item.earnText = &AddText("EarnText", &popUp);
    item.animator = &animator;
    // The pop-up destroys itself, after which popUp, item and animator dangle. The Ref turns false
    // instead, so it is what gets checked at 0.9 s and 1.1 s.
    Ref<GameObject> handle = &popUp;

    item.SetAndShow(1500);
    EXPECT_EQ(item.earnText->text, "1.50k");
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Show");
    RunSeconds(0.9f);
    EXPECT_TRUE(handle);
    RunSeconds(0.2f);
    EXPECT_FALSE(handle);
}

EC_DEFINE_TYPE(CountingGame)

} // namespace
} // namespace ec::test
