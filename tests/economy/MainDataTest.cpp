// MainData: loading at launch, money announced once per frame, rewards and the tripled reward paid later,
// level advance, the progress reset with and without clearStoreOnStart, and the offline pass.

#include "economy/MainData.h"

#include "EconomyTest.h"
#include "ads/ShowAds.h"
#include "economy/CacheUtil.h"
#include "economy/PrefsStore.h"

#include <gtest/gtest.h>
#include <limits>
#include <variant>
#include <vector>

namespace ec::test {
namespace {

class MainDataTest : public EconomyTest {
protected:
    // setUp runs before MainData loads its values, which lets a test set fields such as
    // startWithMoney or clearStoreOnStart in time to affect the launch.
    MainData& AddMainData(const std::function<void(MainData&)>& setUp = {}) {
        return AddManager<MainData>("MainData", setUp);
    }
    // Counts the raises of the money event of `data`.
    int* CountMoneyEvents(MainData& data) {
        // The handler counts into a fixture member, so the returned pointer outlives the calling
        // test's locals. Subscribing after AddMainData still catches the first announcement,
        // because that one waits for a frame.
        data.OnMoneyChangeEvent().Add([this] { ++moneyEvents; });
        return &moneyEvents;
    }
    int moneyEvents = 0;
};

TEST_F(MainDataTest, FirstLaunchStartsFromTheDefaultsWithoutWritingThem) {
    for (bool startWithMoney : {false, true}) {
        // The file is the same in both passes. The second still counts as a first launch because
        // the first pass wrote nothing, which the key checks below confirm.
        Relaunch();
        MainData& data = AddMainData([&](MainData& d) { d.startWithMoney = startWithMoney; });
        EXPECT_EQ(data.money, startWithMoney ? 8000 : 200);
        EXPECT_EQ(data.currentLevel, 0);
        EXPECT_EQ(data.netUpgradeLevel, 0);
        EXPECT_EQ(data.speedUpgradeLevel, 0);
        EXPECT_EQ(data.earningUpgradeLevel, 0);
        for (const char* key : {"money", "currentLevel", "netUpgradeLevel", "speedUpgradeLevel",
                                "earningUpgradeLevel", "isVibration"})
            EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    }
}

TEST_F(MainDataTest, TheFirstFrameAnnouncesTheLoadedMoneyOnce) {
    MainData& data = AddMainData();
    int* events = CountMoneyEvents(data);
    // Three frames, so that an event raised on every frame would show up as 3.
    RunFrames(3);
    EXPECT_EQ(*events, 1);
}

TEST_F(MainDataTest, SeveralChangesInOneFrameAreAnnouncedOnceAtTheNextUpdate) {
    MainData& data = AddMainData();
    int* events = CountMoneyEvents(data);
    RunFrames(1);
    // Two changes take the money from 200 to 250 and then to 230. The counter stays at 1 until the
    // next frame raises the event once for both.
    data.AddMoney(50);
    data.AddMoney(-20);
    EXPECT_EQ(*events, 1);
    RunFrames(1);
    EXPECT_EQ(*events, 2);
    EXPECT_EQ(data.money, 230);
    RunFrames(2);
    EXPECT_EQ(*events, 2);
}

TEST_F(MainDataTest, MoneyLevelAndUpgradesAreReadBackAtTheNextLaunch) {
    MainData& data = AddMainData();
    data.AddMoney(1234.5);
    data.IncreaceLevel();
    data.IncreaceLevel();
    // The upgrade level is written through the cache under its key, bypassing data. After Relaunch
    // replaces the scene, data must not be used, hence the second reference.
    CacheUtil::Set(MainData::speedUpgradeLevelKey, int32_t{3});
    Relaunch();
    MainData& again = AddMainData();
    EXPECT_EQ(again.money, 1434.5);
    EXPECT_EQ(again.currentLevel, 2);
    EXPECT_EQ(again.speedUpgradeLevel, 3);
}

// Each refusal logs one error and happens before anything is stored, so the money key is still
// missing afterwards.
TEST_F(MainDataTest, NonFiniteAmountsAreRefused) {
    ExpectError("MainData.AddMoney: refused the amount NaN; money stays 200");
    ExpectError("MainData.AddMoney: refused the amount Infinity; money stays 200");
    MainData& data = AddMainData();
    data.AddMoney(std::numeric_limits<double>::quiet_NaN());
    data.AddMoney(std::numeric_limits<double>::infinity());
    EXPECT_EQ(data.money, 200);
    EXPECT_FALSE(PrefsStore::HasKey("money"));
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].level, LogLevel::Error);
}

TEST_F(MainDataTest, RewardsGrowWithTheLevel) {
    MainData& data = AddMainData();
    struct Case {
        int32_t level;
        double reward;
    };
    // The three points lie on 600 + 60 × level: level 1 gives 660 and level 10 gives 1200.
    for (Case c : {Case{0, 600}, Case{1, 660}, Case{10, 1200}}) {
        data.currentLevel = c.level;
        EXPECT_EQ(data.GetLevelRewardValue(), c.reward) << c.level;
        EXPECT_EQ(data.GetMiniGameRewardValue(), c.reward) << c.level;
        EXPECT_EQ(data.GetRewardText(MainData::RewardType::Level), c.reward);
    }
    // 9 is not a named reward type and yields 0.
    EXPECT_EQ(data.GetRewardText(static_cast<MainData::RewardType>(9)), 0);
    data.earningUpgradeLevel = 2;
    // At earning level 2 one earning is worth 90, so AddEarnings takes the money from 200 to 290.
    EXPECT_EQ(data.GetEarningsValue(), 90);
    EXPECT_EQ(data.earningEffect(), 90);
    data.AddEarnings();
    EXPECT_EQ(data.money, 290);
}

// The effects are worked out from the fields when called, so no frame has to run after setting
// them.
TEST_F(MainDataTest, EffectsFollowTheUpgradeLevels) {
    MainData& data = AddMainData();
    data.netUpgradeLevel = 3;
    data.speedUpgradeLevel = 4;
    EXPECT_FLOAT_EQ(data.netEffect(), 2.0f);
    EXPECT_FLOAT_EQ(data.moveEffect(), 2.0f);
    data.gameState = MainData::GameState::PlayingGame;
    EXPECT_TRUE(data.IsPlaying());
    data.gameState = MainData::GameState::LevelComplete;
    EXPECT_FALSE(data.IsPlaying());
}

TEST_F(MainDataTest, TheSingleRewardIsPaidAtOnce) {
    MainData& data = AddMainData();
    int rewarded = 0;
    data.OnLevelRewardRecievedEvent().Add([&] { ++rewarded; });
    data.TryAddLevelReward(false);
    EXPECT_EQ(data.money, 800);
    // The default passed here is 0, so 800, which is 200 + 600, can only come from the stored
    // value.
    EXPECT_EQ(CacheUtil::Get("money", 0.0), 800);
    EXPECT_EQ(rewarded, 1);
}

// The amount is worked out when the answer arrives, not when the advertisement is requested. Asked
// for at level 0 but answered at level 1, it pays 3 × 660 = 1980, where level 0 would have paid 3
// × 600 = 1800.
TEST_F(MainDataTest, TheTripledRewardIsPaidWhenTheAdvertisementAnswersAtTheNewLevel) {
    ShowAds& ads = AddManager<ShowAds>("Ads");
    MainData& data = AddMainData();
    int rewarded = 0;
    data.OnLevelRewardRecievedEvent().Add([&] { ++rewarded; });
    data.TryAddLevelReward(true);
    data.IncreaceLevel();
    EXPECT_EQ(data.money, 200);
    EXPECT_EQ(rewarded, 0);
    ASSERT_EQ(ads.successCallback.size(), 1u);
    ads.CompleteRewardAd(true);
    EXPECT_EQ(data.money, 200 + 3 * 660);
    EXPECT_EQ(rewarded, 1);
    // The answer is spent: a second one pays nothing.
    ads.CompleteRewardAd(true);
    EXPECT_EQ(data.money, 200 + 3 * 660);
}

TEST_F(MainDataTest, AnUnwatchedAdvertisementPaysNothing) {
    ShowAds& ads = AddManager<ShowAds>("Ads");
    MainData& data = AddMainData();
    data.TryAddLevelReward(true);
    data.TryAddMinigameReward(true);
    // A negative answer also uses up the waiting callbacks, so neither the level reward nor the
    // mini-game reward can be claimed later.
    ads.CompleteRewardAd(false);
    EXPECT_EQ(data.money, 200);
    EXPECT_TRUE(ads.successCallback.empty());
}

TEST_F(MainDataTest, TheMiniGameRewardDoesNotNotifyTheGameManager) {
    ShowAds& ads = AddManager<ShowAds>("Ads");
    MainData& data = AddMainData();
    int rewarded = 0;
    data.OnLevelRewardRecievedEvent().Add([&] { ++rewarded; });
    data.TryAddMinigameReward(false);
    EXPECT_EQ(data.money, 800);
    data.TryAddMinigameReward(true);
    ads.CompleteRewardAd(true);
    // The single reward brought 200 to 800; the tripled one adds 3 × 600. The level reward event
    // stays silent for both.
    EXPECT_EQ(data.money, 800 + 1800);
    EXPECT_EQ(rewarded, 0);
}

TEST_F(MainDataTest, WithoutTheAdvertisingFacadeTheTripledRewardIsNotOffered) {
    ExpectError(
        "MainData.TryAddLevelReward: no ShowAds in the scene, so the tripled reward cannot be offered");
    MainData& data = AddMainData();
    // Without ShowAds the call logs an error and pays nothing; it does not fall back to the single
    // reward.
    data.TryAddLevelReward(true);
    EXPECT_EQ(data.money, 200);
    EXPECT_TRUE(Lines().back().text.find("ShowAds") != std::string::npos) << Lines().back().text;
}

TEST_F(MainDataTest, LevelAdvanceIsStoredAndAnnounced) {
    MainData& data = AddMainData();
    std::vector<int32_t> announced;
    data.OnLevelChangedEvent().Add([&](int32_t level) { announced.push_back(level); });
    data.IncreaceLevel();
    // The default of -1 separates a missing key from a stored level.
    EXPECT_EQ(PrefsStore::GetInt("currentLevel", -1), 1);
    EXPECT_EQ(announced, std::vector<int32_t>{1});
    // Levels count from 0 inside the game, while the reported "Level Number" counts from 1, so 4
    // becomes 5.
    data.currentLevel = 4;
    EXPECT_EQ(std::get<int64_t>(MainData::GetStandartParameters().at("Level Number")), 5);
}

TEST_F(MainDataTest, ClearGamePPDeletesTheProgressKeysOnly) {
    for (const char* key : {"CloseTime", "currentLevel", "level", "freeSpinsCount", "currentGiftId",
                            "netUpgradeLevel", "isVibration"})
        PrefsStore::SetInt(key, 1);
    for (const char* key : {"money", "lastExitTime", "FreeSpin", "hours24key", "nextTimeGiftKey"})
        PrefsStore::SetString(key, "1");
    int extraSteps = 0;
    // The event is static and outlives this test, while the handler refers to a local counter. It
    // therefore has to be removed by its token before the test returns.
    auto token = MainData::OnClearGamePPEvent().Add([&] { ++extraSteps; });
    MainData::ClearGamePP();
    MainData::OnClearGamePPEvent().Remove(token);
    EXPECT_TRUE(Logged("Game PP Cleared"));
    EXPECT_EQ(extraSteps, 1);
    for (const char* key :
         {"CloseTime", "currentLevel", "money", "lastExitTime", "level", "freeSpinsCount", "currentGiftId"})
        EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    for (const char* key : {"netUpgradeLevel", "isVibration", "FreeSpin", "hours24key", "nextTimeGiftKey"})
        EXPECT_TRUE(PrefsStore::HasKey(key)) << key;
}

TEST_F(MainDataTest, ClearGamePPInARunningGameKeepsTheCachedAmountUntilTheNextLaunch) {
    MainData& data = AddMainData();
    data.AddMoney(300);
    MainData::ClearGamePP();
    // ClearGamePP deletes the stored key but leaves the cache alone, so 200 + 300 = 500 is still
    // read. Relaunch forgets the cache, and the read then falls back to the default passed in.
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 500);
    Relaunch();
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200);
}

TEST_F(MainDataTest, ClearStoreOnStartResetsProgressAtEveryLaunchButKeepsUpgradesAndSettings) {
    ExpectError("MainData: clearStoreOnStart is on, so the stored progress was cleared at launch");
    CacheUtil::Set("money", 5000.0);
    CacheUtil::Set("currentLevel", int32_t{7});
    CacheUtil::Set("netUpgradeLevel", int32_t{2});
    CacheUtil::Set("isVibration", false);
    // Two launches, because each pass ends by earning money and a level: the second has fresh
    // progress to clear, which shows that the reset is repeated.
    for (int launch = 0; launch < 2; ++launch) {
        Relaunch();
        MainData& data = AddMainData([](MainData& d) { d.clearStoreOnStart = true; });
        EXPECT_EQ(data.money, 200);
        EXPECT_EQ(data.currentLevel, 0);
        EXPECT_EQ(data.netUpgradeLevel, 2);
        EXPECT_FALSE(CacheUtil::Get("isVibration", true));
        EXPECT_EQ(Lines().front().level, LogLevel::Error);
        EXPECT_TRUE(Logged("Game PP Cleared"));
        data.AddMoney(100);
        data.IncreaceLevel();
        // Emptied so that the checks on the first line and on "Game PP Cleared" in the next pass
        // cannot match lines from this one.
        log->Clear();
    }
}

TEST_F(MainDataTest, WithoutClearStoreOnStartTheStoredProgressStays) {
    CacheUtil::Set("money", 5000.0);
    CacheUtil::Set("currentLevel", int32_t{7});
    Relaunch();
    MainData& data = AddMainData();
    EXPECT_EQ(data.money, 5000);
    EXPECT_EQ(data.currentLevel, 7);
    EXPECT_FALSE(Logged("Game PP Cleared"));
}

TEST_F(MainDataTest, OfflineRewardIsCappedAtFiveHoursAndClearsTheCloseTime) {
    MainData& data = AddMainData([](MainData& d) { d.offlineIncomeMul = 1.5f; });
    PrefsStore::SetInt("CloseTime", 1797000000);
    data.ips = 2;
    data.timeToReward = 20000;
    // 20000 s is cut to 18000 s, which is 5 × 3600, giving 2 × 18000 × 1.5 = 54000. The call has
    // side effects: it writes the capped time back to timeToReward and stores 0 as CloseTime.
    EXPECT_EQ(data.GetOfflineRewardValue(), 2 * 18000 * 1.5);
    EXPECT_EQ(data.timeToReward, 18000);
    EXPECT_EQ(PrefsStore::GetInt("CloseTime", -1), 0);
    // The second argument multiplies the reward, so 108000 is added.
    data.AddReward(MainData::RewardType::Offline, 2);
    EXPECT_EQ(data.money, 200 + 2 * 54000);
}

TEST_F(MainDataTest, OfflinePassNeverOffersWithoutIdleIncome) {
    MainData& data = AddMainData();
    int offered = 0;
    data.OnOpenOfflineBonusPanelEvent().Add([&] { ++offered; });
    data.OpenOfflinePanel();
    // A missing close time is stored as 0 at once.
    EXPECT_EQ(PrefsStore::GetInt("CloseTime", -1), 0);
    // 100000 s is well over the five-hour cap, so too short an absence cannot be why no offer
    // appears. The value in seconds, near 1.8 billion, still fits in int32_t.
    PrefsStore::SetInt("CloseTime", static_cast<int32_t>(Clock::UnixMillis() / 1000 - 100000));
    data.OpenOfflinePanel();
    RunSeconds(1);
    // The fixture freezes the wall clock, so running a second of frames does not move UnixMillis
    // and the exact comparisons hold.
    EXPECT_EQ(data.pastCloseTime, Clock::UnixMillis() / 1000 - 100000);
    EXPECT_EQ(data.nowTime, Clock::UnixMillis() / 1000);
    EXPECT_EQ(offered, 0);
}

} // namespace
} // namespace ec::test
