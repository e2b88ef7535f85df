/*
 * Checks the spin, its prizes and the free-spin timer on a wheel built in code, without the game's
 * content files. Tests usually add the interface records first, then the managers the case needs,
 * then the wheel, whose fields are set before its creation hooks run. A spin leaves its slot in
 * rolledValue, and AddReward and TakeRewardX2 pay that slot, so the payment tests set rolledValue
 * by hand and skip the spin. The timer tests store a past moment and run frames on a frozen clock,
 * which makes the expected moments exact to the millisecond.
 */
#include "BonusTest.h"
#include "ads/AdvertisementPanel.h"
#include "ads/DemoAdProvider.h"
#include "bonus/RewardAdHook.h"
#include "bonus/RouletteFreeSlot.h"
#include "bonus/RouletteGame.h"
#include "economy/CacheUtil.h"
#include "economy/PrefsStore.h"

#include <set>

namespace ec::test {
namespace {

using Type = BonusController::BonusType;
using Prize = RouletteGame::BonusDescription;

// Six prizes of distinct kinds and values, so the prize window tells which slot won.
const std::vector<Prize> kPrizes = {{Type::Money, 100},  {Type::AutoClick, 20}, {Type::Boost, 30},
                                    {Type::FreeSpin, 1}, {Type::Boost, 45},     {Type::FreeSpin, 2}};

class RouletteTest : public BonusTest {
protected:
    // The wheel with its six slots; the scene's fields are set by `setUp` before the creation hooks.
    RouletteGame& AddRoulette(const std::function<void(RouletteGame&)>& setUp = {}) {
        GameObject& wheel = Node("Wheel", nullptr);
        std::vector<Ref<RouletteFreeSlot>> slots;
        for (int i = 0; i < 6; ++i) {
            GameObject& slotGo = Node("Slot" + std::to_string(i), &wheel);
            auto& slot = slotGo.AddComponent<RouletteFreeSlot>();
            // The order must match RouletteFreeSlot::KindIndex, because the tests use its result
            // as an index into these lists: Money 0, AutoClick 1, Boost 2, FreeSpin 3. Both lists
            // grow together, so one index names a picture and the text on it.
            for (const char* kind : {"Money", "AutoClick", "Boost", "FreeSpin"}) {
                GameObject& picture = Node(std::string(kind) + "Picture", &slotGo);
                slot.bonusGOs.push_back(&picture);
                slot.descriptionText.push_back(&AddText(std::string(kind) + "Value", &picture));
            }
            slots.push_back(&slot);
        }
        return AddManager<RouletteGame>("Roulette", [&](RouletteGame& r) {
            r.spinnerTr = &wheel.transform();
            r.rotationSpeed1 = 2;
            r.rotationSpeed2 = 1;
            r.bonuses = kPrizes;
            r.slots = slots;
            // Runs last, so that a test can replace the values set above, the prizes for example.
            // An empty function is skipped, since calling it would throw.
            if (setUp)
                setUp(r);
        });
    }

    // A location of bonuses: two boosts and an auto-click.
    BonusController& AddBonuses(int locations = 1) {
        // The tests rely on the order within a location: 0 and 1 are boosts, 2 is the auto-click.
        // The location number in the keys keeps the bonuses of two locations apart.
        return AddManager<BonusController>("Bonuses", [&](BonusController& c) {
            for (int i = 0; i < locations; ++i) {
                std::string n = std::to_string(i);
                GameObject& house = Node("House" + n, nullptr);
                BonusController::LocationBonuses location;
                location.mainGO = &house;
                location.bonuses.push_back(MakeBonus(Type::Boost, "boostA" + n, house));
                location.bonuses.push_back(MakeBonus(Type::Boost, "boostB" + n, house));
                location.bonuses.push_back(MakeBonus(Type::AutoClick, "auto" + n, house));
                c.houses.push_back(std::move(location));
            }
        });
    }

    // Asks for the object's own flag, so an inactive parent makes no difference, unlike a check of
    // the whole hierarchy.
    static bool Shown(const Ref<Image>& picture) { return picture->gameObject().ActiveSelf(); }
    static bool Shown(const Ref<Button>& button) { return button->gameObject().ActiveSelf(); }

    static const TimeSpan kInterval;
};

// Time between two free spins: 2 hours and 5 seconds, the "02:00:05" that the label shows when a
// full interval lies ahead.
const TimeSpan RouletteTest::kInterval{0, 2, 0, 5};

TEST_F(RouletteTest, SpinLandsOnTheDrawnSlotAfterTheFullDecelerationAndShowsItsPrize) {
    GeneratedUI& ui = AddRecords();
    AddCoroutineActions();
    RouletteGame& roulette = AddRoulette();
    roulette.ShowPanel();
    const auto& win = ui.rouletteWinPanel;
    // The smallest angle the wheel may turn in one frame, reached when it has slowed to its
    // minimum speed.
    const float minStep = kFrameTime * roulette.minRotationSpeed;

    std::set<int> landed;
    // The slot is random, so spins repeat until each slot has won. If the draw is even, 60 spins
    // miss some slot about once in ten thousand runs.
    for (int spin = 0; spin < 60 && landed.size() < 6; ++spin) {
        roulette.Spin();
        // The slot is already drawn when Spin() returns; the motion only leads up to it.
        int slot = roulette.rolledValue;
        float start = roulette.rotation;
        // The start angle encodes the slot and the whole turns: slot 2 with 10 turns starts at 60
        // * 2 + 3600 = 3720 and ends at 360 - 120 = 240. That is 3480 degrees of travel, equal to
        // 120 * 2 + 360 * 9.
        float turns = (start - 60.0f * static_cast<float>(slot)) / 360.0f;
        ASSERT_TRUE(turns == 10 || turns == 11) << "starts at " << start;
        float target = 360.0f - 60.0f * static_cast<float>(slot);

        float previous = start;
        int frames = 0;
        while (roulette.isSpinning && frames < 2000) {
            RunFrames(1);
            ++frames;
            // The frame that ends the spin is left out, because it sets the final angle and its
            // step may be shorter than the minimum.
            if (roulette.isSpinning) {
                // The factor 0.999 absorbs float rounding in the subtraction of large angles.
                ASSERT_GE(previous - roulette.rotation, minStep * 0.999f) << "turns backwards, never slower";
                EXPECT_NEAR(roulette.spinnerTr->LocalEulerAngles().z, Mathf::Repeat(roulette.rotation, 360),
                            0.05f);
                previous = roulette.rotation;
            }
        }
        // Tells a finished spin from a loop that gave up after 2000 frames.
        ASSERT_FALSE(roulette.isSpinning);
        // Compared exactly: the final angle has to be set to the target, not merely come close to
        // it.
        EXPECT_EQ(roulette.rotation, target);
        // 120·slot + 360·(turns − 1) degrees in all; the wheel keeps the angle of the last moving frame.
        EXPECT_FLOAT_EQ(start - target, 120.0f * static_cast<float>(slot) + 360.0f * (turns - 1));
        EXPECT_NEAR(roulette.spinnerTr->LocalEulerAngles().z, Mathf::Repeat(previous, 360), 0.05f);

        const Prize& prize = kPrizes[static_cast<size_t>(slot)];
        // The dereference needs a kind that has a picture, and kPrizes holds just those four.
        size_t kind = *RouletteFreeSlot::KindIndex(prize.type);
        EXPECT_EQ(Shown(win.rouletteWinRewardMoney), kind == 0);
        EXPECT_EQ(Shown(win.rouletteWinRewardAutoclick), kind == 1);
        EXPECT_EQ(Shown(win.rouletteWinRewardBoost), kind == 2);
        EXPECT_EQ(Shown(win.rouletteWinRewardFreeSpin), kind == 3);
        // A money prize is expected to read "0" here although its effect is 100; the others show
        // their effect cut to a whole number.
        std::string value = prize.type == Type::Money ? "0" : std::to_string(static_cast<int>(prize.effect));
        EXPECT_EQ(win.rouletteRewardValueText->text, value) << "slot " << slot;
        bool inSeconds = prize.type == Type::Boost || prize.type == Type::AutoClick;
        EXPECT_EQ(win.rouletteRewardUnitText->text, inSeconds ? "sec" : "");
        landed.insert(slot);
    }
    EXPECT_EQ(landed.size(), 6u) << "every slot can win";
}

TEST_F(RouletteTest, TakeButtonFollowsTwoSecondsAfterTheSpinOnlyWhileTakeTwiceIsUp) {
    for (bool hideTakeTwice : {false, true}) {
        SCOPED_TRACE(hideTakeTwice ? "take-twice hidden meanwhile" : "take-twice stays up");
        // Each pass starts from an empty scene, so that the buttons and the running delay of the
        // first pass cannot affect the second.
        engine->NewScene();
        GeneratedUI& ui = AddRecords();
        AddCoroutineActions();
        RouletteGame& roulette = AddRoulette();
        roulette.ShowPanel();
        roulette.Spin();
        ASSERT_TRUE(RunFramesUntil([&] { return !roulette.isSpinning; }, 3000));
        const auto& win = ui.rouletteWinPanel;
        EXPECT_TRUE(Shown(win.rouletteTakeX2RewardButton));
        EXPECT_FALSE(Shown(win.rouletteTakeRewardButton));
        // 1.9 and then 0.2 seconds bracket the two-second delay: the button must be absent just
        // before it and decided just after it.
        RunSeconds(1.9f);
        EXPECT_FALSE(Shown(win.rouletteTakeRewardButton));
        // Hidden in the middle of the delay, so the wheel has to look at the button when the delay
        // ends, not when it starts.
        if (hideTakeTwice)
            win.rouletteTakeX2RewardButton->gameObject().SetActive(false);
        RunSeconds(0.2f);
        EXPECT_EQ(Shown(win.rouletteTakeRewardButton), !hideTakeTwice);
    }
}

TEST_F(RouletteTest, PrizesPayTheSelectedLocationsBonusesAndTheFreeSpins) {
    AddRecords();
    BonusController& bonuses = AddBonuses(2);
    RouletteGame& roulette = AddRoulette([](RouletteGame& r) {
        r.bonuses = {{Type::Boost, 30}, {Type::FreeSpin, 2.9f}, {Type::Money, 500},
                     {Type::Vip, 10},   {Type::AutoClick, 15},  {Type::Boost, 1}};
    });
    RunFrames(1);
    auto& here = bonuses.houses[0].bonuses;
    auto& there = bonuses.houses[1].bonuses;

    // Setting the slot by hand stands in for a spin. Doubling turns 30 seconds into 60, and both
    // boosts of the location receive the full amount rather than a share.
    roulette.rolledValue = 0; // Boost 30, taken twice
    roulette.AddReward(true);
    for (int i : {0, 1}) {
        EXPECT_TRUE(here[i].isActive);
        EXPECT_FLOAT_EQ(here[i].activeTime, 60);
        EXPECT_TRUE(IsOpen(*here[i].timeAnimator));
    }
    EXPECT_FALSE(here[2].isActive) << "the auto-click bonus is another kind";
    EXPECT_FALSE(there[0].isActive) << "only the selected location is paid";

    roulette.rolledValue = 1; // FreeSpin 2.9: two whole spins, stored
    roulette.AddReward(false);
    EXPECT_EQ(roulette.freeSpin.freeSpins, 2);
    // The default of -1 cannot be mistaken for a stored count, so this proves that the value was
    // written.
    EXPECT_EQ(PrefsStore::GetInt("freeSpinsCount", -1), 2);

    for (int slot : {2, 3}) { // Money and Vip pay nothing
        roulette.rolledValue = slot;
        roulette.AddReward(true);
    }
    EXPECT_EQ(roulette.freeSpin.freeSpins, 2);
    // Still the full 60, as no frame has run since the boost was paid.
    EXPECT_FLOAT_EQ(here[0].activeTime, 60);
    EXPECT_FALSE(here[2].isActive);
}

TEST_F(RouletteTest, TakeTwiceWaitsForTheWatchedAdvertisement) {
    AddRecords();
    BonusController& bonuses = AddBonuses();
    RouletteGame& roulette = AddRoulette();
    RunFrames(1);
    roulette.rolledValue = 2; // Boost 30
    auto& boost = bonuses.houses[0].bonuses[0];

    roulette.TakeRewardX2(); // nothing attached: nothing is paid
    EXPECT_FALSE(boost.isActive);

    std::vector<std::string> placements;
    std::vector<RewardAdHook::Callback> pending;
    // Keeps the callbacks instead of calling them, so that the test decides when an advertisement
    // ends and whether it was watched.
    RewardAdHook::Attach([&](RewardAdHook::Callback done, const std::string& placement) {
        placements.push_back(placement);
        pending.push_back(std::move(done));
    });
    roulette.TakeRewardX2();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(placements[0], "roulette_reward_x2");
    EXPECT_FALSE(boost.isActive) << "pays only once watched";
    // An advertisement that was not watched pays nothing, and the next attempt has to ask again
    // with a callback of its own.
    pending[0](false);
    EXPECT_FALSE(boost.isActive);
    roulette.TakeRewardX2();
    pending[1](true);
    EXPECT_FLOAT_EQ(boost.activeTime, 60);
}

TEST_F(RouletteTest, TakeTwiceThroughTheDemoAdvertisementPaysTwiceOnceClosed) {
    AddRecords();
    BonusController& bonuses = AddBonuses();
    RouletteGame& roulette = AddRoulette();
    RunFrames(1);
    roulette.rolledValue = 2; // Boost 30
    auto& boost = bonuses.houses[0].bonuses[0];
    AdProvider::Attach(std::make_shared<DemoAdProvider>());

    // The panel is there as soon as the call returns; no frame is needed before it can be looked
    // up.
    roulette.TakeRewardX2();
    Ref<AdvertisementPanel> panel = AdvertisementPanel::Current();
    ASSERT_TRUE(panel);
    // 4.9 and then 0.2 seconds bracket the five-second countdown. The reward is paid within the
    // successful press, since no frame runs between it and the check.
    RunSeconds(4.9f);
    EXPECT_FALSE(panel->PressClose()) << "not during the countdown";
    EXPECT_FALSE(boost.isActive);
    RunSeconds(0.2f);
    ASSERT_TRUE(panel->PressClose());
    EXPECT_FLOAT_EQ(boost.activeTime, 60);
}

// Free spins earned after an absence: one per frame at exact steps from the stored moment.
struct Absence {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::optional<TimeSpan> storedAgo; // none: first launch, no stored moment
    // The expected count after each frame in turn; a repeated last number shows that earning has
    // stopped. The last entry is also the count expected in the store.
    std::vector<int> countPerFrame;
    TimeSpan nextFromNow; // the stored moment afterwards, from now
    const char* label;
};

class FreeSpinAbsenceTest : public RouletteTest, public ::testing::WithParamInterface<Absence> {};

// The stored moment is when the next spin falls due. A frame that finds it in the past earns one
// spin and moves it on by 2:00:05, not to a full interval from now. One hour late gives one spin,
// with the next 1:00:05 ahead; five hours late gives three, as 3 * 2:00:05 - 5:00:00 = 1:00:15.
TEST_P(FreeSpinAbsenceTest, EarnsAtMostOneSpinPerFrameAtExactIntervals) {
    const Absence& c = GetParam();
    DateTime now = Clock::UtcNow();
    if (c.storedAgo)
        StoreMoment("FreeSpin", now - *c.storedAgo);
    GeneratedUI& ui = AddRecords();
    AddCoroutineActions();
    AddSyncedTimeManager();
    // Starts unavailable, so the open button checked at the end must have been brought up by the
    // frames.
    RouletteGame& roulette = AddRoulette([](RouletteGame& r) { r.isRouletteAvailable = false; });
    for (int expected : c.countPerFrame) {
        RunFrames(1);
        EXPECT_EQ(roulette.freeSpin.freeSpins, expected);
    }
    EXPECT_TRUE(roulette.freeSpin.isActive);
    EXPECT_EQ(StoredMillis("FreeSpin"), (now + c.nextFromNow).UnixMillis());
    EXPECT_EQ(ui.sideBoostButtonPanel.rouletteNextFreeSpinText->text, c.label);
    // A missing key reads as 0, which also fits a first launch that has earned nothing.
    EXPECT_EQ(PrefsStore::GetInt("freeSpinsCount", 0), c.countPerFrame.back());
    EXPECT_TRUE(ui.sideBoostButtonPanel.rouletteOpenButton->gameObject().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Absences, FreeSpinAbsenceTest,
    ::testing::Values(Absence{"FirstLaunch", std::nullopt, {0, 0}, {0, 2, 0, 5}, "02:00:05"},
                      Absence{"OneHour", TimeSpan(0, 1, 0, 0), {1, 1, 1}, {0, 1, 0, 5}, "01:00:05"},
                      // Three spins fill the count; the moment then lies 1:00:15 ahead and the label rests.
                      Absence{"FiveHours", TimeSpan(0, 5, 0, 0), {1, 2, 3, 3}, {0, 1, 0, 15}, "00:00:00"}),
    [](const auto& suite) { return std::string(suite.param.name); });

TEST_F(RouletteTest, FreeSpinCountSurvivesARestart) {
    StoreMoment("FreeSpin", Clock::UtcNow() - TimeSpan(0, 1, 0, 0));
    AddRecords();
    AddCoroutineActions();
    AddSyncedTimeManager();
    RouletteGame& first = AddRoulette([](RouletteGame& r) { r.isRouletteAvailable = false; });
    RunFrames(3);
    ASSERT_EQ(first.freeSpin.freeSpins, 1);
    // Slot 3 of kPrizes is one free spin, added to the one earned by the absence.
    first.bonuses[3].Apply(); // a prize of one more spin
    EXPECT_EQ(first.freeSpin.freeSpins, 2);

    // Destroys the components of the previous launch, so first must not be used from here on; each
    // launch takes a new reference.
    Relaunch();
    AddRecords();
    // No time manager is added and no frame runs, so the 2 can come only from the store.
    RouletteGame& second = AddRoulette([](RouletteGame& r) { r.freeSpin.freeSpins = 0; });
    EXPECT_EQ(second.freeSpin.freeSpins, 2) << "the stored count, not the scene's";
    second.ConsumeFreeSpin();

    Relaunch();
    RouletteGame& third = AddRoulette();
    EXPECT_EQ(third.freeSpin.freeSpins, 1);

    // Deleted before the relaunch, which also forgets the caches; otherwise a cached count could
    // still be found.
    PrefsStore::DeleteKey("freeSpinsCount");
    Relaunch();
    RouletteGame& fresh = AddRoulette([](RouletteGame& r) { r.freeSpin.freeSpins = 1; });
    EXPECT_EQ(fresh.freeSpin.freeSpins, 1) << "no stored count: the scene's value";
}

// A moment ten hours old would be worth five spins, but the count is already at its limit of 3, so
// none is added and the label rests at zero.
TEST_F(RouletteTest, FullCountPausesTheTimerUntilASpinIsSpent) {
    CacheUtil::Set("freeSpinsCount", int32_t{3});
    StoreMoment("FreeSpin", Clock::UtcNow() - TimeSpan(0, 10, 0, 0));
    GeneratedUI& ui = AddRecords();
    AddCoroutineActions();
    AddSyncedTimeManager();
    RouletteGame& roulette = AddRoulette([](RouletteGame& r) { r.isRouletteAvailable = false; });
    RunFrames(3);
    EXPECT_EQ(roulette.freeSpin.freeSpins, 3);
    EXPECT_EQ(ui.sideBoostButtonPanel.rouletteNextFreeSpinText->text, "00:00:00");

    // Leaving the full count starts a new interval from now; the overdue moment must not hand the
    // spent spin straight back.
    roulette.ConsumeFreeSpin();
    EXPECT_EQ(roulette.freeSpin.freeSpins, 2);
    EXPECT_EQ(StoredMillis("FreeSpin"), (Clock::UtcNow() + kInterval).UnixMillis()) << "restarted from now";
    RunFrames(1);
    EXPECT_EQ(ui.sideBoostButtonPanel.rouletteNextFreeSpinText->text, "02:00:05");

    // Spending below full keeps the running moment; nothing goes below zero.
    roulette.ConsumeFreeSpin();
    roulette.ConsumeFreeSpin();
    // The count goes 2, 1, 0, and this third call finds it empty and leaves it at 0.
    roulette.ConsumeFreeSpin();
    EXPECT_EQ(roulette.freeSpin.freeSpins, 0);
    EXPECT_EQ(PrefsStore::GetInt("freeSpinsCount", -1), 0);
    EXPECT_EQ(StoredMillis("FreeSpin"), (Clock::UtcNow() + kInterval).UnixMillis());
}

TEST_F(RouletteTest, WithoutNetworkTimeTheTimerStaysOffButTheWheelSpins) {
    // With network time these five hours would earn three spins; without it the device clock alone
    // must not earn any.
    StoreMoment("FreeSpin", Clock::UtcNow() - TimeSpan(0, 5, 0, 0));
    GeneratedUI& ui = AddRecords();
    AddCoroutineActions();
    AddOfflineTimeManager();
    RouletteGame& roulette = AddRoulette([](RouletteGame& r) { r.isRouletteAvailable = false; });
    RunFrames(10);
    EXPECT_FALSE(roulette.freeSpin.isActive);
    EXPECT_EQ(roulette.freeSpin.freeSpins, 0);
    EXPECT_TRUE(roulette.isOpened) << "the prizes are filled in anyway";
    EXPECT_EQ(ui.sideBoostButtonPanel.rouletteNextFreeSpinText->text, "");
    roulette.Spin();
    EXPECT_TRUE(RunFramesUntil([&] { return !roulette.isSpinning; }, 3000));
}

TEST_F(RouletteTest, OpeningFillsEverySlotWithItsPrize) {
    AddRecords();
    AddCoroutineActions();
    RouletteGame& roulette = AddRoulette([](RouletteGame& r) { r.isRouletteAvailable = false; });
    // One frame is enough for the wheel to become available and fill its slots.
    RunFrames(1);
    ASSERT_TRUE(roulette.isOpened);
    for (size_t i = 0; i < 6; ++i) {
        RouletteFreeSlot& slot = *roulette.slots[i];
        size_t kind = *RouletteFreeSlot::KindIndex(kPrizes[i].type);
        // Checks all four pictures, so one left on from another kind fails as well as a missing
        // one.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(slot.bonusGOs[k]->ActiveSelf(), k == kind) << "slot " << i << " picture " << k;
        // The same rule as in the prize window, so that a slot and the window it leads to show the
        // same number.
        std::string value =
            kPrizes[i].type == Type::Money ? "0" : std::to_string(static_cast<int>(kPrizes[i].effect));
        EXPECT_EQ(slot.descriptionText[kind]->text, value);
    }
}

} // namespace
} // namespace ec::test
