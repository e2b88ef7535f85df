// The race's sounds: which the player's actions and the round's end start, seen in the audio service
// without a device (its voices stand still, so what was started stays visible).

#include "AssetStore.h"
#include "RaceTest.h"
#include "Sound.h"

namespace ec::test {
namespace {

// The audio service is installed after the scene is loaded and removed in TearDown, which runs
// before the base destructor clears the scene. `audio` is only borrowed and must not be used after
// that.
class RaceSoundTest : public RaceTest {
protected:
    void SetUp() override {
        LoadGame({"levels/Level01_Meadow.json"});
        audio = &Sound::Install(AssetStore::Get(), false);
    }
    void TearDown() override { Sound::Uninstall(); }
    Audio* audio = nullptr;
};

TEST_F(RaceSoundTest, ATapPushesWithASoundAndAHeldBrakeLoopsUntilReleased) {
    ASSERT_TRUE(UIManager::Instance()->PressTapToPlay());
    ASSERT_TRUE(RunUntil([&] { return Player().MovementSpeed > 0; }, 3)) << "the start clip pushes";
    ASSERT_TRUE(RunUntil([&] { return !Player().RacerAnimatorController().IsAccelerating(); }, 3));
    // Silence here makes the next check meaningful: the sound heard after the tap must come from
    // the tap.
    EXPECT_FALSE(audio->IsPlaying("push")) << "the start clip pushes without the tap's sound";
    Tap();
    EXPECT_TRUE(audio->IsPlaying("push"));

    // The cart is put straight into its braking stage at speed, without riding up to it.
    Player().MovementSpeed = 12;
    Player().EnableBrakingStage();
    RunFrames(1);
    PointerDown();
    RunFrames(2);
    EXPECT_TRUE(audio->IsPlaying("brake_loop"));
    PointerUp();
    RunFrames(1);
    EXPECT_FALSE(audio->IsPlaying("brake_loop"));

    PointerDown();
    RunFrames(2);
    ASSERT_TRUE(audio->IsPlaying("brake_loop"));
    Player().gameObject().SetActive(false); // taken away mid-hold
    // No frame runs after the deactivation, so the loop must be stopped within that call; an
    // inactive cart could not count on a later update.
    EXPECT_FALSE(audio->IsPlaying("brake_loop"));
}

TEST_F(RaceSoundTest, EachRoundEndsWithItsSoundAndTheLastWithTheMatchs) {
    RoundSystem& rounds = Rounds();
    struct Step {
        RoundSystem::RoundResult result;
        const char* sound;
    };
    // One win, one draw and one loss: the third round ends the match, and this score counts as
    // lost.
    for (Step s : {Step{RoundSystem::RoundResult::WIN, "round_won"},
                   Step{RoundSystem::RoundResult::DRAW, "round_drawn"},
                   Step{RoundSystem::RoundResult::LOSS, "match_lost"}}) {
        SCOPED_TRACE(s.sound);
        // Started voices stand still without a device, so a sound of the former step would still
        // read as playing.
        audio->StopEffects();
        rounds.CompleteRound(s.result);
        EXPECT_TRUE(audio->IsPlaying(s.sound));
        EXPECT_EQ(audio->IsPlaying("round_lost"), false) << "the last round sounds as the match only";
    }
}

TEST_F(RaceSoundTest, ACartOverTheEdgeFallsWithASound) {
    BotCartController& cart = Bot();
    cart.EnableBrakingStage();
    SetRivalFalls();
    // The cart starts 4 units before the edge. At speed 10 that is about 0.4 s of riding, well
    // within the 5 s allowed.
    cart.transform().SetPosition({CurrentLevel().FallTransform().Position().x - 4, 0.1f, 1.4f});
    cart.MovementSpeed = 10;
    ASSERT_FALSE(audio->IsPlaying("fall"));
    EXPECT_TRUE(RunUntil([&] { return audio->IsPlaying("fall"); }, 5));
}

} // namespace
} // namespace ec::test
