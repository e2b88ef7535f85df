// Unattended matches from the command line: a model of a person plays a chosen level until the asked-for
// number of matches has ended, and the summary lists every round.

#include "GameProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

TEST(MatchRunTest, OneMatchAtAChosenLevelEndsTheRunAndListsItsRounds) {
    TempFolder folder;
    // The frame count is only an upper bound; the check that fewer were played shows that the end
    // of the match stopped the run.
    std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string(), 100000);
    arguments.insert(arguments.end(), {"--skill", "median", "--level", "4", "--matches", "1", "--summary"});
    GameRun run = RunGame(arguments, {}, 60);
    ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
    nlohmann::json summary = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_TRUE(summary.contains("rounds")) << run.output;
    EXPECT_LT(summary["frames"].get<int>(), 100000) << "the run ended with the match";
    // The option counts levels from 1 and the summary from 0, so 4 becomes 3 here and in every
    // round.
    EXPECT_EQ(summary["currentLevel"], 3) << "the match was played at the stored level 4 - 1";
    const nlohmann::json& rounds = summary["rounds"];
    ASSERT_EQ(rounds.size(), 3u) << rounds.dump();
    int wins = 0, losses = 0;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const nlohmann::json& r = rounds[i];
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["level"], 3);
        EXPECT_EQ(r["levelName"], "Level04_Forest");
        EXPECT_EQ(r["result"], summary["roundsResults"][i]);
        // A distance is null exactly when that side fell, so a reader of the summary must test for
        // null before using it as a number.
        EXPECT_EQ(r["playerFell"].get<bool>(), r["playerDistance"].is_null());
        EXPECT_EQ(r["rivalFell"].get<bool>(), r["rivalDistance"].is_null());
        EXPECT_GT(r["entrySpeed"].get<double>(), 0);
        // Each comparison adds 0 or 1 to its count.
        wins += r["result"] == "WIN";
        losses += r["result"] == "LOSS";
    }
    EXPECT_EQ(summary["matches"]["played"], 1);
    // The match is won only with more wins than losses: 2 to 1 gives 1 and LevelComplete, while an
    // equal count gives 0 and LevelFail.
    EXPECT_EQ(summary["matches"]["won"], wins > losses ? 1 : 0);
    EXPECT_EQ(summary["gameState"], wins > losses ? "LevelComplete" : "LevelFail");
}

} // namespace
} // namespace ec::test
