// When the running game counts as paused: the window's focus and minimising, and the player's Escape; and
// the pause panel of the running game.

#include "PauseState.h"

#include "GameProcess.h"
#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ec::test {
namespace {

TEST(PauseStateTest, FocusMinimiseAndEscapeDriveThePauseHooksOncePerChange) {
    enum class Step { LoseFocus, GainFocus, Minimise, Restore, Escape };
    struct Case {
        Step step;
        bool paused, frozen;
        bool hookCall; // a change the engine's hooks must hear of
    };
    const std::vector<Case> cases = {
        {Step::LoseFocus, true, false, true},  // behind another window: hooks, the race runs on
        {Step::Minimise, true, true, false},   // still paused: no second call; the clock stops
        {Step::Restore, true, false, false},   // back on screen but not yet focused
        {Step::GainFocus, false, false, true}, // resumed
        {Step::Escape, true, true, true},      // the player's pause
        {Step::LoseFocus, true, true, false},
        {Step::GainFocus, true, true, false}, // focus back does not end the player's pause
        {Step::Escape, false, false, true},
    };
    PauseState state;
    bool paused = true;
    ASSERT_FALSE(state.TakeChange(paused)) << "a focused window starts unpaused";
    EXPECT_FALSE(paused);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        switch (c.step) {
        case Step::LoseFocus:
            state.SetFocused(false);
            break;
        case Step::GainFocus:
            state.SetFocused(true);
            break;
        case Step::Minimise:
            state.SetMinimised(true);
            break;
        case Step::Restore:
            state.SetMinimised(false);
            break;
        case Step::Escape:
            state.ToggleByPlayer();
            break;
        }
        const std::string at = "step " + std::to_string(i);
        EXPECT_EQ(state.Paused(), c.paused) << at;
        EXPECT_EQ(state.Frozen(), c.frozen) << at;
        EXPECT_EQ(state.TakeChange(paused), c.hookCall) << at;
        EXPECT_EQ(paused, c.paused) << at;
        EXPECT_FALSE(state.TakeChange(paused)) << at << ": reported once";
    }
}

TEST(PauseStateTest, ThePausePanelsButtonsResumeAndQuitTheRunningGameByPointer) {
    // Escape at one second pauses (the clock stands still, so frames wait) and shows the panel; a tap on
    // one of its buttons follows on the 540x960 screen: resume at y 530, quit at y 405.
    struct Case {
        const char* button;
        int y;
        int frames; // when the run ends
    };
    const Case cases[] = {{"resume", 530, 120}, {"quit", 405, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TempFolder folder;
        const std::string script = (folder / "input.json").string();
        std::ofstream(script) << nlohmann::json::array(
            {{{"t", 1.0}, {"type", "key"}, {"key", "Escape"}},
             {{"t", 1.0}, {"type", "down"}, {"x", 270}, {"y", c.y}},
             {{"t", 1.0}, {"type", "up"}, {"x", 270}, {"y", c.y}}});
        std::vector<std::string> arguments = HeadlessRun((folder / "store.db").string(), 120);
        arguments.insert(arguments.end(), {"--input", script, "--summary"});
        GameRun run = RunGame(arguments, {}, 10);
        ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
        nlohmann::json summary = nlohmann::json::parse(run.output, nullptr, false);
        EXPECT_EQ(summary.value("frames", -1), c.frames) << run.output;
    }
}

} // namespace
} // namespace ec::test
