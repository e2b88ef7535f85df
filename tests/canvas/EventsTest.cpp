/*
 * Follows pointer events from a sample or platform input through hit testing to the control and on
 * to its listeners, both those added in code and those bound by name in scene data. Most tests
 * build a button at the screen's centre, tap there and compare counters or logs. Tests of scene
 * data must announce the errors they provoke before the step that logs them. The fixture's event
 * system has no pointer source, so it sees only the samples a test passes to it.
 */
#include "Button.h"
#include "CanvasFixture.h"
#include "CanvasGroup.h"
#include "EventTrigger.h"
#include "Input.h"
#include "Slider.h"
#include "TestHandlers.h"

namespace ec::test {
namespace {

class EventsTest : public CanvasTest {
protected:
    EventsTest() : canvas(MakeCanvas()), es(MakeEventSystem()) { RegisterTestHandlers(); }

    // Without a parent the button goes directly on the fixture's canvas. The Image gives the
    // pointer something to hit; position and size are in canvas units, which equal screen pixels
    // at scale factor 1.
    Button& MakeButton(const std::string& name, Vector2 pos, GameObject* parent = nullptr) {
        GameObject& go = Element(name, parent ? *parent : canvas, pos, {160, 60});
        go.AddComponent<Image>();
        return go.AddComponent<Button>();
    }
    // The middle of the 540x960 screen, where an element at anchored position (0, 0) of the canvas
    // has its centre. Offsets added to it match anchored positions one to one.
    static constexpr Vector2 kCentre{270, 480};
    GameObject& canvas;
    EventSystem& es;
};

TEST_F(EventsTest, AClickRunsEachListenerOnce) {
    Button& b = MakeButton("Button", {0, 0});
    int first = 0, second = 0;
    // Two taps are made so that a listener that ran twice for one click, or was dropped after its
    // first call, would show in the counts.
    b.onClick.AddListener([&] { ++first; });
    b.onClick.AddListener([&] { ++second; });
    Tap(es, kCentre);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    Tap(es, kCentre);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

TEST_F(EventsTest, RemoveAllListenersStopsLaterClicksButNotTheOneRunning) {
    Button& b = MakeButton("Button", {0, 0});
    std::vector<std::string> log;
    // A take handler that removes every listener of its own button, as reward windows do.
    b.onClick.AddListener([&] {
        log.push_back("take");
        b.onClick.RemoveAllListeners();
    });
    // Added after the remover, so it is still waiting when the list is cleared. It must run in the
    // first click all the same, which means the invocation may not walk the live list.
    b.onClick.AddListener([&] { log.push_back("after"); });
    Tap(es, kCentre);
    Tap(es, kCentre);
    // Both entries come from the first tap; the second finds no listeners and adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"take", "after"}));
    EXPECT_EQ(b.onClick.ListenerCount(), 0u);
    // The id returned by AddListener is the handle for removing that one listener. The event stays
    // usable after RemoveAllListeners, and the last tap must leave the log at two entries.
    auto id = b.onClick.AddListener([&] { log.push_back("new"); });
    b.onClick.RemoveListener(id);
    Tap(es, kCentre);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventsTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Button& a = MakeButton("A", {0, 0});
    // B lies 200 above A and both are 60 high, so they do not overlap and each sample hits exactly
    // one of them.
    Button& b = MakeButton("B", {0, 200});
    int clicks = 0;
    a.onClick.AddListener([&] { ++clicks; });
    b.onClick.AddListener([&] { ++clicks; });
    es.ProcessPointer({kCentre, true, true, false});
    es.ProcessPointer({kCentre + Vector2(0, 200), false, false, true});
    EXPECT_EQ(clicks, 0) << "pressed on A, released on B";
    a.interactable = false;
    Tap(es, kCentre);
    EXPECT_EQ(clicks, 0) << "not interactable";
    // The button's own flag is turned back on so that the group added next is the only thing that
    // can stop the click.
    a.interactable = true;
    a.gameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap(es, kCentre);
    EXPECT_EQ(clicks, 0) << "its group is not interactable";
    // B has no group above it and still clicks, which shows that the block on A does not spread to
    // its sibling. This is the only click counted in the whole test.
    Tap(es, kCentre + Vector2(0, 200));
    EXPECT_EQ(clicks, 1);
}

// Calls bound in scene data are checked once the scene has loaded, not only when the control is used:
// each one whose object or operation is missing is reported with the file, the object and the field,
// also on a control of a kind met before without calls.
TEST_F(EventsTest, ALoadedSceneReportsEveryCallThatCannotRun) {
    // One line for each broken call, in the order of the objects in the scene and of the calls on
    // each object. Play has six calls, of which the first two are valid and have no line here; on
    // Zone only the PointerUp call is broken.
    const std::vector<std::string> expected = {
        "bindings.json: object 'Canvas/Play': field 'Button.onClick': the target 'Shop' of the call to "
        "'Open' is missing",
        "bindings.json: object 'Canvas/Play': field 'Button.onClick': no operation 'Missing' on 'Managers'",
        "bindings.json: object 'Canvas/Play': field 'Button.onClick': no operation 'Hit' on the Slider of "
        "'Managers'",
        "bindings.json: object 'Canvas/Play': field 'Button.onClick': the target (object) of the call to "
        "'Hit' is missing",
        "bindings.json: object 'Canvas/Hidden': field 'Slider.onValueChanged': the target 'Inactive' of the "
        "call to 'SetLevel' is missing",
        "bindings.json: object 'Canvas/Zone': field 'EventTrigger.callback': no operation 'Press' on "
        "'Managers'",
    };
    // The checks log while the scene loads, so the errors have to be announced before LoadScene.
    for (const std::string& line : expected)
        ExpectError(line);
    // Quiet is a Button without calls placed ahead of Play, so a check that settled a component
    // type on its first instance would miss Play's errors. Hidden is inactive, yet its slider's
    // call is checked as well. The object Inactive does exist in the data, but as a call target an
    // inactive object counts as missing.
    LoadScene(R"({"objects": [
        {"name": "Managers", "components": [{"component": "Counter"}]},
        {"name": "Inactive", "active": false, "components": [{"component": "Counter"}]},
        {"name": "Canvas", "components": [{"component": "RectTransform"}, {"component": "Canvas"}], "children": [
            {"name": "Quiet", "components": [{"component": "RectTransform"}, {"component": "Button"}]},
            {"name": "Play", "components": [{"component": "RectTransform"}, {"component": "Button", "onClick": [
                {"target": "Managers", "method": "Hit"},
                {"targetPath": "Managers", "component": "Counter", "method": "Add", "argument": 1},
                {"targetPath": "Shop", "method": "Open"},
                {"targetPath": "Managers", "method": "Missing"},
                {"targetPath": "Managers", "component": "Slider", "method": "Hit"},
                {"method": "Hit"}]}]},
            {"name": "Hidden", "active": false, "components": [{"component": "RectTransform"},
                {"component": "Slider", "onValueChanged": [{"targetPath": "Inactive", "method": "SetLevel"}]}]},
            {"name": "Zone", "components": [{"component": "RectTransform"}, {"component": "EventTrigger",
                "triggers": [{"eventID": "PointerDown", "callback": [{"target": "Managers", "method": "Hit"}]},
                             {"eventID": "PointerUp", "callback": [{"target": "Managers", "method": "Press"}]}]}]}
        ]}]})",
              "bindings.json");
    EXPECT_EQ(Errors(), expected) << "in scene order, nothing called";
    // The check only resolves targets and operations. Counter keeps a record of what was called on
    // it, so an empty list proves that the valid calls were not run either.
    EXPECT_TRUE(GameObject::Find("Managers")->GetComponent<Counter>()->calls.empty());
}

TEST_F(EventsTest, AThrowingListenerIsLoggedAndTheOthersRun) {
    ExpectError("Exception in Button.event listener on 'Canvas/Button': boom");
    Button& b = MakeButton("Button", {0, 0});
    int ran = 0;
    // The throwing listener is added first, so the second one runs only if the exception is caught
    // around each listener and not around the whole invocation.
    b.onClick.AddListener([] { throw std::runtime_error("boom"); });
    b.onClick.AddListener([&] { ++ran; });
    Tap(es, kCentre);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Logged("Exception in Button.event listener on 'Canvas/Button': boom"))
        << ::testing::PrintToString(Texts());
}

TEST_F(EventsTest, SceneDataBindsClicksToOperationsByName) {
    // The same broken call is reported twice in different words: at load with the file, object and
    // field, and again when the tap tries to run it. This line is the one from the tap, the next
    // one is from the load.
    ExpectError("Canvas event: no operation 'Missing' on 'Managers'");
    ExpectError(
        "test.json: object 'MainCanvas/PlayButton': field 'Button.onClick': no operation 'Missing' on "
        "'Managers'");
    Scene& s = LoadScene(R"({"objects": [
        {"name": "Managers", "components": [{"component": "Counter"}]},
        {"name": "MainCanvas", "components": [{"component": "RectTransform"}, {"component": "Canvas"},
                                             {"component": "GraphicRaycaster"}],
         "children": [
            {"name": "PlayButton", "components": [
                {"component": "RectTransform", "sizeDelta": [200, 80]},
                {"component": "Image", "color": "#4CAF50"},
                {"component": "Button", "onClick": [
                    {"target": "Managers", "method": "Hit"},
                    {"target": "Managers", "component": "Counter", "method": "Add", "argument": 5},
                    {"targetPath": "Managers", "method": "Missing"}]}]},
            {"name": "Speed", "components": [
                {"component": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 40]},
                {"component": "Slider", "minValue": 0, "maxValue": 10,
                 "onValueChanged": [{"target": "Managers", "method": "SetLevel"}]}]}]},
        {"name": "EventSystem", "components": [{"component": "EventSystem"}]}]})");
    // Roots keep the order of the data: 0 is Managers, 1 is MainCanvas, 2 is EventSystem.
    auto* es2 = s.Roots()[2]->GetComponent<EventSystem>();
    // The loaded event system would otherwise read the platform pointer during RunFrames; without
    // a source it takes only the samples from Tap.
    es2->SetPointerSource(nullptr);
    RunFrames(1);
    Tap(*es2, kCentre);
    Counter& counter = *s.Roots()[0]->GetComponent<Counter>();
    // The calls run in the order of the data, and the broken third one does not undo the two
    // before it. Add receives the argument written in the data.
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Hit", "Add 5"}));
    EXPECT_TRUE(Logged("Canvas event: no operation 'Missing' on 'Managers'"))
        << ::testing::PrintToString(Texts());
    // The binding has no argument of its own, so the value of the event is handed over. 2.5 lies
    // within 0..10 and arrives unchanged.
    s.Roots()[1]->transform().Find("Speed")->gameObject().GetComponent<Slider>()->SetValue(2.5f);
    EXPECT_EQ(counter.calls.back(), "SetLevel 2.500000") << "the slider passes its value";
}

TEST_F(EventsTest, InstantiatedButtonCallsIntoItsOwnCopy) {
    GameObject& tpl = LoadTemplate(R"({"name": "Popup", "components": [{"component": "RectTransform"},
        {"component": "Counter"}], "children": [{"name": "Ok", "components": [
            {"component": "RectTransform", "sizeDelta": [100, 100]}, {"component": "Image"},
            {"component": "Button", "onClick": [{"target": "", "method": "Hit"}]}]}]})");
    // The copy goes under the fixture's canvas, so its 100x100 Ok button is centred on the screen
    // and the tap hits it through that canvas's raycaster.
    GameObject& popup = Instantiate(tpl, &canvas.transform());
    int runtime = 0;
    tpl.transform().Find("Ok")->gameObject().GetComponent<Button>()->onClick.AddListener([&] { ++runtime; });
    Tap(es, kCentre);
    // A call from the data follows the copy: it reaches the Counter of the popup that was clicked,
    // while the template's Counter records nothing.
    EXPECT_EQ(popup.GetComponent<Counter>()->calls, (std::vector<std::string>{"Hit"}));
    EXPECT_TRUE(tpl.GetComponent<Counter>()->calls.empty());
    EXPECT_EQ(runtime, 0) << "run-time listeners stay with the event they were added to";
}

TEST_F(EventsTest, PointerDownReachesAnyComponentAndTheRelayForwardsClicks) {
    // There is no Button or other control on this object. The press must reach both the watcher
    // and the trigger, since two components on one object may handle the same event.
    Image& img = ImageElement("Gift", canvas, {0, 0}, {100, 100});
    auto& watcher = img.gameObject().AddComponent<PressWatcher>();
    auto& relay = img.gameObject().AddComponent<EventTrigger>();
    int clicks = 0, downs = 0;
    relay.AddListener(EventTriggerType::PointerClick, [&](const PointerEventData&) { ++clicks; });
    relay.AddListener(EventTriggerType::PointerDown, [&](const PointerEventData&) { ++downs; });
    Tap(es, kCentre + Vector2(10, 0));
    // ASSERT rather than EXPECT, because the next line indexes the first press and would read past
    // the end of an empty vector.
    ASSERT_EQ(watcher.presses.size(), 1u);
    EXPECT_EQ(watcher.presses[0], kCentre + Vector2(10, 0));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ThePressedControlIsSelectedUntilAPressElsewhere) {
    Button& b = MakeButton("Button", {0, 0});
    Tap(es, kCentre);
    EXPECT_EQ(es.CurrentSelectedGameObject(), &b.gameObject());
    // Nothing lies under (5, 5), so the press clears the selection instead of moving it to another
    // object.
    Tap(es, {5, 5});
    EXPECT_EQ(es.CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventsTest, PressFeedbackTintsAndShrinksWhileHeldAndLeavesOtherScalesAlone) {
    Button& b = MakeButton("Button", {0, 0});
    Image& img = *b.gameObject().GetComponent<Image>();
    RunFrames(1);
    es.ProcessPointer({kCentre, true, true, false});
    // Ten frames are enough for the tint and the scale to reach their end values, which allows the
    // exact comparison of the colour. The pressed scale is 0.95 of the button's normal 1.
    RunFrames(10);
    EXPECT_EQ(img.Tint(), b.colors.pressedColor);
    EXPECT_NEAR(b.transform().LocalScale().x, 0.95f, 1e-5f);
    // The panel hides the button by scale while it is held: that scale wins when it is let go.
    b.transform().SetLocalScale({0, 0, 1});
    // On release the control would normally go back to its full scale. As the scale was changed
    // from outside during the press, it must leave the zero scale alone, or the hidden button
    // would show up again.
    es.ProcessPointer({kCentre, false, false, true});
    RunFrames(10);
    EXPECT_EQ(b.transform().LocalScale(), Vector3(0, 0, 1));
    b.transform().SetLocalScale({1, 1, 1});
    RunFrames(10);
    EXPECT_EQ(b.transform().LocalScale(), Vector3(1, 1, 1)) << "a resting control does not touch its scale";
    EXPECT_EQ(img.Tint(), b.colors.highlightedColor) << "the pointer still rests over it";
}

TEST_F(EventsTest, ThePlatformPointerDrivesTheEventSystemEachFrame) {
    Input::Install(*engine);
    auto& platform = Create("PlatformEvents").AddComponent<EventSystem>(); // reads Input by default
    // The fixture's own event system is turned off, which leaves the platform one as the sole
    // source of clicks.
    es.SetEnabled(false);
    Button& b = MakeButton("Button", {0, 0});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    // Press and release are both queued before any frame runs, like a tap shorter than a frame.
    // They must still come out as one full click and not cancel each other.
    Input::Push(InputEvent::Down(kCentre));
    Input::Push(InputEvent::Up(kCentre));
    RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(platform.IsPointerOverGameObject());
    // Input is reached through static functions and not through the fixture, so it is reset here
    // to keep this test's state from reaching the next one. The checks above are EXPECTs, which do
    // not return early and skip this line.
    Input::Reset();
}

} // namespace
} // namespace ec::test
