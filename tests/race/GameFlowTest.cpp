// The game flow of whole matches played with scripted input: reward, next level, restart.

#include "Haptics.h"
#include "PublisherSdk.h"
#include "RaceTest.h"
#include "ads/AdsTimer.h"
#include "ads/AdvertisementPanel.h"
#include "ads/DemoAdProvider.h"

namespace ec::test {
namespace {

using Result = RoundSystem::RoundResult;

// The catalogue holds two levels, so level number 0 is the Meadow and number 1 is the Forest. Each
// test below starts with level 0 created and no round played.
class GameFlowTest : public RaceTest {
protected:
    void SetUp() override { LoadGame({"levels/Level01_Meadow.json", "levels/Level04_Forest.json"}); }

    // One round from the tap-to-start panel to its result. `brake`: the player holds from the green marker.
    Result PlayRound(bool brake, bool rivalFalls) {
        // The start panel may come up only some time after the former round's result, so this
        // waits up to five game seconds for it. The start press below needs the panel on screen.
        EXPECT_TRUE(RunUntil([&] { return Screen().tapToStart; }, 5));
        // The rival's end is scripted again for each round and before the start press. With it
        // fixed, the result of the round depends on whether the player brakes.
        if (rivalFalls)
            SetRivalFalls();
        else
            SetRivalStops(3);
        // The count is taken before the race, and the wait further down ends when it has grown. In
        // the second round, for example, it is 1 here and the round is over at 2.
        const size_t played = Rounds().roundsResults.size();
        EXPECT_TRUE(UIManager::Instance()->PressTapToPlay());
        EXPECT_TRUE(TapUntilBraking(0.12f));
        // The hold begins once the cart is in its braking stage and lasts until the result is in.
        // Without `brake` the cart runs on unbraked, and the release further down has no press to
        // match.
        if (brake)
            PointerDown();
        EXPECT_TRUE(RunUntil([&] { return Rounds().roundsResults.size() > played; }, 30));
        PointerUp();
        // Queued input is seen from the next frame on, so the release has to be given frames here.
        // Otherwise the hold could reach into the next round.
        RunFrames(2);
        // Calling back() on an empty vector is undefined, hence the fallback. No caller expects
        // DRAW, so a round that gave no result fails the caller's comparison as well.
        return Rounds().roundsResults.empty() ? Result::DRAW : Rounds().roundsResults.back();
    }

    // Events pile up from the start of the test, so this is a running total that includes the ones
    // sent while the scene was loaded. Adding the comparison counts 1 for each match.
    size_t Missions(const std::string& name) {
        size_t n = 0;
        for (const PublisherEvent& e : PublisherSdk::Events())
            n += e.name == name;
        return n;
    }
};

TEST_F(GameFlowTest, AWonMatchOffersTheRewardAndTheNextLevel) {
    // Loading the scene in SetUp has already created level 0, which accounts for this first event
    // before a round is played.
    EXPECT_EQ(Missions("mission_started"), 1u);
    EXPECT_EQ(PublisherSdk::Events().back().missionNumber, 1) << "stored level 0 is mission 1";
    // The player brakes and the rival falls, so each round is a win, and three of them end the
    // match.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(PlayRound(true, true), Result::WIN) << "round " << round;
    EXPECT_TRUE(Logged("WON MATCH"));
    EXPECT_EQ(Data().gameState, MainData::GameState::LevelComplete);

    // The two waits lie on either side of the one-second mark: nothing at 0.9 s, the panel at 1.1
    // s.
    RunSeconds(0.9f);
    EXPECT_FALSE(Screen().levelReward) << "the panel comes one second after the match";
    RunSeconds(0.2f);
    ASSERT_TRUE(Screen().levelReward);
    EXPECT_FALSE(UIManager::Instance()->PressLevelReward()) << "the plain button shows after 3 s";
    RunSeconds(3.0f);
    // Read after the waiting and right before the press, so that the difference checked below
    // holds the reward alone.
    const double money = Data().money;
    ASSERT_TRUE(UIManager::Instance()->PressLevelReward());

    EXPECT_DOUBLE_EQ(Data().money, money + 600);
    EXPECT_EQ(Data().currentLevel, 1);
    // The default of -1 tells a missing key from a stored number.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("currentLevel", -1), 1) << "the next level number is stored";
    EXPECT_EQ(Missions("mission_complete"), 1u);
    EXPECT_EQ(Missions("mission_started"), 2u);
    EXPECT_EQ(PublisherSdk::Events().back().missionNumber, 2);
    RunFrames(1);
    ASSERT_TRUE(Level::Instance);
    // The level in play is a clone of its catalogue template, hence the suffix. Its catalogue
    // index is found all the same, as the next check shows.
    EXPECT_EQ(Level::Instance->gameObject().name, "Level04_Forest(Clone)");
    EXPECT_EQ(LevelManager::Instance()->GetLevelIdInList(), 1);
    EXPECT_TRUE(Screen().tapToStart);
    // The new match starts with an empty result list, so a count taken by PlayRound begins at 0
    // again.
    EXPECT_TRUE(Rounds().roundsResults.empty());
    EXPECT_EQ(Data().gameState, MainData::GameState::LevelComplete)
        << "the state waits for the next match's end";
}

// The tripled reward through the advertisement service the executable attaches, and without one.
class TripledRewardTest : public GameFlowTest, public ::testing::WithParamInterface<bool> {};

// With the parameter true a demo provider answers the request; with false none is attached and the
// same press must pay nothing.
TEST_P(TripledRewardTest, IsPaidOnceTheAdvertisementIsWatched) {
    const bool demo = GetParam();
    {
        AdProvider::Attach(demo ? std::make_shared<DemoAdProvider>() : nullptr);
        // These are assertions that stop the test, since without a won match there is no reward
        // panel to press.
        for (int round = 0; round < 3; ++round)
            ASSERT_EQ(PlayRound(true, true), Result::WIN) << "round " << round;
        RunSeconds(1.1f);
        ASSERT_TRUE(Screen().levelReward);
        const double money = Data().money;
        // Accepted 1.1 s after the match, when the plain button of the test above is still
        // refused.
        ASSERT_TRUE(UIManager::Instance()->PressLevelRewardX3());
        EXPECT_EQ(Data().currentLevel, 1) << "the next level does not wait for the advertisement";
        EXPECT_DOUBLE_EQ(Data().money, money);
        RunFrames(1);
        if (!demo) {
            EXPECT_FALSE(AdvertisementPanel::Current());
            // Six seconds outlast the demo's countdown of about five, so a payment made on such a
            // delay would show up here.
            RunSeconds(6);
            EXPECT_DOUBLE_EQ(Data().money, money) << "nothing answers, nothing is paid";
            return;
        }
        // The reference is kept past the closing on purpose: further down it must test false,
        // which shows that the panel object itself is gone and not just hidden.
        Ref<AdvertisementPanel> panel = AdvertisementPanel::Current();
        ASSERT_TRUE(panel);
        EXPECT_FALSE(UIManager::Instance()->PressAdvertisementClose()) << "not during the countdown";
        // Closing is refused at 4.9 s and accepted at 5.1 s, which places the end of the countdown
        // between the two.
        RunSeconds(4.9f);
        EXPECT_FALSE(UIManager::Instance()->PressAdvertisementClose());
        EXPECT_DOUBLE_EQ(Data().money, money);
        RunSeconds(0.2f);
        ASSERT_TRUE(UIManager::Instance()->PressAdvertisementClose());
        // Paid at the level reached meanwhile.
        EXPECT_DOUBLE_EQ(Data().money, money + 3 * Data().GetLevelRewardValue());
        EXPECT_TRUE(AdsTimer::Instance()->isAfterReward) << "the pacing clock heard of the reward";
        RunFrames(1);
        EXPECT_FALSE(AdvertisementPanel::Current());
        EXPECT_FALSE(panel) << "the panel went on closing";
        // The same sum is checked again a frame after the closing, so a second payment by the
        // panel on its way out would be caught.
        EXPECT_DOUBLE_EQ(Data().money, money + 3 * Data().GetLevelRewardValue());
        EXPECT_TRUE(Screen().tapToStart);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, TripledRewardTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Demo" : "None"; });

// The rival stops and the player does not brake, which loses each round.
TEST_F(GameFlowTest, ALostMatchOffersARestartOfTheSameLevel) {
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(PlayRound(false, false), Result::LOSS) << "round " << round;
    EXPECT_TRUE(Logged("LOST MATCH"));
    EXPECT_EQ(Missions("mission_failed"), 1u);
    EXPECT_EQ(Data().gameState, MainData::GameState::LevelFail);
    RunSeconds(1.1f);
    ASSERT_TRUE(Screen().levelLose);
    EXPECT_FALSE(Screen().playerStats);

    ASSERT_TRUE(UIManager::Instance()->PressRestart());
    EXPECT_FALSE(Screen().levelLose);
    EXPECT_TRUE(Screen().tapToStart);
    EXPECT_EQ(Data().currentLevel, 0);
    // LoadGame writes no key for level 0, so the 0 read here was put in the store by the game
    // itself; a missing key would read as -1.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("currentLevel", -1), 0)
        << "a restart does not rewrite the level";
    EXPECT_EQ(LevelManager::Instance()->GetLevelIdInList(), 0);
    EXPECT_EQ(Missions("mission_started"), 2u);
}

TEST_F(GameFlowTest, RestartPressesWithinOneSecondAreIgnored) {
    RunSeconds(2);
    Ref<GameManager> game = GameManager::Instance();
    // The delay field is a moment on the game clock, not a length of time. A press at 2.0 s sets
    // it to 3.0: the press at 2.5 s is ignored, and one from 3.0 s on counts.
    const double t = engine->GetTime().time;
    game->OnClick_Restart();
    EXPECT_EQ(Missions("mission_started"), 2u);
    EXPECT_FLOAT_EQ(game->onClick_RestartDelay, static_cast<float>(t) + 1);
    RunSeconds(0.5f);
    game->OnClick_Restart();
    EXPECT_EQ(Missions("mission_started"), 2u) << "ignored inside the second";
    // Stepping until the clock reaches the stored moment avoids depending on how frames add up to
    // half a second.
    while (engine->GetTime().time < game->onClick_RestartDelay)
        RunFrames(1);
    game->OnClick_Restart();
    EXPECT_EQ(Missions("mission_started"), 3u) << "accepted once the second is over";
}

// Nothing is called after the flag changes, and a single frame must be enough to apply it. The two
// sizes are static and outlast the scene, which is why the RaceTest constructor sets them back to
// 1.
TEST_F(GameFlowTest, TheDeveloperSizeSwitchIsPolledEveryFrame) {
    Ref<GameManager> game = GameManager::Instance();
    game->isBig = true;
    RunFrames(1);
    EXPECT_FLOAT_EQ(GameManager::GuySize, 1.5f);
    EXPECT_FLOAT_EQ(GameManager::RollerSize, 0.66f);
    game->isBig = false;
    RunFrames(1);
    EXPECT_FLOAT_EQ(GameManager::GuySize, 1);
    EXPECT_FLOAT_EQ(GameManager::RollerSize, 1);
}

TEST_F(GameFlowTest, EarningsArePaidEvenWithoutTheirPopUp) {
    const double money = Data().money;
    // No frame runs between the call and the check, so the payment must happen within the call and
    // cannot hang on a pop-up being shown.
    GameManager::Instance()->OnEvent_AddEarnings({1, 2, 3}); // the test scene has no effects manager
    EXPECT_DOUBLE_EQ(Data().money, money + 30);
}

TEST_F(GameFlowTest, TheVibrationToggleStoresTheSettingAndPlaysTwoHaptics) {
    EXPECT_TRUE(Data().isVibration);
    // The counter is compared with its value before the toggle, so haptics played earlier do not
    // matter.
    const int before = Haptics::MediumCount();
    GameManager::Instance()->OnClick_ChangeVibrationState();
    EXPECT_FALSE(Data().isVibration);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("isVibration", -1), 0);
    EXPECT_EQ(Haptics::MediumCount(), before + 2);
}

} // namespace
} // namespace ec::test
