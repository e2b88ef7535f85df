/*
 * Drives a slider, a toggle and an input field both through their setters and through pointer
 * samples given to the event system. The samples go through hit testing, so each control needs an
 * Image under the pointer and positions in screen pixels. Listeners append to a local vector,
 * which shows how often and in what order the events fired as well as the final value.
 */
#include "CanvasFixture.h"
#include "InputField.h"
#include "Slider.h"
#include "Text.h"
#include "Toggle.h"

namespace ec::test {
namespace {

class ControlsTest : public CanvasTest {
protected:
    ControlsTest() : canvas(MakeCanvas()), es(MakeEventSystem()) {}

    // A slider 400 wide at the centre with a fill area and a fill inside it.
    Slider& MakeSlider() {
        GameObject& go = Element("Slider", canvas, {0, 0}, {400, 40});
        go.AddComponent<Image>(); // the track's background, what the pointer hits
        GameObject& area = Element("Fill Area", go, {0, 0}, {0, 0});
        // Element pins both anchors to one point, so they are spread to the parent's corners here.
        // With a size delta of zero the area then always equals the track, and the fill's anchors
        // work as fractions of it.
        area.GetComponent<RectTransform>()->SetAnchorMin({0, 0});
        area.GetComponent<RectTransform>()->SetAnchorMax({1, 1});
        GameObject& fill = Element("Fill", area, {0, 0}, {0, 0});
        fill.AddComponent<Image>();
        auto& s = go.AddComponent<Slider>();
        s.fillRect = fill.GetComponent<RectTransform>();
        return s;
    }
    GameObject& canvas;
    EventSystem& es;
};

TEST_F(ControlsTest, SliderClampsItsValue) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},    {0, 1, false, -3, 0},
        {-5, 5, false, -7, -5},      {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4},
        {0, 10, true, 12.7f, 10},    {0, 1, false, NAN, 0},  {10, 0, false, 20, 10}, // reversed bounds
    };
    // One slider serves all rows, so each row starts from the bounds, mode and value the previous
    // one left. With whole numbers 12.7 still ends at 10, NaN becomes the minimum, and with bounds
    // 10..0 a set of 20 gives 10.
    Slider& s = MakeSlider();
    for (const auto& c : cases) {
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetWholeNumbers(c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.expected)
            << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    }
}

TEST_F(ControlsTest, SliderReportsOnlyChangesAndStretchesItsFill) {
    Slider& s = MakeSlider();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetValue(0.5f);
    s.SetValue(0.5f);
    s.SetValue(7);
    s.SetValueWithoutNotify(0.25f);
    // Four sets give two events: the repeated 0.5 is no change, 7 is clamped to the default
    // maximum 1 before it is reported, and the silent set to 0.25 only moves the fill.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    auto& fill = *s.fillRect;
    EXPECT_EQ(fill.AnchorMax(), Vector2(0.25f, 1));
    s.SetDirection(Slider::Direction::RightToLeft);
    // Right to left, the fill is held to the right edge: a value of 0.25 covers from 1 - 0.25 =
    // 0.75 to 1.
    EXPECT_EQ(fill.AnchorMin(), Vector2(0.75f, 0));
    EXPECT_EQ(fill.AnchorMax(), Vector2(1, 1));
}

TEST_F(ControlsTest, PressingAndDraggingASliderSetsItsValue) {
    Slider& s = MakeSlider();
    s.SetMaxValue(100);
    // The track runs from x = 70 to 470 on screen.
    es.ProcessPointer({{170, 480}, true, true, false});
    // (170 - 70) / 400 = 0.25 of the track, times the maximum of 100.
    EXPECT_FLOAT_EQ(s.Value(), 25);
    es.ProcessPointer({{370, 490}, false, true, false});
    EXPECT_FLOAT_EQ(s.Value(), 75);
    es.ProcessPointer({{900, 490}, false, true, false});
    EXPECT_FLOAT_EQ(s.Value(), 100) << "dragged past the end";
    // The release ends the drag, so the next press is a new one that has to pass the interactable
    // check.
    es.ProcessPointer({{900, 490}, false, false, true});
    s.interactable = false;
    es.ProcessPointer({{170, 480}, true, true, false});
    EXPECT_FLOAT_EQ(s.Value(), 100) << "not interactable";
}

TEST_F(ControlsTest, ToggleFlipsOnClick) {
    GameObject& go = Element("Toggle", canvas, {0, 0}, {60, 60});
    go.AddComponent<Image>();
    Image& check = ImageElement("Checkmark", go, {0, 0}, {40, 40});
    auto& t = go.AddComponent<Toggle>();
    t.graphic = &check;
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The tap lands on the check mark, which lies over the toggle and is a raycast target itself,
    // so the click has to reach the Toggle on the parent. A new toggle starts on, hence the first
    // tap turns it off.
    Tap(es, {270, 480});
    EXPECT_FALSE(t.IsOn());
    EXPECT_EQ(check.Tint().a, 0) << "the check mark is hidden while off";
    t.SetIsOnWithoutNotify(true);
    Tap(es, {270, 480});
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(ControlsTest, InputFieldEditsWithinItsLimit) {
    GameObject& go = Element("Name", canvas, {0, 0}, {300, 60});
    go.AddComponent<Image>();
    Text& label = Element("Text", go, {0, 0}, {280, 50}).AddComponent<Text>();
    auto& field = go.AddComponent<InputField>();
    field.textComponent = &label;
    field.characterLimit = 4;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field.TypeText("ignored");
    EXPECT_EQ(field.GetText(), "") << "typing needs focus";
    Tap(es, {270, 480});
    EXPECT_TRUE(field.IsFocused());
    field.TypeText("Zoë");
    // "Zoë" is three characters but four bytes in UTF-8, so a limit counted in bytes would leave
    // no room for the x. Of "xyz" only the part that fits is taken.
    field.TypeText("xyz");
    EXPECT_EQ(field.GetText(), "Zoëx") << "four characters, counted as characters not bytes";
    field.Backspace();
    EXPECT_EQ(label.text, "Zoë");
    Tap(es, {5, 5}); // a press elsewhere ends the edit
    RunFrames(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoë"}));
}

} // namespace
} // namespace ec::test
