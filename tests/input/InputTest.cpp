/*
 * Checks pointer, touch, key and swipe input by feeding events and stepping the engine frame by
 * frame. Events are either pushed straight into Input or come from a ScriptedInput source once
 * game time reaches them; a test then runs a frame and reads the state that frame shows. Scripts
 * are also parsed and polled on their own, and SwipeDetector is driven directly with made-up
 * times, before a last test joins script, input step and detector.
 */
#include "Input.h"

#include "SceneTest.h"
#include "ScriptedInput.h"
#include "SwipeDetector.h"
#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

// Input is reached through static calls, so its state would outlive a single test; installing it
// on this fixture's engine and resetting it afterwards ties it to one test.
class InputTest : public SceneTest {
protected:
    InputTest() { Input::Install(*engine); }
    ~InputTest() override { Input::Reset(); }

    // "D" pressed this frame, "H" held, "U" released, "-" none: one letter per frame.
    std::string Trace(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            // "?" marks a contradiction: pressed this frame but not held, or released yet still
            // held. No expected trace contains it, so such a frame fails the comparison.
            out += Input::GetMouseButtonDown(0) ? (Input::GetMouseButton(0) ? "D" : "?")
                   : Input::GetMouseButtonUp(0) ? (Input::GetMouseButton(0) ? "?" : "U")
                   : Input::GetMouseButton(0)   ? "H"
                                                : "-";
        }
        return out;
    }
};

// The first letter stands for game time 1/60 s. In the first case the press at 0.02 is due by the
// second frame (0.033) and the release at 0.08 by the fifth (0.083), giving "-DHHU---". When a
// press and release fall due together, as at 0.03 and 0.031, the release waits for the next frame
// so that neither is lost; four such events spread over four frames. A release without a press
// leaves no trace.
TEST_F(InputTest, PressedAndReleasedLastExactlyOneFrameAndHeldFillsTheFramesBetween) {
    struct Case {
        const char* script;
        const char* trace;
    };
    // Frames are 1/60 s: frame n runs at game time n / 60.
    const Case cases[] = {
        {R"([{"t": 0.02, "type": "down", "x": 10, "y": 20}, {"t": 0.08, "type": "up"}])", "-DHHU---"},
        {R"([{"t": 0.0, "type": "down", "x": 1, "y": 1}])", "DHHHHHHH"},
        {R"([{"t": 0.03, "type": "down", "x": 1, "y": 1}, {"t": 0.031, "type": "up"}])", "-DU-----"},
        {R"([{"t": 0.03, "type": "down", "x": 1, "y": 1}, {"t": 0.031, "type": "up"},
             {"t": 0.032, "type": "down", "x": 1, "y": 1}, {"t": 0.033, "type": "up"}])",
         "-DUDU---"},
        {R"([{"t": 0.02, "type": "up", "x": 1, "y": 1}])", "--------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Input::Install(*engine);
        // Times in the cases count from the start of the case.
        auto script = nlohmann::json::parse(c.script);
        // The engine's clock runs on from case to case: each uses eight traced frames and two
        // closing ones, so by the second case about 0.167 s have passed and unshifted times would
        // be partly over already.
        for (auto& e : script)
            e["t"] = e["t"].get<double>() + engine->GetTime().time;
        Input::AddSource(ScriptedInput::Parse(script));
        EXPECT_EQ(Trace(8), c.trace);
        // The second case ends with the button still down, so a release is pushed and given frames
        // to take effect before the next case starts.
        Input::Push(InputEvent::Up({0, 0}));
        RunFrames(2);
    }
}

TEST_F(InputTest, PositionIsInPixelsAndTheMouseActsAsATouch) {
    Input::Push(InputEvent::Down({100, 200}));
    RunFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::Push(InputEvent::Move({110, 190}));
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the step since the previous frame: (110 - 100, 190 - 200).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    Input::Push(InputEvent::Up({110, 190}));
    RunFrames(1);
    // A finished touch stays listed for the frame of its release, so that Ended can be read; one
    // frame later it is gone and index 0 is out of range.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, KeysArePressedForOneFrame) {
    Input::Push(InputEvent::KeyPress(KeyCode::Space));
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::Push(InputEvent::KeyRelease(KeyCode::Space));
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // In the frame of the release the key already counts as not held, just as in the frame of the
    // press it already counts as held.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    // "key" in a script is a press and a release: seen over two frames.
    Input::AddSource(
        ScriptedInput::Parse(nlohmann::json::parse(R"([{"t": 0, "type": "key", "key": "Space"}])")));
    // Three frames have run by now, so the entry's time of 0 is already past; it is still
    // delivered, starting with the next frame.
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, BadScriptsAreRefusedNamingTheEntry) {
    // The numeric entries are valid JSON that does not fit its target: 1e39 exceeds the largest
    // float, about 3.4e38, and 1e30 is beyond any ordinary integer button number. A position is
    // required for a press, whereas the trace test above has a release without one.
    const char* bad[] = {
        R"({"taps": []})",
        R"([{"type": "down", "x": 1, "y": 1}])",
        R"([{"t": -1, "type": "down", "x": 1, "y": 1}])",
        R"([{"t": 0, "type": "press", "x": 1, "y": 1}])",
        R"([{"t": 0, "type": "down", "x": 1}])",
        R"([{"t": 0, "type": "down"}])",
        R"([{"t": 0, "type": "key", "key": "Hyperspace"}])",
        R"([{"t": 0, "type": "move", "x": 1, "y": 1, "z": 3}])",
        R"([{"t": 0, "type": "down", "x": 1, "y": 1, "button": "left"}])",
        R"([{"t": 0, "type": "down", "x": 1, "y": 1, "button": true}])",
        R"([{"t": 0, "type": "down", "x": 1, "y": 1, "button": 1e30}])",
        R"([{"t": 0, "type": "down", "x": 1e39, "y": 1}])",
        R"([{"t": 0, "type": "move", "x": 1, "y": -1e39}])",
    };
    // Only ScriptedInputError is caught, so an exception of another type, such as one from the
    // JSON library, would fail the test. The name given to Parse must appear in the message.
    for (const char* s : bad) {
        try {
            ScriptedInput::Parse(nlohmann::json::parse(s), "taps.json");
            ADD_FAILURE() << "accepted " << s;
        } catch (const ScriptedInputError& e) {
            EXPECT_NE(std::string(e.what()).find("taps.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ScriptedInput::Load("/nonexistent/input.json"), ScriptedInputError);

    TempFolder folder;
    std::string deep = (folder / "deep.json").string();
    // The brackets balance, so depth is the only thing wrong with this text. The temporary stream
    // closes the file at the end of the statement, before Load opens it.
    std::ofstream(deep) << std::string(100000, '[') << std::string(100000, ']');
    try {
        ScriptedInput::Load(deep);
        ADD_FAILURE() << "a script nested 100000 deep was read";
    } catch (const ScriptedInputError& e) {
        EXPECT_EQ(std::string(e.what()), deep + ": arrays and objects nested deeper than 512 levels");
    }
}

// The later event is listed first, so the script must sort its entries. This also covers the form
// with an "events" object around the array.
TEST_F(InputTest, ScriptedEventsComeInTimeOrder) {
    auto script = ScriptedInput::Parse(nlohmann::json::parse(R"({"events": [
        {"t": 0.5, "type": "up", "x": 5, "y": 5}, {"t": 0.1, "type": "down", "x": 1, "y": 1}]})"));
    std::vector<InputEvent> out;
    script->Poll(0.2, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEventType::PointerDown);
    EXPECT_FALSE(script->Finished());
    // Poll appends to out and hands over each event once: the release joins the press already
    // there, making two.
    script->Poll(10, out);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(script->Finished());
}

TEST(SwipeDetectorTest, DirectionsFollowTheEightSectors) {
    struct Case {
        Vector2 delta;
        SwipeDirection dir;
    };
    // Positive y is up. Eight equal sectors would have their borders 22.5 degrees from each axis:
    // (100, 30) lies about 17 degrees above Right and stays Right, while (-100, -90) lies 42
    // degrees below Left and becomes DownLeft.
    const Case cases[] = {{{100, 0}, SwipeDirection::Right},     {{100, 30}, SwipeDirection::Right},
                          {{100, 100}, SwipeDirection::UpRight}, {{0, 100}, SwipeDirection::Up},
                          {{-30, 100}, SwipeDirection::Up},      {{-100, 100}, SwipeDirection::UpLeft},
                          {{-100, 0}, SwipeDirection::Left},     {{-100, -90}, SwipeDirection::DownLeft},
                          {{0, -100}, SwipeDirection::Down},     {{80, -100}, SwipeDirection::DownRight},
                          {{0, 0}, SwipeDirection::None}};
    for (const Case& c : cases)
        EXPECT_EQ(SwipeDetector::DirectionOf(c.delta), c.dir) << c.delta.x << "," << c.delta.y;
}

TEST(SwipeDetectorTest, ReportsFastLongEnoughDragsWithTheirVelocity) {
    SwipeDetector d;
    std::vector<std::pair<SwipeDirection, Vector2>> got;
    int id = d.AddListener([&](SwipeDirection dir, Vector2 v) { got.emplace_back(dir, v); });
    // The arguments are pressed, released, position and time in seconds. Velocity covers the whole
    // drag, 100 px in 0.25 s making 400 px/s; the last stretch alone would give about 333.
    d.Update(true, false, {100, 100}, 1.0);
    d.Update(false, false, {150, 100}, 1.1);
    d.Update(false, true, {200, 100}, 1.25);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, SwipeDirection::Right);
    EXPECT_NEAR(got[0].second.x, 400, 1e-3f);
    EXPECT_EQ(d.LastDirection(), SwipeDirection::Right);
    d.Update(false, false, {200, 100}, 1.3);
    EXPECT_EQ(d.LastDirection(), SwipeDirection::None) << "only in the frame of the release";

    // The first drag has speed, 30 px in 0.1 s, but not the length; the second has the length, 300
    // px, but takes 1.5 s, only 200 px/s.
    d.Update(true, false, {0, 0}, 2.0);
    d.Update(false, true, {0, 30}, 2.1);
    d.Update(true, false, {0, 0}, 3.0);
    d.Update(false, true, {0, -300}, 4.5);
    EXPECT_EQ(got.size(), 1u) << "too short, then too slow";
    // Removing the listener stops the calls but not the detection: 300 px down in 0.2 s still sets
    // the last direction.
    d.RemoveListener(id);
    d.Update(true, false, {0, 0}, 5.0);
    d.Update(false, true, {0, -300}, 5.2);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(d.LastDirection(), SwipeDirection::Down);
}

TEST_F(InputTest, TheInputStepFeedsTheSwipeDetector) {
    std::vector<SwipeDirection> got;
    Input::Swipes().AddListener([&](SwipeDirection d, Vector2) { got.push_back(d); });
    Input::AddSource(ScriptedInput::Parse(nlohmann::json::parse(
        R"([{"t": 0.0, "type": "down", "x": 300, "y": 300}, {"t": 0.05, "type": "move", "x": 300, "y": 400},
            {"t": 0.1, "type": "up", "x": 300, "y": 500}])")));
    // Long enough for the release at 0.1 s to be processed. The drag covers 200 px upwards in
    // about 0.1 s and must be reported exactly once.
    RunSeconds(0.2f);
    EXPECT_EQ(got, std::vector<SwipeDirection>{SwipeDirection::Up});
}

} // namespace
} // namespace ec::test
