// The economy's scene objects as the game scene gives them, and the progress surviving a killed process.

#include "EconomyTest.h"
#include "ads/AdsTimer.h"
#include "ads/AdsTypes.h"
#include "ads/ShowAds.h"
#include "economy/CacheUtil.h"
#include "economy/EconomyTypes.h"
#include "economy/MainData.h"
#include "economy/TimeManager.h"
#include "economy/UpgradeSystem.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ec::test {
namespace {

// The fragment the game scene carries for the economy and the advertising wrappers.
constexpr const char* kEconomyObjects = R"({"objects": [
  {"name": "MainData", "components": [{"component": "MainData",
    "interStartDelay": 60, "interIntervalDelay": 45, "afterRewardDelay": 60, "offlineIncomeMul": 1,
    "maxNetUpgradeLevel": 10, "maxSpeedUpgradeLevel": 10, "maxEarningUpgradeLevel": 10}]},
  {"name": "UpgradeSystem", "components": [{"component": "UpgradeSystem"}]},
  {"name": "TimeManager", "components": [{"component": "TimeManager"}]},
  {"name": "Ads", "components": [{"component": "ShowAds"}, {"component": "AdsTimer"},
                                 {"component": "AnalyticManager"}]}
]})";

// Loads the economy and advertising objects from a scene text and checks the values they start
// with, then checks that progress outlives a process killed without warning. The constructor
// registers both groups of component types before a test calls LoadScene, because the scene text
// refers to components by type name. The kill test runs the same scene in a forked child and again
// in the parent, with the store file as the only link between the two.
class SceneDataTest : public EconomyTest {
protected:
    SceneDataTest() {
        RegisterEconomyTypes();
        RegisterAdsTypes();
    }
};

TEST_F(SceneDataTest, TheGameSceneFragmentLoadsAndSetsEveryManagerUp) {
    LoadScene(kEconomyObjects);
    Ref<MainData> data = MainData::Instance();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->interStartDelay, 60);
    EXPECT_EQ(data->interIntervalDelay, 45);
    EXPECT_EQ(data->afterRewardDelay, 60);
    EXPECT_EQ(data->offlineIncomeMul, 1);
    EXPECT_EQ(data->maxNetUpgradeLevel, 10);
    // The scene text gives no money, so 200 is the component's own starting amount.
    EXPECT_EQ(data->money, 200);
    EXPECT_TRUE(UpgradeSystem::Instance());
    EXPECT_TRUE(TimeManager::Instance());
    EXPECT_TRUE(ShowAds::Instance());
    EXPECT_TRUE(AdsTimer::Instance());
    RunFrames(2);
    EXPECT_FALSE(AdsTimer::Instance()->isRequestedInterstitialAd);
}

TEST_F(SceneDataTest, ProgressSurvivesAKilledProcess) {
    // Closed before the fork so that parent and child do not share one open store; each opens
    // storePath for itself.
    KeyValueStore::CloseShared();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20); // a child that hangs ends instead of blocking the test
        KeyValueStore::OpenShared(storePath);
        // The fork copies the parent's memory, cached values included, so they are dropped before
        // the child reads the store.
        CacheUtil::ForgetAll();
        LoadScene(kEconomyObjects);
        MainData::Instance()->AddMoney(4321);
        MainData::Instance()->IncreaceLevel();
        UpgradeSystem::Instance()->Upgrade(UpgradeSystem::UpgradeType::Earning);
        // SIGKILL cannot be caught: no destructor or exit handler gets to flush anything, so only
        // what the calls above have already written can be found later.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Tells the intended kill from the SIGALRM that ends a hanging child.
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    KeyValueStore::OpenShared(storePath);
    Relaunch();
    LoadScene(kEconomyObjects);
    // Upgrade takes no payment, so the sum stays 4521.
    EXPECT_EQ(MainData::Instance()->money, 200 + 4321);
    EXPECT_EQ(MainData::Instance()->currentLevel, 1);
    EXPECT_EQ(MainData::Instance()->earningUpgradeLevel, 1);
}

} // namespace
} // namespace ec::test
