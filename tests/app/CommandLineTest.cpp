// The executable's command line and how a run ends: bad values, signals during loading, failed output.

#include "GameProcess.h"
#include "TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

// Each case starts the real executable with nothing but the bad arguments. A value wrongly
// accepted fails the case too, because the run then ends with another status or is killed at the
// time-out.
TEST(CommandLineTest, ValuesOutOfRangeExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The limit in the text is 100 * 365 * 86400 seconds. Both prefixes end with an opening quote,
    // and each case adds the value as typed and the closing quote.
    const std::string offset =
        "--clock-offset needs a number of seconds within 100 years (3153600000), got '";
    const std::string dt = "--fixed-dt needs a frame time in seconds between 0.0001 and 1, got '";
    // The message quotes only the item at fault, not the whole option: 'median,tap=0' is reported
    // as 'tap=0', and the trailing comma of 'median,' as an empty item.
    auto skillKeys = [](const std::string& item) {
        return "--skill: '" + item +
               "' is not one of tap=N (taps a second, 0.1 to 60), reaction=S, timing=S (seconds, 0 to 2), "
               "margin=U (units, -5 to 50), letgo=D (drift, 0 to 1)";
    };
    // Several values parse as numbers and fail only on their range: 1e308 is finite as a double
    // but too large for a float, and 1e-45 is above zero, so a test for a positive frame time
    // alone would let it through. The line break in the time server's URL is expected back as the
    // visible characters \r\n, which keeps the message on one line.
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
        {{"--edit", ""}, "--edit needs a file path"},
        {{"--edit", "scenes/Traffic.json", "--scene", "scenes/Arena.json"},
         "--edit and --scene each open a scene; give one of them"},
        {{"--select", "Sun"}, "--select chooses an object of the scene --edit opens; give --edit too"},
        {{"--edit", "scenes/Traffic.json", "--select", ""}, "--select needs an object path"},
        {{"--assets", ""}, "--assets needs a folder"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--ads", "unity"}, "--ads needs demo or none, got 'unity'"},
        {{"--window", "720"}, "--window needs a size WIDTHxHEIGHT of 1 to 16384 points each, got '720'"},
        {{"--window", "0x1280"},
         "--window needs a size WIDTHxHEIGHT of 1 to 16384 points each, got '0x1280'"},
        {{"--window", "720x1280x2"},
         "--window needs a size WIDTHxHEIGHT of 1 to 16384 points each, got '720x1280x2'"},
        {{"--skill", "pro"}, "--skill: no player named 'pro'; the players are novice median expert"},
        {{"--skill", "median,tap=0"}, skillKeys("tap=0")},
        {{"--skill", "median,tap=5x"}, skillKeys("tap=5x")},
        {{"--skill", "median,speed=5"}, skillKeys("speed=5")},
        {{"--skill", "median,"}, skillKeys("")},
        {{"--level", "0"}, "--level needs a level number from 1, got '0'"},
        {{"--matches", "0"}, "--matches needs a whole number of matches from 1, got '0'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        GameRun run = RunGame(c.arguments);
        // Both parts are needed: a run ended by a signal has exited false and status -1, and
        // Describe then shows which signal it was.
        EXPECT_TRUE(run.exited && run.status == 2) << run.Describe();
        // Only the first line of standard error is compared, so further lines after it do not
        // matter. Without a line break, substr takes the whole text.
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "edgecart: " + c.message);
    }
}

TEST(CommandLineTest, AStopAskedForWhileTheGameLoadsEndsItNormally) {
    TempFolder folder;
    // Far more frames than can be played within the default time-out of 20 seconds, so an exit
    // with status 0 can only come from the signal.
    std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string(), 100000000);
    // The SIGTERM is sent before the program starts, blocked so that it waits: it arrives at the first
    // moment the game can take it.
    GameRun run = RunGame(arguments, [] {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        // Blocking has to come before raise, or the default action would kill the child here. Both
        // the signal mask and a pending signal survive execv, so the game starts with the SIGTERM
        // already waiting.
        sigprocmask(SIG_BLOCK, &term, nullptr);
        raise(SIGTERM);
    });
    // A game that left SIGTERM to its default action would be reported as ended by a signal, with
    // exited false.
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
}

TEST(CommandLineTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempFolder folder;
    std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string());
    arguments.insert(arguments.end(), {"--screenshot", (folder / "shot.png").string()});
    GameRun run = RunGame(arguments);
    // Status 1, not the 2 of a bad command line: the option itself is well formed, and it is the
    // run that fails to deliver its output.
    EXPECT_TRUE(run.exited && run.status == 1) << run.Describe();
    EXPECT_NE(run.errors.find("error: --screenshot: no frame has been drawn"), std::string::npos)
        << run.Describe();
}

TEST(CommandLineTest, TheSummaryTellsHowFastTheRunWentApartFromTheGamesState) {
    TempFolder folder;
    std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string());
    arguments.push_back("--summary");
    GameRun run = RunGame(arguments);
    ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
    // With exceptions turned off, text that is not JSON gives a discarded value. It contains no
    // key, so the next check fails and prints the output instead of throwing.
    nlohmann::json summary = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_TRUE(summary.contains("performance")) << run.output;
    const nlohmann::json& p = summary["performance"];
    // The default of -1 lies below every valid time, so a missing median fails the first check and
    // a missing later field breaks the ascending order.
    double median = p.value("frameTimeMedianMs", -1.0), high = p.value("frameTime99thMs", -1.0),
           max = p.value("frameTimeMaxMs", -1.0);
    EXPECT_GE(median, 0);
    EXPECT_LE(median, high);
    EXPECT_LE(high, max);
    // A default of -1 here keeps a missing field from passing as zero draw calls.
    EXPECT_EQ(p.value("drawCallsPerFrame", -1.0), 0) << "nothing is drawn headless";
    EXPECT_GT(p.value("peakMemoryMiB", 0.0), 1);
}

TEST(CommandLineTest, EditModeDrawsTheSceneAndRunsNoneOfTheGame) {
    TempFolder folder;
    for (const char* scene : {"scenes/Traffic.json", "scenes/PhysicsDemo.json"}) {
        SCOPED_TRACE(scene);
        // Thirty frames are asked for, yet the summary must report 0 frames and 0 seconds: in edit
        // mode frames pass without the game's own count or clock moving.
        std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string(), 30);
        arguments.insert(arguments.end(), {"--edit", scene, "--summary"});
        GameRun run = RunGame(arguments);
        ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
        nlohmann::json summary = nlohmann::json::parse(run.output, nullptr, false);
        EXPECT_EQ(summary.value("frames", -1), 0) << run.output;
        EXPECT_EQ(summary.value("seconds", -1.0), 0) << run.output;
        EXPECT_EQ(summary.value("errors", -1), 0) << run.Describe();
    }
    std::vector<std::string> selecting = HeadlessRun((folder / "store.db").string(), 3);
    selecting.insert(selecting.end(), {"--edit", "scenes/Traffic.json", "--select", "Roads"});
    GameRun selected = RunGame(selecting);
    EXPECT_TRUE(selected.exited && selected.status == 0) << selected.Describe();
    // An object path that is not in the scene counts as a bad command line and gives status 2,
    // although the scene has to be opened to find out. A scene file that is missing, further down,
    // gives status 1.
    GameRun unknown =
        RunGame({"--headless", "--frames", "1", "--edit", "scenes/Traffic.json", "--select", "Nowhere/Car"});
    EXPECT_TRUE(unknown.exited && unknown.status == 2) << unknown.Describe();
    EXPECT_NE(unknown.errors.find("--select: no object at 'Nowhere/Car' in scenes/Traffic.json"),
              std::string::npos)
        << unknown.Describe();
    GameRun missing = RunGame({"--headless", "--frames", "1", "--edit", "scenes/Nowhere.json"});
    EXPECT_TRUE(missing.exited && missing.status == 1) << missing.Describe();
    EXPECT_NE(missing.errors.find("scenes/Nowhere.json"), std::string::npos) << missing.Describe();
}

} // namespace
} // namespace ec::test
