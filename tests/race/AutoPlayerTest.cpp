// The built-in player: it plays whole matches through input alone, and a seed gives one summary.

#include "flow/AutoPlayer.h"

#include "AssetStore.h"
#include "RaceTest.h"
#include "Random.h"
#include "economy/CacheUtil.h"
#include "flow/PlayerProfile.h"
#include "flow/RaceSummary.h"

namespace ec::test {
namespace {

class AutoPlayerTest : public RaceTest {
protected:
    // A fresh engine, store and scene, then `seconds` of autoplayed game; the summary at the end.
    nlohmann::json Play(uint64_t seed, float seconds) {
        // The old engine is destroyed before the next one is built, and the services are then
        // installed again on the new one.
        engine.reset();
        engine = std::make_unique<Engine>();
        // A fixed frame time makes the run independent of the machine's speed, which the
        // comparison of two summaries relies on.
        engine->SetFixedFrameTime(kFrameTime);
        AssetStore::Install(*engine, AssetsDir());
        engine->NewScene("Test");
        Input::Install(*engine);
        // Seeded before the game loads, so that random draws made during loading repeat too.
        Random::InitState(seed);
        // The store is closed before its file is deleted and then opened empty; otherwise a second
        // run would start from the progress saved by the first.
        KeyValueStore::CloseShared();
        std::filesystem::remove(folder / "store.db");
        KeyValueStore::OpenShared(folder / "store.db");
        CacheUtil::ForgetAll();
        // The match counts below come from logged lines, so lines of an earlier run must be gone.
        log->Clear();
        LoadGame();
        AutoPlayer& player = AutoPlayer::Install(seed);
        RunSeconds(seconds);
        nlohmann::json summary;
        FillRaceSummary(summary);
        summary["won"] = CountLogged("WON MATCH");
        summary["lost"] = CountLogged("LOST MATCH");
        summary["taps"] = player.Taps();
        summary["brakes"] = player.BrakePresses();
        return summary;
    }
};

TEST_F(AutoPlayerTest, PlaysMatchesUnattendedAndRepeatsItselfForTheSameSeed) {
    const nlohmann::json first = Play(7, 150);
    const int matches = first["won"].get<int>() + first["lost"].get<int>();
    EXPECT_GE(matches, 2) << first.dump();
    EXPECT_GT(first["taps"].get<int>(), 20);
    EXPECT_GE(first["brakes"].get<int>(), 3);
    // The equality holds because the store starts empty: the level index begins at 0 and a lost
    // match leaves it alone.
    EXPECT_EQ(first["currentLevel"].get<int>(), first["won"].get<int>()) << "each won match moved a level on";

    const nlohmann::json second = Play(7, 150);
    // Compares the whole summary, so a difference in any recorded value fails, not just one in the
    // match counts.
    EXPECT_EQ(first, second);
}

TEST(PlayerProfileTest, ANamedPlayerTakesChangedNumbersAndRefusesUnknownOnes) {
    std::string error;
    // The text is a player's name followed by key=value changes; numbers that are not mentioned
    // keep the named player's values, as the last two checks show.
    std::optional<PlayerProfile> p = PlayerProfile::Parse("novice,tap=8,timing=0.05,letgo=1", error);
    ASSERT_TRUE(p) << error;
    const PlayerProfile novice = *PlayerProfile::Find("novice");
    EXPECT_EQ(p->name, "novice");
    EXPECT_FLOAT_EQ(p->tapRate, 8);
    EXPECT_FLOAT_EQ(p->timingError, 0.05f);
    EXPECT_FLOAT_EQ(p->letGoDrift, 1);
    EXPECT_FLOAT_EQ(p->reactionTime, novice.reactionTime);
    EXPECT_FLOAT_EQ(p->margin, novice.margin);
    // Covers an empty text, an empty item, a missing equals sign, a missing value, numbers out of
    // range (letgo=1 passes above, 1.5 does not), a value that is not a number, a trailing comma
    // and a name in the wrong case.
    for (const char* bad : {"", "median,", "median,tap", "median,tap=", "median,tap=0.05", "median,letgo=1.5",
                            "median,margin=nan", "median,tap=5,", "Median"}) {
        SCOPED_TRACE(bad);
        // Cleared on each pass, so that a message left by the previous text cannot satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(PlayerProfile::Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace ec::test
