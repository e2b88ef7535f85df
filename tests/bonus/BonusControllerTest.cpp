/*
 * Checks timed bonuses: an offer that pops up after a random pause and hides again, an activity
 * that counts down and resumes at the next launch, and a button that grants the bonus after an
 * advertisement. The fixture builds a controller with its locations; tests then step the engine's
 * frames, which tick the bonuses, or call a bonus's own methods directly. The state sits in the
 * Bonus objects inside controller.houses, and tests hold references into those lists. Engine::Quit
 * saves it, and Relaunch destroys the engine with its controllers, so references taken earlier
 * must not be used after it.
 */
#include "bonus/BonusController.h"

#include "BonusTest.h"
#include "Engine.h"
#include "Haptics.h"
#include "ads/AdvertisementPanel.h"
#include "ads/DemoAdProvider.h"
#include "bonus/RewardAdHook.h"
#include "economy/MainData.h"
#include "economy/PrefsStore.h"

namespace ec::test {
namespace {

using Type = BonusController::BonusType;
using Bonus = BonusController::Bonus;

class BonusControllerTest : public BonusTest {
protected:
    // One location per entry of `perHouse`, each with the bonuses its function makes.
    BonusController& AddController(int houses,
                                   const std::function<void(int, GameObject&, std::vector<Bonus>&)>& make,
                                   bool isStateSet = false) {
        return AddManager<BonusController>("Bonuses", [&](BonusController& c) {
            for (int i = 0; i < houses; ++i) {
                GameObject& house = Node("House" + std::to_string(i), nullptr);
                BonusController::LocationBonuses location;
                // The bonuses' nodes are made under this node, so switching it off hides all that
                // belongs to the location.
                location.mainGO = &house;
                location.isStateSet = isStateSet;
                make(i, house, location.bonuses);
                c.houses.push_back(std::move(location));
            }
        });
    }
    // One location with one bonus, where `tune` overrides the defaults of MakeBonus. It gets the
    // element already in the list, since a change to the value passed to push_back would have to
    // come earlier.
    BonusController& AddOne(Type type, const std::function<void(Bonus&)>& tune = {}) {
        return AddController(1, [&](int, GameObject& house, std::vector<Bonus>& list) {
            list.push_back(MakeBonus(type, "bonus", house));
            if (tune)
                tune(list.back());
        });
    }
    // Engine time, which moves only with the frames; the narrowing to float is covered by the
    // tolerances of the tests.
    float Now() const { return static_cast<float>(engine->GetTime().time); }
};

// The pause is drawn between newDelay.x and newDelay.y seconds; equal ends make it fixed.
struct OfferCycle {
    const char* name;
    Vector2 newDelay;
    float showTime;
};

class OfferCycleTest : public BonusControllerTest, public ::testing::WithParamInterface<OfferCycle> {};

TEST_P(OfferCycleTest, OfferPopsUpWithinItsRandomPauseAndHidesAfterItsShowTime) {
    const OfferCycle& c = GetParam();
    BonusController& controller = AddOne(Type::Boost, [&](Bonus& b) {
        b.newDelay = c.newDelay;
        b.defaultShowTime = c.showTime;
    });
    Bonus& bonus = controller.houses[0].bonuses[0];
    // One frame plus one percent, so that rounding in the summed times does not fail a check that
    // is exactly a frame off.
    const float frame = kFrameTime * 1.01f;

    // The first pause is counted from the engine's start, later ones from the moment the offer
    // hid.
    float hiddenAt = 0;
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // The limit on frames makes an offer that never appears fail here instead of hanging the
        // test.
        ASSERT_TRUE(RunFramesUntil([&] { return bonus.isShowing; }, 3000));
        float shownAfter = Now() - hiddenAt;
        EXPECT_GE(shownAfter, c.newDelay.x - frame);
        // Times are seen only at frame ends, so a fixed pause of 5 seconds may be noticed up to
        // two frames late.
        EXPECT_LE(shownAfter, c.newDelay.y + 2 * frame);
        float shownAt = Now();
        RunFrames(1);
        EXPECT_TRUE(IsOpen(*bonus.showAnimator));
        // Higher than a full ring, which is 1, so the first comparison passes.
        float lastFill = 2;
        // The extra second ends the loop if the offer never hides; the check of the shown time
        // below then fails.
        while (bonus.isShowing && Now() - shownAt < c.showTime + 1) {
            float fill = bonus.circleSlider->FillAmount();
            EXPECT_LT(fill, lastFill) << "the ring empties";
            // The ring shows the share of time left: 15 of 30 seconds give 0.5.
            EXPECT_NEAR(fill, bonus.showingTime / c.showTime, 1e-5f);
            lastFill = fill;
            RunFrames(1);
        }
        hiddenAt = Now();
        EXPECT_NEAR(hiddenAt - shownAt, c.showTime, 2 * frame);
        RunFrames(1);
        EXPECT_FALSE(IsOpen(*bonus.showAnimator));
    }
}

INSTANTIATE_TEST_SUITE_P(Pauses, OfferCycleTest,
                         ::testing::Values(OfferCycle{"Default", {30, 40}, 30},
                                           OfferCycle{"Fixed", {5, 5}, 2}),
                         [](const auto& suite) { return std::string(suite.param.name); });

TEST_F(BonusControllerTest, AnActiveBonusHoldsItsOfferBackUntilItEnds) {
    // The pause of 2 seconds runs out well inside the 5 seconds of activity below, so the offer is
    // due while the bonus still runs.
    BonusController& controller = AddOne(Type::Boost, [](Bonus& b) { b.newDelay = {2, 2}; });
    Bonus& bonus = controller.houses[0].bonuses[0];
    RunFrames(1);
    bonus.Activate(5);
    float activatedAt = Now();
    // The wait ends at whichever comes first. Since both checks below must hold, the offer has to
    // appear in the same frame in which the activity ends.
    ASSERT_TRUE(RunFramesUntil([&] { return !bonus.isActive || bonus.isShowing; }, 1000));
    EXPECT_FALSE(bonus.isActive);
    EXPECT_TRUE(bonus.isShowing) << "the pause ran out meanwhile: the offer pops up as the bonus ends";
    EXPECT_NEAR(Now() - activatedAt, 5, 2 * kFrameTime);
}

TEST_F(BonusControllerTest, ActivityAddsTimeCountsDownAndEnds) {
    int started = 0, ended = 0;
    BonusController& controller = AddOne(Type::Boost, [&](Bonus& b) {
        b.defaultActiveTime = 60;
        b.activateAction = [&] {
            ++started;
        };
        b.deactivateAction = [&] {
            ++ended;
        };
    });
    Bonus& bonus = controller.houses[0].bonuses[0];

    bonus.Activate(30);
    // No frames run in this test, so only these direct calls move the time: 30 - 0.02 = 29.98,
    // which the label cuts to 29.
    bonus.TickActive(0.02f);
    EXPECT_EQ(bonus.timeText->text, "00:29");
    EXPECT_TRUE(IsOpen(*bonus.timeAnimator));
    EXPECT_FALSE(IsOpen(*bonus.showAnimator));

    bonus.activeTime = 10;
    bonus.Activate(0); // the default grant
    // A grant of 0 stands for defaultActiveTime and is added to what is left: 10 + 60 = 70.
    EXPECT_FLOAT_EQ(bonus.activeTime, 70);
    // The start action runs on every grant, also when the bonus is already active.
    EXPECT_EQ(started, 2);

    bonus.activeTime = 0.01f;
    // 0.01 - 0.02 would be negative; the time is set to exactly 0 when the bonus ends.
    bonus.TickActive(0.02f);
    EXPECT_FALSE(bonus.isActive);
    EXPECT_EQ(bonus.activeTime, 0);
    EXPECT_FALSE(IsOpen(*bonus.timeAnimator));
    EXPECT_EQ(ended, 1);
}

TEST_F(BonusControllerTest, TimerLabelReadsMinutesAndSeconds) {
    BonusController& controller = AddOne(Type::Boost);
    Bonus& bonus = controller.houses[0].bonuses[0];
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 599.5 reads 09:59. Minutes do not turn into hours, so 3600
    // reads 60:00.
    for (Case c : {Case{75.9f, "01:15"}, Case{3600, "60:00"}, Case{599.5f, "09:59"}, Case{600, "10:00"},
                   Case{5, "00:05"}, Case{0.5f, "00:00"}, Case{70, "01:10"}}) {
        bonus.activeTime = c.seconds;
        bonus.UpdateTimeText();
        EXPECT_EQ(bonus.timeText->text, c.text) << c.seconds;
    }
}

TEST_F(BonusControllerTest, ABonusSavedAtQuitResumesWithItsSeconds) {
    auto make = [this](int, GameObject& house, std::vector<Bonus>& list) {
        list.push_back(MakeBonus(Type::Boost, "boost", house));
        list.push_back(MakeBonus(Type::AutoClick, "auto", house));
    };
    BonusController& first = AddController(1, make);
    RunFrames(1);
    first.houses[0].bonuses[0].Activate(42.5f);
    // Quitting writes each bonus under its saveString followed by the field's name, here "boost" +
    // "isActive".
    engine->Quit();
    EXPECT_TRUE(PrefsStore::GetInt("boostisActive", 0) != 0);
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat("boostactiveTime", 0), 42.5f);

    // This destroys `first` and its bonuses; only what is in the store file reaches the next
    // controller.
    Relaunch();
    BonusController& second = AddController(1, make);
    RunFrames(1); // the first frame loads, the per-frame step then ticks once
    Bonus& boost = second.houses[0].bonuses[0];
    EXPECT_TRUE(boost.isActive);
    EXPECT_NEAR(boost.activeTime, 42.5f - kFrameTime, 1e-4f);
    EXPECT_TRUE(IsOpen(*boost.timeAnimator));
    EXPECT_EQ(boost.timeText->text, "00:42");
    EXPECT_FALSE(second.houses[0].bonuses[1].isActive);

    // Without an orderly quit nothing is saved: the next launch sees the previous save.
    boost.Activate(100);
    // The engine goes without Quit, so the 100 seconds just added never reach the file and 42.5 is
    // loaded again.
    Relaunch();
    BonusController& third = AddController(1, make);
    RunFrames(1);
    EXPECT_NEAR(third.houses[0].bonuses[0].activeTime, 42.5f - kFrameTime, 1e-4f);
}

TEST_F(BonusControllerTest, OnlyTheSelectedLocationShowsWhileEveryLocationTicks) {
    BonusController& controller =
        AddController(2, [this](int i, GameObject& house, std::vector<Bonus>& list) {
            list.push_back(MakeBonus(Type::Boost, "boost" + std::to_string(i), house));
        });
    RunFrames(1);
    GameObject& second = *controller.houses[1].mainGO;
    Bonus& far = controller.houses[1].bonuses[0];
    far.Activate(10);
    // Switched on by hand, against the controller, which must hide it again.
    second.SetActive(true);
    RunFrames(30);
    EXPECT_TRUE(controller.houses[0].mainGO->ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf()) << "hidden again every frame";
    // The hidden location loses 30 frames of its 10 seconds, just as a visible one would.
    EXPECT_NEAR(far.activeTime, 10 - 30 * kFrameTime, 1e-3f);
    EXPECT_EQ(controller.houses[1].houseId, 1);
    // The fixture sets LocationBonusId to 0, which selects the first location.
    EXPECT_TRUE(controller.houses[0].isSelected());
}

TEST_F(BonusControllerTest, ProgressResetDeletesTheBonusKeysButNotTheRunningState) {
    BonusController& controller =
        AddController(2, [this](int i, GameObject& house, std::vector<Bonus>& list) {
            list.push_back(MakeBonus(Type::Boost, "boost" + std::to_string(i), house));
        });
    RunFrames(1);
    controller.houses[0].bonuses[0].Activate(20);
    engine->Quit();
    // Checked first, since a key that never existed would also count as deleted below. The second
    // location's keys are there although its bonus was not active.
    ASSERT_TRUE(PrefsStore::HasKey("boost0isActive"));
    ASSERT_TRUE(PrefsStore::HasKey("boost1activeTime"));
    MainData::ClearGamePP();
    for (const char* key : {"boost0isActive", "boost0activeTime", "boost1isActive", "boost1activeTime"})
        EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    EXPECT_TRUE(controller.houses[0].bonuses[0].isActive);
    EXPECT_TRUE(Logged("Game PP Cleared"));
}

TEST_F(BonusControllerTest, TakingTheOfferNeedsAWatchedAdvertisement) {
    BonusController& controller = AddOne(Type::AutoClick, [](Bonus& b) { b.defaultActiveTime = 45; });
    Bonus& bonus = controller.houses[0].bonuses[0];
    RunFrames(1);
    bonus.button->Press(); // nothing attached: nothing happens
    EXPECT_FALSE(bonus.isActive);

    std::vector<std::string> placements;
    std::vector<RewardAdHook::Callback> answers;
    // The hook only keeps the callbacks, so the test decides when each advertisement ends and with
    // what result.
    RewardAdHook::Attach([&](RewardAdHook::Callback done, const std::string& placement) {
        placements.push_back(placement);
        answers.push_back(std::move(done));
    });
    bonus.Show();
    bonus.button->Press();
    bonus.button->Press();
    // A request still waiting for its answer does not block the button, so two presses make two
    // requests.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(placements[0], "bonus_offer");
    // An unwatched advertisement grants nothing; only the second answer starts the bonus with its
    // default of 45 seconds.
    answers[0](false);
    EXPECT_TRUE(Logged("Report Score failed"));
    EXPECT_FALSE(bonus.isActive);
    answers[1](true);
    EXPECT_TRUE(bonus.isActive);
    EXPECT_FALSE(bonus.isShowing);
    EXPECT_FLOAT_EQ(bonus.activeTime, 45);
    EXPECT_FALSE(IsOpen(*bonus.showAnimator));
    // Three presses led to a single light haptic, so a press alone does not cause one.
    EXPECT_EQ(Haptics::LightCount(), 1);
}

TEST_F(BonusControllerTest, TheDemoAdvertisementStartsTheOfferedBonusOnceClosed) {
    BonusController& controller = AddOne(Type::AutoClick, [](Bonus& b) { b.defaultActiveTime = 45; });
    Bonus& bonus = controller.houses[0].bonuses[0];
    RunFrames(1);
    AdProvider::Attach(std::make_shared<DemoAdProvider>());
    bonus.Show();
    bonus.button->Press();
    bonus.button->Press(); // waits behind the first
    // An advertisement can be closed only after its countdown, so enough engine time must pass
    // first.
    RunSeconds(5.1f);
    ASSERT_TRUE(AdvertisementPanel::Current());
    ASSERT_TRUE(AdvertisementPanel::Current()->PressClose());
    EXPECT_TRUE(bonus.isActive);
    // No frame has run since closing, so the full 45 seconds are still there.
    EXPECT_FLOAT_EQ(bonus.activeTime, 45);
    // The waiting request opens its panel in a later frame, not inside PressClose.
    RunFrames(1);
    Ref<AdvertisementPanel> second = AdvertisementPanel::Current();
    ASSERT_TRUE(second) << "the second request gets its own advertisement";
    EXPECT_FALSE(second->PressClose()) << "with its own countdown";
}

} // namespace
} // namespace ec::test
