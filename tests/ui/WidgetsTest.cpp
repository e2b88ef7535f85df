/*
 * Checks the small interface components one at a time, on objects built in code instead of loaded
 * from assets. Where a component needs its references during set-up, its object is created
 * inactive, the fields are filled in and only then is it activated. The tests then press buttons
 * or run frames and compare fields, animator states and object visibility. Settings and cached
 * values live in stores outside the objects, so the tests write the values they depend on before
 * the component reads them.
 */
#include "AssetStore.h"
#include "Camera.h"
#include "InterfaceTest.h"
#include "Shader.h"
#include "Sound.h"
#include "Text.h"
#include "economy/MainData.h"
#include "ui/GenericUI.h"
#include "ui/PanelBase.h"
#include "ui/SetValueWithAnim.h"
#include "ui/SoundButton.h"
#include "ui/TargetPanelUI.h"
#include "ui/UIColorInvert.h"
#include "ui/VibrationButton.h"

namespace ec::test {
namespace {

class WidgetsTest : public InterfaceTest {};

TEST_F(WidgetsTest, GenericUIDrivesParametersAndFormatsNumbers) {
    ExpectError("GenericUI.ChangeTextFormat: \"lots\" is not a number");
    Animator& a = Create("Panel").AddComponent<Animator>();
    a.controller = PanelController();
    GenericUI::Show(a);
    EXPECT_TRUE(a.GetBool("IsShow"));
    GenericUI::ShowToggle(a);
    GenericUI::ShowToggle(a);
    EXPECT_TRUE(a.GetBool("IsShow")) << "two toggles leave it as it was";
    GenericUI::Hide(a);
    EXPECT_FALSE(a.GetBool("IsShow"));
    // Flips whichever parameter is named; it was false after the hide, so it becomes true.
    // StopAnim then clears it by name.
    GenericUI::NameToggle(a, "IsShow");
    EXPECT_TRUE(a.GetBool("IsShow"));
    GenericUI::StopAnim(a, "IsShow");
    EXPECT_FALSE(a.GetBool("IsShow"));

    Text& t = Create("Label").AddComponent<Text>();
    // With one extra text it goes after the number, with two the first goes before and the second
    // after. 1500 is shortened to 1.50k, while 250 is printed as it is.
    GenericUI::ChangeTextFormat(t, "1500", " coins");
    EXPECT_EQ(t.text, "1.50k coins");
    GenericUI::ChangeTextFormat(t, "250", "+", "$");
    EXPECT_EQ(t.text, "+250$");
    GenericUI::ChangeTextFormat(t, "lots", "");
    EXPECT_EQ(t.text, "+250$") << "a value that is not a number leaves the label";
    EXPECT_EQ(Errors(), (std::vector<std::string>{"GenericUI.ChangeTextFormat: \"lots\" is not a number"}));
}

TEST_F(WidgetsTest, PanelBaseOpensClosesAndOwnsItsCloseButton) {
    GameObject& window = Create("Window");
    window.SetActive(false);
    Animator& a = window.AddComponent<Animator>();
    a.controller = PanelController("IsOpen");
    Button& close = Create("Close", &window).AddComponent<Button>();
    int stale = 0;
    // Attached before the panel has started; if it survived, a press on the close button would run
    // foreign code along with the close.
    close.onClick.AddListener([&] { ++stale; });
    PanelBase& panel = window.AddComponent<PanelBase>();
    panel.closePanelButton = &close;
    panel.panelAnimator = &a;
    window.SetActive(true);
    // The panel takes over its close button on the first frame, so nothing is pressed before it.
    RunFrames(1);

    panel.OpenPanel("unused");
    EXPECT_TRUE(panel.panelIsOpen);
    EXPECT_TRUE(a.GetBool("IsOpen"));
    EXPECT_EQ(Haptics::MediumCount(), 1);

    close.Press();
    EXPECT_FALSE(panel.panelIsOpen);
    EXPECT_FALSE(a.GetBool("IsOpen"));
    EXPECT_EQ(stale, 0) << "the first frame replaced the close button's listeners";

    panel.OpenPanel("");
    panel.GetReward();
    EXPECT_FALSE(panel.panelIsOpen);
    panel.GetDoubleReward();
    // The counter runs through the whole test: it stood at 1 after the first opening, and the four
    // actions since then added three pulses.
    EXPECT_EQ(Haptics::MediumCount(), 4);
}

TEST_F(WidgetsTest, VibrationSwitchShowsTheHalfThatChangesTheSetting) {
    MainData& data = Create("MainData").AddComponent<MainData>();
    GameObject& settings = Create("Settings");
    settings.SetActive(false);
    Animator& a = settings.AddComponent<Animator>();
    a.controller = PanelController();
    Button& open = Create("SettingsButton", &settings).AddComponent<Button>();
    Button& on = Create("On", &settings).AddComponent<Button>();
    Button& off = Create("Off", &settings).AddComponent<Button>();
    VibrationButton& v = settings.AddComponent<VibrationButton>();
    v.button = &open;
    v.buttonOn = &on;
    v.buttonOff = &off;
    v.animator = &a;
    settings.SetActive(true);

    data.isVibration = true;
    open.Press();
    EXPECT_TRUE(v.isOpenedSettings);
    // No frame has run since the press, so the panel must change state within the click itself.
    EXPECT_EQ(StateOf(a), "Show");
    EXPECT_TRUE(off.gameObject().ActiveSelf());
    EXPECT_FALSE(on.gameObject().ActiveSelf());

    // Pressing a half stores the setting and swaps the halves at once, so the visible one always
    // offers the opposite of the current setting.
    off.Press();
    EXPECT_FALSE(data.isVibration);
    EXPECT_TRUE(on.gameObject().ActiveSelf());
    EXPECT_FALSE(off.gameObject().ActiveSelf());
    on.Press();
    EXPECT_TRUE(data.isVibration);

    open.Press();
    EXPECT_FALSE(v.isOpenedSettings);
    EXPECT_EQ(StateOf(a), "Hide");
    // The setting is changed behind the widget's back while it is closed; the halves must be
    // brought up to date on reopening.
    data.isVibration = false;
    open.Press();
    EXPECT_TRUE(on.gameObject().ActiveSelf()) << "vibration off: the switch offers to turn it on";
    EXPECT_FALSE(off.gameObject().ActiveSelf());
}

TEST_F(WidgetsTest, TheSoundSwitchMutesStoresTheChoiceAndFollowsOtherChanges) {
    // One run without an audio service, where the stored choice alone has to carry the switch, and
    // one with it, where the service must agree as well.
    for (bool withAudio : {false, true}) {
        SCOPED_TRACE(withAudio ? "with the audio service" : "headless");
        // Written before the switch is activated, since it decides which half is shown first.
        KeyValueStore::Shared().SetInt(Sound::kMutedKey, 1); // muted by an earlier run
        Audio* audio =
            withAudio ? &Sound::Install(AssetStore::Install(*engine, AssetsDir()), false) : nullptr;
        if (audio)
            audio->SetMuted(true); // as the executable starts it
        GameObject& settings = Create("Settings");
        settings.SetActive(false);
        Button& on = Create("On", &settings).AddComponent<Button>();
        Button& off = Create("Off", &settings).AddComponent<Button>();
        SoundButton& sound = settings.AddComponent<SoundButton>();
        sound.buttonOn = &on;
        sound.buttonOff = &off;
        settings.SetActive(true);
        RunFrames(1);
        EXPECT_TRUE(on.gameObject().ActiveSelf()) << "muted: the switch offers the sound back";
        EXPECT_FALSE(off.gameObject().ActiveSelf());

        on.Press();
        EXPECT_EQ(KeyValueStore::Shared().GetInt(Sound::kMutedKey), 0);
        EXPECT_FALSE(sound.IsMuted());
        // The stored value is checked right after the press, the halves only after a frame,
        // because they follow the current setting frame by frame.
        RunFrames(1);
        EXPECT_TRUE(off.gameObject().ActiveSelf());
        EXPECT_FALSE(on.gameObject().ActiveSelf());
        off.Press();
        EXPECT_EQ(KeyValueStore::Shared().GetInt(Sound::kMutedKey), 1);
        EXPECT_TRUE(sound.IsMuted());
        if (audio) {
            EXPECT_TRUE(audio->Muted());
            audio->SetMuted(false); // the M key
            RunFrames(1);
            EXPECT_TRUE(off.gameObject().ActiveSelf()) << "the halves follow a change made elsewhere";
        }
        // The service is global, so it is removed again; otherwise later tests would no longer run
        // headless.
        Sound::Uninstall();
    }
}

TEST_F(WidgetsTest, CountingLabelApproachesTheStoredValueExponentially) {
    CacheUtil::Set("money", 1000.0);
    GameObject& go = Create("Money");
    go.SetActive(false);
    Text& label = go.AddComponent<Text>();
    SetValueWithAnim& counter = go.AddComponent<SetValueWithAnim>();
    counter.valueName = "money";
    counter.valueText = &label;
    go.SetActive(true);

    RunFrames(60);
    // Each frame closes 0.1 / 60 of the gap: 1000 * (1 - (1 - 0.1 / 60)^60) ~ 95.2.
    EXPECT_NEAR(counter.curValue, 95.2, 0.2);
    EXPECT_EQ(label.text, GenericUI::FormatMoney(counter.curValue));
    // The counter keeps its fraction of about 95.2; only the text drops it.
    EXPECT_EQ(label.text, "95");

    // Target and value are now equal. The planted text would be overwritten if the label were
    // still refreshed on such a frame.
    CacheUtil::Set("money", counter.curValue);
    label.text = "untouched";
    RunFrames(1);
    EXPECT_EQ(label.text, "untouched") << "a frame whose target equals the value does nothing";
}

TEST_F(WidgetsTest, ColorInvertBlinkRisesHoldsAndFalls) {
    AddCoroutineActions();
    GameObject& go = Create("Flash");
    go.SetActive(false);
    Image& image = go.AddComponent<Image>();
    // A material may be used by several images, so blinking through the shared one would whiten
    // all of them.
    auto shared = std::make_shared<Material>(Shader::Find("UI/Default"));
    image.material = shared;
    UIColorInvert& flash = go.AddComponent<UIColorInvert>();
    // The speed is in units per second: going from 0 to 1 at 5 takes 0.2 s.
    flash.blinkSpeed = 5;
    flash.isClickable = true;
    go.SetActive(true);
    EXPECT_NE(image.material, shared) << "the image draws with a private copy";
    EXPECT_EQ(image.material, flash.material);

    RunFrames(1); // a press comes within a frame, with its frame time
    PointerEventData press;
    flash.OnPointerDown(press);
    double start = engine->GetTime().time;
    // Minus one means not seen yet; each moment is recorded once, on the first frame that shows
    // it.
    double reachedOne = -1, leftOne = -1, reachedZero = -1;
    for (int frame = 0; frame < 60 && reachedZero < 0; ++frame) {
        float shown = flash.material->GetFloat("_OverrideWhite");
        EXPECT_EQ(shown, flash.value) << "every step is written to the material";
        double t = engine->GetTime().time - start;
        if (shown == 1 && reachedOne < 0)
            reachedOne = t;
        if (shown < 1 && reachedOne >= 0 && leftOne < 0)
            leftOne = t;
        // Zero counts only after the value has left one, so a zero before the rise is not taken
        // for the end. The frame limit keeps a blink that never ends from hanging the test.
        if (shown == 0 && leftOne >= 0)
            reachedZero = t;
        RunFrames(1);
    }
    // 0.2 s up (the first step runs in the press), 0.02 s held, 0.2 s down, to the frame.
    EXPECT_NEAR(reachedOne, 0.2 - kFrameTime, kFrameTime + 1e-6);
    // The hold is left one frame late because the value first drops in the step after the 0.02 s
    // are over. The tiny extra tolerance absorbs rounding in the summed times.
    EXPECT_NEAR(leftOne - reachedOne, 0.02 + kFrameTime, kFrameTime + 1e-6);
    EXPECT_NEAR(reachedZero - leftOne, 0.2 - kFrameTime, kFrameTime + 1e-6);
    EXPECT_EQ(flash.value, 0.0f) << "ends at exactly 0";
}

TEST_F(WidgetsTest, ColorInvertFollowsItsValueWhenNotSelfAnimated) {
    GameObject& go = Create("Flash");
    Image& image = go.AddComponent<Image>();
    // Added to an active object, so its set-up has run when the call returns and the material can
    // be checked without a frame.
    UIColorInvert& flash = go.AddComponent<UIColorInvert>();
    ASSERT_NE(flash.material, nullptr) << "a material of its own without an authored one";
    EXPECT_EQ(image.material, flash.material);
    // With no blink running, the field is the input: whatever it holds is copied to the material
    // on the next frame.
    flash.value = 0.4f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(flash.material->GetFloat("_OverrideWhite"), 0.4f);
    PointerEventData press;
    flash.OnPointerDown(press);
    EXPECT_EQ(flash.CurrentPhase(), UIColorInvert::Phase::None) << "not clickable";
}

TEST_F(WidgetsTest, SelfAnimatedColorInvertBlinksAfterRandomPauses) {
    AddCoroutineActions();
    GameObject& go = Create("Flash");
    go.SetActive(false);
    go.AddComponent<Image>();
    UIColorInvert& flash = go.AddComponent<UIColorInvert>();
    flash.isSelfAnimated = true;
    // Equal bounds take the chance out of the pause: nothing may show at 0.45 s, and at 0.55 s the
    // first rise must be under way.
    flash.randomDelay = {0.5f, 0.5f};
    go.SetActive(true);
    RunSeconds(0.45f);
    EXPECT_EQ(flash.value, 0.0f);
    RunSeconds(0.1f);
    EXPECT_GT(flash.value, 0.0f) << "the first blink began after the pause";
}

TEST_F(WidgetsTest, TargetPanelStartsHiddenAndFollowsTheProjection) {
    GameObject& cam = Create("Camera");
    cam.tag = "MainCamera";
    Camera& camera = cam.AddComponent<Camera>();
    GameObject& canvas = MakeCanvas();
    GameObject& marker = Element("Marker", canvas);
    GameObject& holder = Create("TargetPanel");
    holder.SetActive(false);
    TargetPanelUI& panel = holder.AddComponent<TargetPanelUI>();
    panel.target = &marker.transform();
    holder.SetActive(true);
    // The marker is hidden as the panel is activated, so it does not sit at its authored place
    // before there is a target to follow.
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_EQ(TargetPanelUI::Instance().Get(), &panel);

    GameObject& thing = Create("Thing");
    thing.transform().SetPosition({1, 2, 10});
    // Move both shows the marker and places it at the object's screen position, so the expected
    // point is taken from the same camera.
    panel.Move(thing.transform());
    EXPECT_TRUE(marker.ActiveSelf());
    Vector3 expected = camera.WorldToScreenPoint({1, 2, 10});
    EXPECT_NEAR(marker.transform().Position().x, expected.x, 1e-3);
    EXPECT_NEAR(marker.transform().Position().y, expected.y, 1e-3);

    // Unlike the UI manager, which removes a duplicate without a word, this singleton logs the
    // object it destroys.
    Create("Second").AddComponent<TargetPanelUI>().target = &marker.transform();
    EXPECT_TRUE(Logged("Destroying Second, caused by one singleton instance"));
}

} // namespace
} // namespace ec::test
