// The advertising wrappers: the interstitial pacing clock's request timing and the rewarded facade.

#include "EconomyTest.h"
#include "ads/AdsTimer.h"
#include "ads/AdvertisementPanel.h"
#include "ads/AnalyticManager.h"
#include "ads/DemoAdProvider.h"
#include "ads/ShowAds.h"
#include "economy/MainData.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

// The timer logs the "False" text when it raises a request and the "True" text when the request is
// answered, so tests count the first to count requests.
constexpr const char* kRequestFalse = "isRequestedInterstitialAd = False !!!!!!!!!!!!!!";
constexpr const char* kRequestTrue = "isRequestedInterstitialAd = True !!!!!!!!!!!!!!";

// The three delays, 30, 20 and 10 s, differ so that a measured wait shows which of them was
// applied.
class AdsTimerTest : public EconomyTest {
protected:
    AdsTimerTest() {
        AddManager<MainData>("MainData", [](MainData& d) {
            d.interStartDelay = 30;
            d.interIntervalDelay = 20;
            d.afterRewardDelay = 10;
        });
        timer = &AddManager<AdsTimer>("AdsTimer");
    }
    // Game seconds from now until the next request (frames of 1/60 s), or -1 within `limit` seconds.
    double SecondsUntilRequest(double limit = 120) {
        // Measured in game time, so the result does not depend on how fast the machine runs the
        // frames.
        double start = engine->GetTime().time;
        while (engine->GetTime().time - start < limit) {
            RunFrames(1);
            // Checked after a frame has run, so a request already open on entry is reported after
            // one frame; a test has to answer it before measuring the next wait.
            if (timer->isRequestedInterstitialAd)
                return engine->GetTime().time - start;
        }
        return -1;
    }
    // The frame time is summed in float, so "the first frame after" may be one frame either side.
    static void ExpectRequestAt(double seconds, double delay) { EXPECT_NEAR(seconds, delay, 1.5 / 60); }
    AdsTimer* timer = nullptr;
};

TEST_F(AdsTimerTest, TheFirstRequestComesAfterTheStartDelayAndWaitsForAnAnswer) {
    double after = SecondsUntilRequest();
    ExpectRequestAt(after, 30.0);
    EXPECT_EQ(CountLogged(kRequestFalse), 1u);
    EXPECT_TRUE(timer->isFirstAdRequsted);
    EXPECT_EQ(timer->timer, 0);
    // 100 more seconds outlast all three delays. The counts stay the same, so an unanswered
    // request is neither repeated nor answered by time alone.
    RunSeconds(100);
    EXPECT_EQ(CountLogged(kRequestFalse), 1u);
    EXPECT_EQ(CountLogged(kRequestTrue), 0u);
}

// With 30 and 20 the next request comes after 20 s. Once the start delay is lowered to 15, that
// becomes the shorter one and wins.
TEST_F(AdsTimerTest, AfterAnInterstitialTheShorterOfStartAndIntervalDelayWins) {
    SecondsUntilRequest();
    timer->InterstitialAdShowed();
    EXPECT_TRUE(Logged(kRequestTrue));
    double interval = SecondsUntilRequest();
    ExpectRequestAt(interval, 20.0);

    MainData::Instance()->interStartDelay = 15;
    timer->InterstitialAdShowed();
    double shorter = SecondsUntilRequest();
    ExpectRequestAt(shorter, 15.0);
}

TEST_F(AdsTimerTest, AfterARewardedAdvertisementOnlyTheStartDelayRequests) {
    SecondsUntilRequest();
    timer->RewardAdShowed();
    // Clearing this flag puts the clock back to waiting for its first request, which is why the
    // next one takes 30 s and not the 20 s interval.
    EXPECT_FALSE(timer->isFirstAdRequsted);
    EXPECT_TRUE(timer->isAfterReward);
    double after = SecondsUntilRequest();
    ExpectRequestAt(after, 30.0);
    // The interstitial that follows opens the after-reward pause.
    timer->InterstitialAdShowed();
    // The pause is used once: the request after 10 s also clears isAfterReward.
    double pause = SecondsUntilRequest();
    ExpectRequestAt(pause, 10.0);
    EXPECT_FALSE(timer->isAfterReward);
}

TEST_F(AdsTimerTest, TheDemoServiceShowsTheRequestedInterstitialAndAnswersTheClockOnClosing) {
    AdProvider::Attach(std::make_shared<DemoAdProvider>());
    ExpectRequestAt(SecondsUntilRequest(), 30.0);
    Ref<AdvertisementPanel> panel = AdvertisementPanel::Current();
    ASSERT_TRUE(panel);
    // The two waits stand on either side of the 5 s countdown: at 4.9 s closing is refused, at 5.1
    // s it succeeds.
    RunSeconds(4.9f);
    EXPECT_FALSE(panel->PressClose()) << "not during the countdown";
    RunSeconds(0.2f);
    ASSERT_TRUE(panel->PressClose());
    EXPECT_FALSE(timer->isRequestedInterstitialAd);
    EXPECT_TRUE(Logged(kRequestTrue));
    // Closing answered the clock, so this wait of 20 s is counted from the close and not from the
    // earlier request.
    ExpectRequestAt(SecondsUntilRequest(), 20.0);
    EXPECT_TRUE(AdvertisementPanel::Current());
}

class AdsPanelTest : public EconomyTest {};

TEST_F(AdsPanelTest, TheCurrentPanelIsTheFirstLiveOneOnAnActiveObject) {
    AdvertisementPanel& first = AdvertisementPanel::Open("interstitial", [] {});
    EXPECT_EQ(AdvertisementPanel::Current().Get(), &first);
    first.gameObject().SetActive(false);
    EXPECT_FALSE(AdvertisementPanel::Current()) << "a hidden panel is not on screen";
    AdvertisementPanel& second = AdvertisementPanel::Open("rewarded", [] {});
    EXPECT_EQ(AdvertisementPanel::Current().Get(), &second);
    first.gameObject().SetActive(true);
    EXPECT_EQ(AdvertisementPanel::Current().Get(), &first) << "the earlier one, as in scene order";
    Destroy(&first.gameObject());
    // Destroy takes effect with a frame, so one has to run before the check. DestroyImmediate
    // below needs none.
    RunFrames(1);
    EXPECT_EQ(AdvertisementPanel::Current().Get(), &second);
    DestroyImmediate(&second);
    EXPECT_FALSE(AdvertisementPanel::Current());
}

class ShowAdsTest : public EconomyTest {};

TEST_F(ShowAdsTest, WithTheDemoServiceAdvertisementsAreReadyAndAnsweredOnce) {
    ShowAds& ads = AddManager<ShowAds>("Ads");
    AdProvider::Attach(std::make_shared<DemoAdProvider>());
    EXPECT_TRUE(ads.IsRewardAdsReady());
    EXPECT_TRUE(ads.InterstitialAdsIsReady());
    int paid = 0;
    ads.ShowRewardAd([&] { ++paid; }, "level_reward_x3", nullptr);
    // Just past the 5 s countdown, before which PressClose returns false.
    RunSeconds(5.1f);
    ASSERT_TRUE(AdvertisementPanel::Current());
    ASSERT_TRUE(AdvertisementPanel::Current()->PressClose());
    EXPECT_EQ(paid, 1);
    // The callback has left the list, so a further answer would find nothing to pay.
    EXPECT_TRUE(ads.successCallback.empty());
    RunFrames(1);
    EXPECT_FALSE(AdvertisementPanel::Current());
    EXPECT_EQ(paid, 1);
}

TEST_F(ShowAdsTest, TheAdvertisementOnScreenIsTheOldestOneStillOpen) {
    AdvertisementPanel& first = AdvertisementPanel::Open("Rewarded", [] {});
    AdvertisementPanel& second = AdvertisementPanel::Open("Interstitial", [] {});
    EXPECT_EQ(AdvertisementPanel::Current(), &first);
    RunSeconds(5.1f);
    ASSERT_TRUE(first.PressClose());
    // The closed panel leaves the screen with the next frame; only then does Current() move on to
    // the second.
    RunFrames(1);
    EXPECT_EQ(AdvertisementPanel::Current(), &second);
    second.gameObject().SetActive(false);
    EXPECT_FALSE(AdvertisementPanel::Current()) << "a panel switched off is not on screen";
}

// This test attaches no provider, so requests pile up until CompleteRewardAd answers them
// together.
TEST_F(ShowAdsTest, RequestsAreRecordedAndNothingIsEverReady) {
    ShowAds& ads = AddManager<ShowAds>("Ads");
    int paid = 0;
    auto pay = [&] {
        ++paid;
    };
    // isDebug is static and turns on the log lines checked below. It is set back so that later
    // tests do not inherit it.
    ShowAds::isDebug = true;
    ads.ShowRewardAd(pay, "level_reward_x3", nullptr);
    ads.ShowRewardAd(pay, "time_reward_ads_take_x2_1", [] {});
    EXPECT_FALSE(ads.IsRewardAdsReady());
    EXPECT_FALSE(ads.InterstitialAdsIsReady());
    ads.ShowInterstitialAd();
    ShowAds::isDebug = false;
    // The first call passed nullptr for failure, which is not stored, hence two success callbacks
    // but one failure callback.
    EXPECT_EQ(ads.successCallback.size(), 2u);
    EXPECT_EQ(ads.failureCallback.size(), 1u);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Logged("<color=#000000>ShowAds: ShowRewardAd level_reward_x3</color>"));
    EXPECT_TRUE(Logged("<color=#000000>ShowAds: IsRewardAdsReady false</color>"));
    // A single answer runs both stored success callbacks, so paid goes from 0 to 2, and the
    // failure list is emptied as well.
    ads.CompleteRewardAd(true);
    EXPECT_EQ(paid, 2);
    EXPECT_TRUE(ads.failureCallback.empty());
}

TEST_F(ShowAdsTest, SingletonsRegisterOnceAndTheAnalyticsFacadeAcceptsEvents) {
    ShowAds& first = AddManager<ShowAds>("Ads");
    AddManager<ShowAds>("Ads copy");
    // The duplicate is gone after a frame, and the instance registered first stays in place. No
    // log line announces the removal.
    RunFrames(1);
    EXPECT_EQ(ShowAds::Instance().Get(), &first);
    EXPECT_EQ(GameObject::Find("Ads copy"), nullptr);
    EXPECT_FALSE(Logged("Destroying Ads copy, caused by one singleton instance"));
    AnalyticManager& analytics = AddManager<AnalyticManager>("Analytics");
    EXPECT_EQ(AnalyticManager::Instance().Get(), &analytics);
    analytics.LogEvent("level_start");
    analytics.LogEvent("level_start", {{"Level Number", int64_t{1}}});
}

} // namespace
} // namespace ec::test
