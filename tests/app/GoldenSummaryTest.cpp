// One fixed autoplayed run (seed, fixed frame time, 300 s of game time, a fresh store, no network) and its
// committed summary: a change in physics, tuning or game flow shows up here and its golden file is updated
// on purpose, with EDGECART_UPDATE_GOLDEN=1 set for one run of this test. Only the fields the golden file
// lists are compared, so new summary fields do not disturb it. The run's error lines are checked apart.

#include "GameProcess.h"
#include "TempFolder.h"
#include "TimeServer.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ec::test {
namespace {

const char* const kGolden = EDGECART_GOLDEN_DIR "/autoplay_seed3_300s.json";
const char* const kPinned[] = {"currentLevel", "money", "gameState", "roundsResults", "frames", "seconds"};

TEST(GoldenSummaryTest, AFixedAutoplayedRunEndsAsCommitted) {
    TempFolder folder;
    GameRun run = RunGame({"--headless", "--autoplay", "--fixed-dt", "0.0166667", "--seed", "3", "--seconds",
                           "300", "--summary", "--store", (folder / "store.db").string(), "--time-server",
                           ClosedLoopbackUrl()},
                          {}, 60);
    ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
    nlohmann::json summary = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << "the summary is not a JSON object:\n" << run.output;
    // Offline, the one error of a plain run is the time manager's.
    std::vector<std::string> errorLines;
    for (size_t at = run.errors.find("error: "); at != std::string::npos;
         at = run.errors.find("error: ", at + 1))
        if (at == 0 || run.errors[at - 1] == '\n')
            errorLines.push_back(run.errors.substr(at, run.errors.find('\n', at) - at));
    ASSERT_EQ(errorLines.size(), 1u) << run.errors;
    EXPECT_NE(errorLines[0].find("TimeManager: no network time: the request to "), std::string::npos)
        << errorLines[0];
    EXPECT_EQ(summary.value("errors", -1), 1);

    if (const char* update = std::getenv("EDGECART_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        nlohmann::json pinned;
        for (const char* key : kPinned)
            pinned[key] = summary.at(key);
        std::ofstream(kGolden) << pinned.dump(2) << "\n";
        GTEST_SKIP() << "wrote " << kGolden;
    }
    std::ifstream file(kGolden);
    ASSERT_TRUE(file) << "no golden file " << kGolden;
    nlohmann::json golden = nlohmann::json::parse(file);
    for (auto& [key, value] : golden.items())
        EXPECT_EQ(summary.value(key, nlohmann::json()), value) << "summary field " << key;
}

} // namespace
} // namespace ec::test
