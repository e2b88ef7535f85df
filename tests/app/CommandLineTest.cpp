// The executable's command line and how a run ends: bad values, signals during loading, failed output.

#include "GameProcess.h"
#include "TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

TEST(CommandLineTest, ValuesOutOfRangeExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string offset =
        "--clock-offset needs a number of seconds within 100 years (3153600000), got '";
    const std::string dt = "--fixed-dt needs a frame time in seconds between 0.0001 and 1, got '";
    const Case cases[] = {
        {{"--clock-offset", "1e16"}, offset + "1e16'"},
        {{"--clock-offset", "-1e16"}, offset + "-1e16'"},
        {{"--clock-offset", "1e308"}, offset + "1e308'"},
        {{"--fixed-dt", "1e-45"}, dt + "1e-45'"},
        {{"--fixed-dt", "0"}, dt + "0'"},
        {{"--fixed-dt", "2"}, dt + "2'"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, got '-1'"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds, got 'inf'"},
        {{"--time-server", "http://a.example/\r\nX-Injected: 1"},
         "--time-server needs an http:// or https:// URL, got 'http://a.example/\\r\\nX-Injected: 1'"},
        {{"--screenshot", ""}, "--screenshot needs a file path"},
        {{"--input", ""}, "--input needs a file path"},
        {{"--scene", ""}, "--scene needs a file path"},
        {{"--assets", ""}, "--assets needs a folder"},
        {{"--seed"}, "option --seed needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        GameRun run = RunGame(c.arguments);
        EXPECT_TRUE(run.exited && run.status == 2) << run.Describe();
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "edgecart: " + c.message);
    }
}

TEST(CommandLineTest, AStopAskedForWhileTheGameLoadsEndsItNormally) {
    TempFolder folder;
    std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string(), 100000000);
    // The SIGTERM is sent before the program starts, blocked so that it waits: it arrives at the first
    // moment the game can take it.
    GameRun run = RunGame(arguments, [] {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        raise(SIGTERM);
    });
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
}

TEST(CommandLineTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempFolder folder;
    std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string());
    arguments.insert(arguments.end(), {"--screenshot", (folder / "shot.png").string()});
    GameRun run = RunGame(arguments);
    EXPECT_TRUE(run.exited && run.status == 1) << run.Describe();
    EXPECT_NE(run.errors.find("error: --screenshot: no frame has been drawn"), std::string::npos)
        << run.Describe();
}

} // namespace
} // namespace ec::test
