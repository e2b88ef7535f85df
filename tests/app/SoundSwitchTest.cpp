// The sound switches of a run in a window (SDL's offscreen video driver, the dummy audio driver): --mute
// silences one run and stores nothing; M toggles the sound and stores the choice, which the next run starts
// with. Headless runs open no audio and report none.

#include "GameProcess.h"
#include "KeyValueStore.h"
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

TEST(SoundSwitchTest, MuteSilencesOneRunAndTheMKeyTogglesAndStoresTheChoice) {
    TempFolder folder;
    const std::string store = (folder / "store.db").string();
    const std::string pressM = (folder / "m.json").string();
    std::ofstream(pressM) << R"([{"t": 0.2, "type": "key", "key": "M"}])";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool muted;
        int stored; // "SoundMuted" after the run, -1 when absent
    };
    // One store for the whole table: each run starts with what the one before it stored.
    const Case cases[] = {
        {"--mute", {"--mute"}, true, -1},
        {"M mutes", {"--input", pressM}, true, 1},
        {"starts muted as stored; M unmutes", {"--input", pressM}, false, 0},
        {"starts as stored", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = HeadlessRun(store, 30);
        arguments.erase(arguments.begin()); // in a window
        arguments.insert(arguments.end(), {"--no-vsync", "--summary"});
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        GameRun run = RunGame(arguments, [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        });
        if (run.exited && run.status == 1 && run.errors.find("no window") != std::string::npos)
            GTEST_SKIP() << "no window can be made here: " << run.errors;
        ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
        nlohmann::json summary = nlohmann::json::parse(run.output, nullptr, false);
        ASSERT_TRUE(summary.contains("sound")) << run.output;
        EXPECT_EQ(summary["sound"].value("muted", !c.muted), c.muted) << run.output;
        KeyValueStore values(store);
        EXPECT_EQ(values.HasKey("SoundMuted") ? values.GetInt("SoundMuted") : -1, c.stored);
    }
}

TEST(SoundSwitchTest, AHeadlessRunHasNoSound) {
    TempFolder folder;
    std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string());
    arguments.insert(arguments.end(), {"--mute", "--summary"});
    GameRun run = RunGame(arguments);
    ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
    EXPECT_FALSE(nlohmann::json::parse(run.output, nullptr, false).contains("sound")) << run.output;
}

} // namespace
} // namespace ec::test
