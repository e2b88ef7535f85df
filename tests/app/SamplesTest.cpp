// The samples are documentation that runs: every scene under assets/samples/ opens in the executable and
// plays a few seconds headless without an error line.

#include "GameProcess.h"
#include "TempFolder.h"
#include "TimeServer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace ec::test {
namespace {

// A scene passes when the process ends by itself with status 0 and no line of its error output
// starts with the word Error.
TEST(SamplesTest, EverySampleSceneRunsHeadlessWithoutErrors) {
    const char* assets = std::getenv("EDGECART_ASSETS");
    ASSERT_TRUE(assets) << "EDGECART_ASSETS names the data folder";
    std::vector<std::string> scenes;
    // The search stays in this one folder, without subfolders, and each name is built relative to
    // the data folder, as in samples/x.json.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assets) / "samples"))
        if (entry.path().extension() == ".json")
            scenes.push_back("samples/" + entry.path().filename().string());
    // A directory listing comes in no fixed order; sorting gives every run the same sequence.
    std::sort(scenes.begin(), scenes.end());
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        TempFolder folder;
        GameRun run =
            RunGame({"--headless", "--scene", scene, "--seconds", "3", "--fixed-dt", "0.0166667", "--seed",
                     "1", "--store", (folder / "store.db").string(), "--time-server", ClosedLoopbackUrl()});
        ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
        std::istringstream lines(run.errors);
        // The search is anchored at position 0, so "Error" further along a line is accepted.
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
    }
}

} // namespace
} // namespace ec::test
