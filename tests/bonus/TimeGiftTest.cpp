/*
 * Plays the daily row of timed gifts through whole launches: Launch builds the interface, the time
 * source, the prize receivers and the gift panel, and Relaunch followed by Launch imitates a
 * restart. Progress lives in the stored keys for the day's end, the next gift's moment and the
 * current gift id, so it survives that restart. Two clocks are at work: Pass moves the wall clock
 * that the gifts wait on, while RunSeconds runs the frames that refresh labels, show buttons and
 * drive the advertisement. Tests therefore pass the waiting time first and then run a little over
 * a second before reading a label.
 */
#include "BonusTest.h"
#include "Sprite.h"
#include "ads/AdvertisementPanel.h"
#include "ads/DemoAdProvider.h"
#include "bonus/RewardAdHook.h"
#include "bonus/RouletteGame.h"
#include "bonus/TimeGiftPanel.h"
#include "economy/PrefsStore.h"

namespace ec::test {
namespace {

using Type = BonusController::BonusType;
using Gift = TimeGiftPanel::Reward;
using State = TimeGiftPanel::State;

// One gift of the expected day: the inputs given to the panel, followed by the two texts it must
// make of them.
struct GiftData {
    TimeGiftPanel::IconEnum icon;
    RouletteGame::BonusDescription prize;
    int hours, minutes;
    const char* effectText;
    const char* timerText;
};

// The timer text gives the waiting time in whole minutes, so 1 h 30 min reads "90 min". The effect
// text has a unit for the timed bonuses, but a free spin shows a bare count with a trailing space.
// The five waits add up to 255 minutes.
const std::vector<GiftData> kDay = {
    {TimeGiftPanel::IconEnum::Booster, {Type::Boost, 30}, 0, 5, "30 sec", "5 min"},
    {TimeGiftPanel::IconEnum::AutoTap, {Type::AutoClick, 60}, 0, 10, "60 sec", "10 min"},
    {TimeGiftPanel::IconEnum::Booster, {Type::Boost, 30}, 0, 30, "30 sec", "30 min"},
    {TimeGiftPanel::IconEnum::Freespin, {Type::FreeSpin, 1}, 1, 30, "1 ", "90 min"},
    {TimeGiftPanel::IconEnum::Booster, {Type::Boost, 120}, 2, 0, "120 sec", "120 min"},
};

class TimeGiftTest : public BonusTest {
protected:
    // The whole launch: interface records, deferred actions, network time (unless offline), a boost and an
    // auto-click bonus and a roulette to receive the prizes, and the gift controller with its row.
    TimeGiftPanel& Launch(bool online = true) {
        ui = &AddRecords();
        AddCoroutineActions();
        if (online)
            AddSyncedTimeManager();
        else
            AddOfflineTimeManager();
        // The push order matters: the tests reach the boost as houses[0].bonuses[0] and the
        // auto-click as bonuses[1].
        bonuses = &AddManager<BonusController>("Bonuses", [this](BonusController& c) {
            GameObject& house = Node("House", nullptr);
            BonusController::LocationBonuses location;
            location.mainGO = &house;
            location.bonuses.push_back(MakeBonus(Type::Boost, "boost", house));
            location.bonuses.push_back(MakeBonus(Type::AutoClick, "auto", house));
            c.houses.push_back(std::move(location));
        });
        roulette = &AddManager<RouletteGame>("Roulette");
        // The first child of the window is its content; WindowOpen() reads the scale of this same
        // child.
        GameObject& content = ui->timeGiftPanel.current->transform().GetChild(0).gameObject();
        Button& take = AddButton("ClaimButton", &content);
        Button& takeX2 = AddButton("ClaimX2Button", &content);
        // The same two buttons go into the interface records here and into the panel's own fields
        // below, so both sides act on one pair of objects.
        ui->timeGiftPanel.claimButton = &take;
        ui->timeGiftPanel.claimX2Button = &takeX2;
        GameObject& noMore = Node("NoMoreGifts", &content);
        noMore.SetActive(false);
        TimeGiftPanel& panel = AddManager<TimeGiftPanel>("Gifts", [&](TimeGiftPanel& p) {
            // The sprite list is indexed by the IconEnum value, so it needs an entry for each
            // value used in kDay. Distinct names help to tell the sprites apart.
            for (int i = 0; i < 4; ++i) {
                auto sprite = std::make_shared<Sprite>();
                sprite->name = "icon" + std::to_string(i);
                p.icons.push_back(sprite);
            }
            for (size_t i = 0; i < kDay.size(); ++i) {
                GameObject& row = Node("Gift" + std::to_string(i), &content);
                Gift gift;
                gift.activeGO = &Node("Active", &row);
                gift.icon = &AddImage("Icon", &row);
                gift.effectText = &AddText("Effect", &row);
                gift.timer = &AddText("Timer", &row);
                gift.takenGO = &Node("Taken", &row);
                gift.iconEnum = kDay[i].icon;
                gift.bonusDescription = kDay[i].prize;
                gift.availableHour = kDay[i].hours;
                gift.availableMin = kDay[i].minutes;
                p.rewards.push_back(gift);
            }
            p.takeButton = &take;
            p.takeX2Button = &takeX2;
            p.noMoreGiftsGO = &noMore;
        });
        // Runs past one second so that the labels have been refreshed before a test reads them.
        RunSeconds(1.1f);
        return panel;
    }

    // TimeSpan takes days, hours, minutes and seconds in that order. The index must be below
    // kDay.size(), so this cannot be asked for the id 5 that follows the last gift.
    static TimeSpan Waiting(size_t gift) { return TimeSpan(0, kDay[gift].hours, kDay[gift].minutes, 0); }
    std::string SideLabel() const { return ui->sideBoostButtonPanel.giftCounterMainUIText->text; }
    // The window counts as open when its content is at full scale; the active flag is not
    // consulted.
    bool WindowOpen() const {
        return ui->timeGiftPanel.current->transform().GetChild(0).LocalScale() == Vec3::one;
    }
    static bool Shown(const Ref<Button>& b) { return b->gameObject().ActiveSelf(); }

    // The row as the window shows it.
    static void ExpectRow(const Gift& gift, State state) {
        EXPECT_EQ(gift.state, state);
        EXPECT_EQ(gift.takenGO->ActiveSelf(), state == State::Taken);
        EXPECT_EQ(gift.timer->gameObject().ActiveSelf(), state != State::Taken);
        EXPECT_EQ(gift.activeGO->ActiveSelf(), state == State::OpenedCausePrevOpened);
    }

    // Waits for the current gift, opens the window and takes it with the take button; beforePress runs
    // just before the click.
    void TakeNext(TimeGiftPanel& panel, const std::function<void()>& beforePress = {}) {
        size_t id = static_cast<size_t>(TimeGiftPanel::currentGiftId());
        Pass(Waiting(id));
        RunSeconds(1.1f);
        ASSERT_EQ(SideLabel(), "READY");
        ASSERT_TRUE(panel.takeButton->interactable);
        ui->sideBoostButtonPanel.giftOpenButton->Press();
        // The double button is up by 1.1 s after opening while the plain one is still hidden; 2.1
        // s more, 3.2 s in total, brings the plain one as well.
        RunSeconds(1.1f);
        EXPECT_TRUE(Shown(panel.takeX2Button));
        EXPECT_FALSE(Shown(panel.takeButton)) << "the take button follows two seconds later";
        RunSeconds(2.1f);
        ASSERT_TRUE(Shown(panel.takeButton));
        if (beforePress)
            beforePress();
        panel.takeButton->Press();
    }

    // Launch fills these three, and a later Launch in the same test replaces them, so read them
    // again after a restart.
    GeneratedUI* ui = nullptr;
    BonusController* bonuses = nullptr;
    RouletteGame* roulette = nullptr;
};

TEST_F(TimeGiftTest, FirstLaunchStartsTheDayAtTheNextLocalMidnightWithGiftZeroCountingDown) {
    // Read before Launch because the first gift's moment is counted from the launch: now plus five
    // minutes.
    DateTime now = Clock::UtcNow();
    TimeGiftPanel& panel = Launch();
    // The test day starts at 15:00 in a +02:00 zone, so the day ends nine hours later, at 22:00
    // UTC.
    EXPECT_EQ(StoredMillis("hours24key"), DateTime::FromCivil(2026, 12, 18, 0, 0, 0, 0, kZone).UnixMillis());
    EXPECT_EQ(StoredMillis("nextTimeGiftKey"), (now + Waiting(0)).UnixMillis());
    EXPECT_EQ(PrefsStore::GetInt("currentGiftId", -1), 0);
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 0);

    for (size_t i = 0; i < kDay.size(); ++i) {
        SCOPED_TRACE("gift " + std::to_string(i));
        const Gift& gift = panel.rewards[i];
        EXPECT_EQ(gift.giftId, static_cast<int>(i));
        ExpectRow(gift, i == 0 ? State::OpenedCausePrevOpened : State::ClosedCausePrevNotOpened);
        EXPECT_EQ(gift.timer->text, kDay[i].timerText) << "the waiting time, not the time left";
        EXPECT_EQ(gift.effectText->text, kDay[i].effectText);
        EXPECT_EQ(gift.icon->sprite, panel.icons[static_cast<size_t>(kDay[i].icon)]);
    }
    EXPECT_TRUE(ui->sideBoostButtonPanel.giftOpenButtonPanel->ActiveSelf());
    EXPECT_FALSE(WindowOpen());
    // Still the full five minutes although Launch has run over a second of frames: the countdown
    // follows the wall clock, which frames do not move.
    EXPECT_EQ(SideLabel(), "00:05:00");
    EXPECT_FALSE(panel.takeButton->interactable);
    EXPECT_FALSE(Shown(panel.takeButton));
    EXPECT_FALSE(Shown(panel.takeX2Button));

    // 5:00 less 1:30 leaves 3:30. The window's own timer is refreshed too, even while the window
    // is closed.
    Pass(TimeSpan(0, 0, 1, 30));
    RunSeconds(1.1f);
    EXPECT_EQ(SideLabel(), "00:03:30");
    EXPECT_EQ(ui->timeGiftPanel.timerText->text, "00:03:30");

    // The window opens from the side button and closes with its close button.
    ui->sideBoostButtonPanel.giftOpenButton->Press();
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(panel.isPanelOpened);
    ui->timeGiftPanel.closeButton->Press();
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(panel.isPanelOpened);
}

TEST_F(TimeGiftTest, GiftsUnlockOneAfterAnotherAndTheFifthShowsDone) {
    TimeGiftPanel& panel = Launch();
    // References into the bonuses vector, valid as long as no bonus is added or removed.
    auto& boost = bonuses->houses[0].bonuses[0];
    auto& autoClick = bonuses->houses[0].bonuses[1];
    for (size_t i = 0; i < kDay.size(); ++i) {
        SCOPED_TRACE("gift " + std::to_string(i));
        // Spins are compared as a difference, so the check does not depend on how many the
        // roulette started with.
        int spinsBefore = roulette->freeSpin.freeSpins;
        // The bonuses run on play time: start them from zero at the click.
        TakeNext(panel, [&] {
            for (auto* bonus : {&boost, &autoClick}) {
                bonus->isActive = false;
                bonus->activeTime = 0;
            }
        });
        // A failed ASSERT inside TakeNext returns only from the helper; without this the checks
        // below would run on a gift that was not taken.
        if (HasFatalFailure())
            return;
        // No wall-clock time passes between the click and this reading, so the next gift's stored
        // moment can be compared to the millisecond.
        DateTime takenAt = Clock::UtcNow();
        ExpectRow(panel.rewards[i], State::Taken);
        EXPECT_EQ(PrefsStore::GetInt("currentGiftId", -1), static_cast<int>(i + 1));
        EXPECT_FALSE(panel.takeButton->interactable);
        // With its listener gone, a further click cannot take the same gift twice.
        EXPECT_EQ(panel.takeButton->onClick.ListenerCount(), 0u);
        EXPECT_FALSE(Shown(panel.takeButton));
        const auto& prize = kDay[i].prize;
        // No frame runs after the click, so the full prize is still there: for the last gift the
        // boost holds 120 and the auto-click 0.
        EXPECT_FLOAT_EQ(boost.activeTime, prize.type == Type::Boost ? prize.effect : 0);
        EXPECT_FLOAT_EQ(autoClick.activeTime, prize.type == Type::AutoClick ? prize.effect : 0);
        EXPECT_EQ(roulette->freeSpin.freeSpins - spinsBefore, prize.type == Type::FreeSpin ? 1 : 0);
        if (i + 1 < kDay.size()) {
            ExpectRow(panel.rewards[i + 1], State::OpenedCausePrevOpened);
            EXPECT_EQ(StoredMillis("nextTimeGiftKey"), (takenAt + Waiting(i + 1)).UnixMillis());
            EXPECT_FALSE(panel.noMoreGiftsGO->ActiveSelf());
            RunSeconds(1.1f);
            EXPECT_NE(SideLabel(), "READY") << "the next gift counts down from the take";
        }
    }
    // The id now equals the number of gifts, which marks the day as finished.
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 5);
    EXPECT_TRUE(panel.noMoreGiftsGO->ActiveSelf());
    RunSeconds(1.1f);
    EXPECT_EQ(SideLabel(), "DONE");
    // 15:00 plus 4:15 of waiting plus these three hours is 22:15, still the same local day.
    Pass(TimeSpan(0, 3, 0, 0));
    RunSeconds(1.1f);
    EXPECT_EQ(SideLabel(), "DONE") << "until a launch after midnight";
}

TEST_F(TimeGiftTest, TheDayKeepsItsProgressUntilALaunchAfterMidnight) {
    TimeGiftPanel& first = Launch();
    TakeNext(first);
    TakeNext(first);
    ASSERT_EQ(TimeGiftPanel::currentGiftId(), 2);
    // Gift 1 was taken at 15:15, so gift 2 is due at 15:45. The relaunch an hour later, at 16:15,
    // must keep that moment and find the gift ready.
    int64_t gift2Moment = StoredMillis("nextTimeGiftKey");

    Relaunch();
    Pass(TimeSpan(0, 1, 0, 0));
    TimeGiftPanel& sameDay = Launch();
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 2);
    ExpectRow(sameDay.rewards[0], State::Taken);
    ExpectRow(sameDay.rewards[1], State::Taken);
    ExpectRow(sameDay.rewards[2], State::OpenedCausePrevOpened);
    ExpectRow(sameDay.rewards[3], State::ClosedCausePrevNotOpened);
    EXPECT_EQ(StoredMillis("nextTimeGiftKey"), gift2Moment) << "the waiting goes on across the restart";
    EXPECT_EQ(SideLabel(), "READY") << "the hour's absence covered gift 2's waiting time";

    // 15:00 + 0:15 waited + 1:00 away: local midnight (+02:00) is 7:45 later.
    Relaunch();
    // The extra second carries the clock just past midnight, so this launch begins a new day even
    // though three gifts were left over.
    Pass(TimeSpan(0, 7, 45, 1));
    DateTime now = Clock::UtcNow();
    TimeGiftPanel& nextDay = Launch();
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 0);
    EXPECT_EQ(PrefsStore::GetInt("currentGiftId", -1), 0);
    ExpectRow(nextDay.rewards[0], State::OpenedCausePrevOpened);
    for (size_t i = 1; i < kDay.size(); ++i)
        ExpectRow(nextDay.rewards[i], State::ClosedCausePrevNotOpened);
    EXPECT_EQ(StoredMillis("hours24key"), DateTime::FromCivil(2026, 12, 19, 0, 0, 0, 0, kZone).UnixMillis());
    EXPECT_EQ(StoredMillis("nextTimeGiftKey"), (now + Waiting(0)).UnixMillis());
}

TEST_F(TimeGiftTest, TakeTwiceNeedsTheWatchedAdvertisementForItsGift) {
    std::vector<std::string> placements;
    // The callbacks are kept instead of answered at once, which lets the test decide when and how
    // an advertisement ends.
    std::vector<RewardAdHook::Callback> answers;
    TimeGiftPanel& panel = Launch();
    RewardAdHook::Attach([&](RewardAdHook::Callback done, const std::string& placement) {
        placements.push_back(placement);
        answers.push_back(std::move(done));
    });
    Pass(Waiting(0));
    RunSeconds(1.1f);
    ASSERT_EQ(SideLabel(), "READY");
    auto& boost = bonuses->houses[0].bonuses[0];
    ui->sideBoostButtonPanel.giftOpenButton->Press();
    RunSeconds(1.1f);
    ASSERT_TRUE(Shown(panel.takeX2Button)) << "the take-twice button is up while the window is open";

    panel.takeX2Button->Press();
    // The placement name counts gifts from one, so gift id 0 asks for the name ending in 1 and id
    // 4 for the one ending in 5.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(placements[0], "time_reward_ads_take_x2_1");
    // A refusal must leave the button usable, because the next press asks for a second
    // advertisement with its own callback.
    answers[0](false);
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 0) << "a refused advertisement leaves the gift";
    EXPECT_FALSE(boost.isActive);

    panel.takeX2Button->Press();
    answers[1](true);
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 1);
    ExpectRow(panel.rewards[0], State::Taken);
    EXPECT_FLOAT_EQ(boost.activeTime, 60) << "the gift's 30 seconds, twice";
    EXPECT_FALSE(panel.takeX2Button->interactable);
    EXPECT_EQ(panel.takeX2Button->onClick.ListenerCount(), 0u);
    EXPECT_EQ(TimeGiftPanel::TakeX2Placement(4), "time_reward_ads_take_x2_5");
}

TEST_F(TimeGiftTest, TakeTwiceThroughTheDemoAdvertisementPaysTheGiftTwiceOnceClosed) {
    TimeGiftPanel& panel = Launch();
    AdProvider::Attach(std::make_shared<DemoAdProvider>());
    Pass(Waiting(0));
    RunSeconds(1.1f);
    ui->sideBoostButtonPanel.giftOpenButton->Press();
    RunSeconds(1.1f);
    ASSERT_TRUE(Shown(panel.takeX2Button));
    panel.takeX2Button->Press();
    Ref<AdvertisementPanel> advertisement = AdvertisementPanel::Current();
    ASSERT_TRUE(advertisement);
    // Closing is refused at 4.9 s and accepted at 5.1 s. The gift id is still 0 during the
    // countdown and moves on with the accepted close.
    RunSeconds(4.9f);
    EXPECT_FALSE(advertisement->PressClose()) << "not during the countdown";
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 0);
    RunSeconds(0.2f);
    ASSERT_TRUE(advertisement->PressClose());
    EXPECT_EQ(TimeGiftPanel::currentGiftId(), 1);
    EXPECT_FLOAT_EQ(bonuses->houses[0].bonuses[0].activeTime, 60) << "the gift's 30 seconds, twice";
}

TEST_F(TimeGiftTest, WithoutNetworkTimeTheGiftsStayHidden) {
    TimeGiftPanel& panel = Launch(false);
    RunSeconds(2);
    EXPECT_FALSE(ui->sideBoostButtonPanel.giftOpenButtonPanel->ActiveSelf());
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(panel.IsEnabled());
    EXPECT_FALSE(panel.isGameAvailbalbe);
    // Nothing is stored without network time, so the offline launch has not started a day.
    EXPECT_FALSE(PrefsStore::HasKey("hours24key"));
}

} // namespace
} // namespace ec::test
