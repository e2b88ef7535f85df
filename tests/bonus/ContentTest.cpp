/*
 * Plays the bonus features through the game's own interface content: a test presses the buttons a
 * player would press, lets frames run, then reads labels, button visibility and sounds. LoadGame()
 * builds the scene and fills the pointers the tests share, so each test calls it first. Frames and
 * device time are separate: RunFrames and RunSeconds drive animations and delays, while Pass moves
 * the frozen clock that the gift timer follows. Sounds are read through Sounded(), which clears
 * what it reads, so a call to it also marks the start of the next check.
 */
#include "AllTypes.h"
#include "AssetStore.h"
#include "BonusTest.h"
#include "RectTransform.h"
#include "Screen.h"
#include "Sound.h"
#include "bonus/ClickBoost.h"
#include "bonus/RouletteGame.h"
#include "bonus/RouletteWindow.h"
#include "bonus/TimeGiftPanel.h"
#include "toolkit/CollectorScript.h"
#include "ui/UIManager.h"

namespace ec::test {
namespace {

using Type = BonusController::BonusType;

// The interface of the game (ui/MainCanvas.json) with the bonus content (bonus/Bonus.json) placed as the
// game scene places it, the records bound as the UI manager binds them, and network time from the loopback
// server.
class ContentTest : public BonusTest {
protected:
    ContentTest() {
        RegisterAllTypes(); // the game manager, upgrade system and effects the interface calls
        Screen::Set(540, 960, 160);
    }
    // Sound and screen settings are not part of the scene, so both are put back here; otherwise
    // the next test in this process would start with them.
    ~ContentTest() override {
        Sound::Uninstall();
        Screen::UseHeadless();
    }

    // Returns nothing because ASSERT_TRUE needs a void function; the objects found are handed over
    // through the members. The order matters: the records are linked and network time has arrived
    // before the bonus content is instantiated, so its first frames find both.
    void LoadGame() {
        LoadScene(R"({"objects": [
            {"name": "Collector", "components": [{"component": "CollectorScript"}]},
            {"name": "Actions", "components": [{"component": "CoroutineActions"}]},
            {"name": "MainData", "components": [{"component": "MainData"}]},
            {"name": "GameManager", "components": [{"component": "GameManager"}]},
            {"name": "UpgradeSystem", "components": [{"component": "UpgradeSystem"}]},
            {"name": "Effects", "components": [{"component": "EffectsManager"}]},
            {"template": "ui/MainCanvas.json"},
            {"name": "UI", "components": [{"component": "GeneratedUI"}]}
        ]})");
        ui = FindObjectOfType<GeneratedUI>();
        ui->LinkAll();
        AddSyncedTimeManager();
        Instantiate(AssetStore::Get().LoadTemplate("bonus/Bonus.json"));
        RunFrames(2);
        roulette = RouletteGame::Instance().Get();
        gifts = TimeGiftPanel::Instance().Get();
        bonuses = BonusController::Instance().Get();
        ASSERT_TRUE(roulette && gifts && bonuses);
        // Without a device the voices stand still: what was started stays to be seen.
        audio = &Sound::Install(AssetStore::Get(), false);
    }
    // Whether the sound was started since the last call; stops every effect, so that a later one is seen.
    bool Sounded(const std::string& name) {
        // Read before StopEffects(), which silences every effect and not only this one. Two sounds
        // of the same press therefore cannot be checked by two calls.
        bool sounded = audio->IsPlaying(name);
        audio->StopEffects();
        return sounded;
    }

    // Judges by the scale of the root's first child, so a panel whose root is active but whose
    // window is shrunk counts as closed.
    static bool Open(const GameObject& panelRoot) {
        return panelRoot.transform().GetChild(0).LocalScale() == Vec3::one;
    }
    // Takes the parents into account: a button that is active itself but sits in an inactive panel
    // is not shown.
    static bool Shown(const Ref<Button>& button) { return button->gameObject().ActiveInHierarchy(); }
    // Looks at the direct parent only; a root object gives an empty name.
    static std::string ParentName(const Component& c) {
        return c.transform().Parent() ? c.transform().Parent()->gameObject().name : "";
    }

    GeneratedUI* ui = nullptr;
    RouletteGame* roulette = nullptr;
    TimeGiftPanel* gifts = nullptr;
    BonusController* bonuses = nullptr;
    Audio* audio = nullptr;
};

TEST_F(ContentTest, TheWheelSpinsFromTheSideButtonAndPaysThePrize) {
    LoadGame();
    ASSERT_EQ(roulette->bonuses.size(), 6u);
    ASSERT_EQ(roulette->slots.size(), 6u);
    EXPECT_EQ(ParentName(*roulette), "MainCanvas");
    RouletteWindow& window = *roulette->gameObject().GetComponent<RouletteWindow>();
    const auto& side = ui->sideBoostButtonPanel;
    const auto& win = ui->rouletteWinPanel;
    EXPECT_TRUE(Shown(side.rouletteOpenButton)) << "made available on the first frame";
    EXPECT_TRUE(roulette->freeSpin.isActive);
    // Nothing is stored on a first launch, so the next free spin lies one full interval of 2:00:05
    // away, and the frozen clock keeps it there.
    EXPECT_EQ(side.rouletteNextFreeSpinText->text, "02:00:05");
    EXPECT_FALSE(window.IsOpen());

    UIManager::Instance()->ShowTapToStartPanel(); // the wheel opens from the title screen
    side.rouletteOpenButton->Press();
    ASSERT_TRUE(window.IsOpen());
    EXPECT_FALSE(Shown(win.rouletteTakeRewardButton)) << "nothing to take before a spin";
    // The check after the press needs at least one free spin here: the count stops at zero, so
    // from 0 it could not reach spins - 1.
    int spins = roulette->freeSpin.freeSpins;
    // Discards whatever the side button started, so that the next call hears the spin button
    // alone.
    Sounded("button");
    window.spinButton->Press();
    EXPECT_TRUE(Sounded("button"));
    EXPECT_TRUE(roulette->isSpinning);
    EXPECT_EQ(roulette->freeSpin.freeSpins, spins - 1) << "the spin button spends a free spin";
    int ticks = 0;
    bool prized = false;
    // The condition does the listening itself. Both sounds are read before StopEffects(), so a
    // tick is counted once. prized is overwritten on every pass and keeps only the last answer:
    // the prize must sound in the very frame that ends the spin.
    ASSERT_TRUE(RunFramesUntil(
        [&] {
            ticks += audio->IsPlaying("wheel_tick") ? 1 : 0;
            prized = audio->IsPlaying("wheel_prize");
            audio->StopEffects();
            return !roulette->isSpinning;
        },
        3000));
    EXPECT_GE(ticks, 6) << "a tick per slot, at least one turn";
    EXPECT_TRUE(prized) << "the prize sounds as the wheel stops";
    RunFrames(1);
    EXPECT_TRUE(Open(*win.current)) << "the prize window opens at the end of the spin";
    EXPECT_TRUE(Shown(win.rouletteTakeX2RewardButton));
    // The value ends at its right edge and the unit ("sec") starts at its left edge: the boxes must not
    // overlap, or the unit is drawn over the number.
    auto box = [](const Ref<Text>& text) {
        return text->gameObject().GetComponent<RectTransform>()->GetWorldCorners();
    };
    EXPECT_LT(box(win.rouletteRewardValueText)[2].x, box(win.rouletteRewardUnitText)[0].x);
    // The single take button follows the doubled one after two seconds; 2.1 goes just past that.
    RunSeconds(2.1f);
    ASSERT_TRUE(Shown(win.rouletteTakeRewardButton));

    RouletteGame::BonusDescription prize = roulette->bonuses[static_cast<size_t>(roulette->rolledValue)];
    auto& house = bonuses->houses[0].bonuses;
    // Counted after the spin itself was paid for, so the difference below is the prize alone.
    int spinsBefore = roulette->freeSpin.freeSpins;
    win.rouletteTakeRewardButton->Press();
    RunSeconds(0.3f); // the window's hide animation
    EXPECT_FALSE(Open(*win.current));
    // The prize is drawn at random, so the expectation follows its kind: bonuses of that kind run,
    // and a kind that none of them has must leave them all off.
    for (const auto& bonus : house)
        EXPECT_EQ(bonus.isActive, bonus.bonusType == prize.type) << static_cast<int>(bonus.bonusType);
    EXPECT_EQ(roulette->freeSpin.freeSpins - spinsBefore,
              prize.type == Type::FreeSpin ? static_cast<int>(prize.effect) : 0);
}

TEST_F(ContentTest, TheDaysGiftsAreTakenFromTheGiftWindow) {
    LoadGame();
    ASSERT_EQ(gifts->rewards.size(), 5u);
    EXPECT_EQ(ParentName(*gifts), "Window");
    const auto& side = ui->sideBoostButtonPanel;
    const auto& window = ui->timeGiftPanel;
    EXPECT_TRUE(side.giftOpenButtonPanel->ActiveInHierarchy());
    RunSeconds(1.1f);
    // The frames give the label time to be written; the five minutes are still whole because the
    // device clock has not moved.
    EXPECT_EQ(side.giftCounterMainUIText->text, "00:05:00");
    EXPECT_EQ(gifts->rewards[4].timer->text, "60 min");

    side.giftOpenButton->Press();
    RunFrames(1); // the window's show animation starts
    EXPECT_TRUE(Open(*window.current));
    // Only the device clock jumps here; the frames after it let the panel notice that the wait is
    // over.
    Pass(TimeSpan(0, 0, 5, 0));
    RunSeconds(1.1f);
    EXPECT_EQ(side.giftCounterMainUIText->text, "READY");
    EXPECT_TRUE(Shown(window.claimX2Button));
    RunSeconds(2.1f);
    ASSERT_TRUE(Shown(window.claimButton));
    Sounded("gift");
    window.claimButton->Press();
    EXPECT_TRUE(Sounded("gift"));
    EXPECT_EQ(gifts->rewards[0].state, TimeGiftPanel::State::Taken);
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 1);
    // No frame has run since the press, so none of the 30 seconds is used up yet.
    EXPECT_FLOAT_EQ(bonuses->houses[0].bonuses[0].activeTime, 30) << "gift 0 is 30 seconds of boost";

    window.closeButton->Press();
    RunSeconds(0.3f); // the window's hide animation
    EXPECT_FALSE(Open(*window.current));
}

TEST_F(ContentTest, AnOfferPopsUpCountsDownAndTheClickBoostIsThere) {
    LoadGame();
    auto& boost = bonuses->houses[0].bonuses[0];
    EXPECT_EQ(ParentName(*bonuses), "MainCanvas");
    EXPECT_FALSE(boost.showAnimator->gameObject().transform().LocalScale().x > 0) << "closed at start";
    // The offer comes by itself at a moment the test does not choose, hence the wait of up to 41 *
    // 60 = 2460 frames.
    ASSERT_TRUE(RunFramesUntil([&] { return boost.isShowing; }, 41 * 60));
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(boost.showAnimator->gameObject().transform().LocalScale().x, 1) << "popped up";
    EXPECT_LT(boost.circleSlider->FillAmount(), 1);

    // Started directly, without the offer button. The label then falls while the device clock
    // stands still, so this countdown runs on frame time, unlike the gift timer.
    boost.Activate(0);
    RunSeconds(1.1f);
    EXPECT_EQ(boost.timeText->text, "00:58");
    EXPECT_FLOAT_EQ(boost.timeAnimator->gameObject().transform().LocalScale().x, 1) << "the timer shows";
    EXPECT_FLOAT_EQ(ClickBoost::Instance()->activateDuration, 1.5f);
}

} // namespace
} // namespace ec::test
