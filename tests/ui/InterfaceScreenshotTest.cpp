/*
 * Poses the game's interface in known states, renders each pose and compares sampled pixel colours
 * and element positions with what a player should see. SetUp opens the window before it makes the
 * renderer and loads the scene, then hands the linked interface to the tests as `ui`. A test
 * arranges panels through `ui` and calls Capture, which stores the drawn picture in `frame`;
 * PixelAt reads that picture, so it needs a successful Capture first. Position checks read the
 * live rectangles instead. Teardown goes the other way: renderer, engine, then window.
 */
#include "AllTypes.h"
#include "AssetStore.h"
#include "Camera.h"
#include "Color32.h"
#include "GlRenderer.h"
#include "InterfaceTest.h"
#include "Text.h"
#include "Window.h"
#include "economy/MainData.h"

#include <cstdlib>

namespace ec::test {
namespace {

// The interface drawn by the GL renderer in a hidden window (Mesa's software GL under Xvfb, or SDL's
// offscreen driver) at the two portrait sizes it is made for. Each screen is saved as a PNG for a person to
// look at (EDGECART_SCREENSHOT_DIR, else the test temporary folder); the checks sample the pixels where the
// named panels must be. Skipped, saying why, where no GL 3.3 context can be made.
class InterfaceScreenshotTest : public InterfaceTest, public ::testing::WithParamInterface<Vector2Int> {
protected:
    // GTEST_SKIP returns from this function, so everything below the two guards may count on a
    // window of the exact size. After a skip googletest leaves out the test body but still runs
    // TearDown.
    void SetUp() override {
        size = GetParam();
        WindowOptions o = WindowOptions::Hidden(size.x, size.y);
        std::string why;
        window = Window::CreateForTests(o, &why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why
                         << "); run under xvfb-run or with SDL_VIDEODRIVER=offscreen";
        // Element positions are used directly as pixel coordinates of the frame, so a window of
        // another size would put the samples in the wrong places.
        if (window->DrawableSize() != size)
            GTEST_SKIP() << "the window was given " << window->DrawableSize().x << "x"
                         << window->DrawableSize().y << " pixels instead of " << size.x << "x" << size.y;
        RegisterAllTypes();
        // Replaces the 540x960 screen set by the base constructor, so that layout and drawn frame
        // share one size.
        Screen::Set(size.x, size.y, 160);
        auto r = std::make_unique<GlRenderer>(*window);
        r->SetPresent(false);
        // A plain pointer is kept because the next line moves ownership to the engine. It must not
        // be used once TearDown has taken the renderer away.
        renderer = r.get();
        engine->SetRenderer(std::move(r));

        // The interface without the game manager its settings buttons call, which the loader reports.
        ExpectError("the target 'GameManager' of the call to 'OnClick_ChangeVibrationState' is missing");
        // Stored before the scene loads, so the balance is there for components that read it on
        // creation; the first test expects upgrade cards in their buyable green.
        CacheUtil::Set("money", 1250.0);
        LoadScene(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -8], "rotation": [15, 0, 0],
             "components": [{"component": "Camera", "backgroundColor": "#7EC8F0"}]},
            {"name": "Collector", "components": [{"component": "CollectorScript"}]},
            {"template": "ui/MainCanvas.json"},
            {"name": "MainData", "components": [{"component": "MainData"}]},
            {"name": "UpgradeSystem", "components": [{"component": "UpgradeSystem"}]},
            {"name": "Effects", "components": [{"component": "EffectsManager"}]}]})");
        AddCoroutineActions();
        ui = &Create("UI").AddComponent<GeneratedUI>();
        ui->LinkAll();
        log->Clear(); // the shots check that drawing them logs no error
    }
    // Detaches the renderer while the window and its GL context still exist. After a skipped SetUp
    // there is none attached, and the call changes nothing that matters.
    void TearDown() override {
        if (engine)
            engine->SetRenderer(nullptr);
    }
    // Members of a derived class are destroyed before those of its base, so without these resets
    // the window would go while the engine was still alive. The InterfaceTest destructor runs next
    // and checks for the engine being null.
    ~InterfaceScreenshotTest() override {
        engine.reset(); // GPU copies go before the context
        window.reset();
    }

    // Lets the panels' animations settle, draws, keeps the frame and saves it as <name>_<w>x<h>.png.
    void Capture(const std::string& name) {
        RunSeconds(0.8f);
        frame = renderer->CaptureLastFrame();
        // A failed ASSERT leaves only this function, not the test, which is why callers that
        // sample pixels check HasFatalFailure before they touch `frame`.
        ASSERT_NE(frame, nullptr);
        const char* dir = std::getenv("EDGECART_SCREENSHOT_DIR");
        // An unset and an empty variable both select the temporary folder. The slash is added only
        // to the variable's value, because TempDir already ends in a separator.
        std::string folder = dir && *dir ? std::string(dir) + "/" : ::testing::TempDir();
        std::string path =
            folder + name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
        std::string error;
        // EXPECT rather than ASSERT: a picture that cannot be written fails the test, yet the
        // pixel checks still run on the frame in memory.
        EXPECT_TRUE(renderer->SaveLastFrame(path, &error)) << error;
        RecordProperty(name, path);
    }

    // The centre of an element on screen, in pixels from the bottom left.
    static Vector2 Centre(const GameObject& go) {
        // Corners 0 and 2 are the bottom left and top right, so their mean is the centre wherever
        // the pivot lies.
        auto c = go.GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // Cuts the coordinates down to whole pixels and does no range check of its own, so pass a
    // point within the frame.
    Color32 PixelAt(Vector2 p) const {
        return Color32::From(frame->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    // A point inside the element, `fx`, `fy` of its size from its centre.
    static Vector2 Inside(const GameObject& go, float fx, float fy) {
        // An offset of 0.5 reaches the edge. For an element 400 pixels wide, fx = -0.35 gives a
        // point 140 pixels left of the centre.
        auto c = go.GetComponent<RectTransform>()->GetWorldCorners();
        return Centre(go) + Vector2((c[2].x - c[0].x) * fx, (c[2].y - c[0].y) * fy);
    }
    static std::string Show(Color32 c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
    // The rounds row as the UI manager leaves it after a three-round match: win, loss, win.
    void ShowThreeRounds() {
        auto& r = ui->roundsResultsPanel;
        r.results->SetActive(true);
        r.round_4->gameObject().SetActive(false);
        r.round_5->gameObject().SetActive(false);
        auto sprite = [](const char* name) {
            return AssetStore::Get().Load<Sprite>(std::string("ui/sprites/") + name);
        };
        r.round_1->sprite = sprite("RoundWin.json");
        r.round_2->sprite = sprite("RoundLose.json");
        r.round_3->sprite = sprite("RoundWin.json");
    }
    bool OnScreen(const GameObject& go) const {
        auto c = go.GetComponent<RectTransform>()->GetWorldCorners();
        // Half a pixel of slack absorbs rounding in the layout: on a 540 wide screen a right edge
        // at 540.4 passes and one at 541 fails.
        return c[0].x >= -0.5f && c[0].y >= -0.5f && c[2].x <= size.x + 0.5f && c[2].y <= size.y + 0.5f;
    }

    Vector2Int size;
    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
    std::shared_ptr<Texture2D> frame;
    GeneratedUI* ui = nullptr;
};

TEST_P(InterfaceScreenshotTest, TapToStartShowsThePlayButtonOverTheUpgrades) {
    ui->tapToStartPanel.SetPanelActive(true, false);
    ui->upgradesPanel.SetPanelActive(true, false);
    Capture("tap_to_start");
    if (HasFatalFailure())
        return;

    GameObject& play = ui->tapToStartPanel.tapToPlayButton->gameObject();
    ASSERT_TRUE(OnScreen(play));
    Color32 green = PixelAt(Inside(play, -0.35f, 0));
    EXPECT_GT(green.g, 120) << "the play button is green " << Show(green);
    EXPECT_LT(green.r, 150) << Show(green);
    // The expected height is given for a 1080 wide screen: 700 pixels there, 350 on the 540 wide
    // one, each within 2 pixels.
    float scale = size.x / 1080.0f;
    EXPECT_NEAR(Centre(play).y, 700 * scale, 2) << "it sits in the lower third";

    for (Button* card :
         {ui->upgradesPanel.amountUpgradeButton.Get(), ui->upgradesPanel.moveUpgradeButton.Get(),
          ui->upgradesPanel.earningsUpgradeButton.Get()}) {
        SCOPED_TRACE(card->gameObject().name);
        EXPECT_TRUE(OnScreen(card->gameObject()));
        EXPECT_LT(Centre(card->gameObject()).y, Centre(play).y) << "the upgrades lie below the play button";
        Color32 c = PixelAt(Inside(card->gameObject(), 0, 0.1f));
        EXPECT_GT(c.g, 110) << "a buyable card is green " << Show(c);
    }
    // The heads-up display is up: the money pill at the top right, the settings at the top left.
    EXPECT_GT(Centre(*ui->playerStatusPanel.moneyArea).y, size.y * 0.9f);
    EXPECT_LT(Centre(*ui->playerStatusPanel.settingsArea).x, size.x * 0.2f);
}

TEST_P(InterfaceScreenshotTest, LevelWonWindowShowsRewardButtonsAndRounds) {
    ui->levelRewardPanel.SetPanelActive(true, false);
    ui->playerStatusPanel.SetPanelActive(false, true);
    ShowThreeRounds();
    ui->levelRewardPanel.levelRewardTitleText->text = "LEVEL 4";
    ui->levelRewardPanel.levelRewardMoneyText->text = "780";
    Capture("level_won");
    if (HasFatalFailure())
        return;

    GameObject& x3 = ui->levelRewardPanel.levelRewardX3Button->gameObject();
    GameObject& panel = ui->levelRewardPanel.panel->gameObject();
    ASSERT_TRUE(OnScreen(panel));
    Color32 white = PixelAt(Inside(panel, 0.3f, 0.05f));
    EXPECT_GT(white.r, 200) << "the window is light " << Show(white);
    // Red and blue are both checked because a high red alone would also fit the orange button,
    // whose blue must stay under 120.
    EXPECT_GT(white.b, 200) << Show(white);
    Color32 orange = PixelAt(Inside(x3, 0.3f, 0));
    EXPECT_GT(orange.r, 200) << "the tripling button is orange " << Show(orange);
    EXPECT_LT(orange.b, 120) << Show(orange);
    Color32 ribbon = PixelAt(Inside(ui->levelRewardPanel.rewardLevelImage->gameObject(), 0.4f, 0));
    EXPECT_GT(ribbon.g, ribbon.r) << "the title ribbon is green " << Show(ribbon);

    // The round icons sit inside the window, between the title and the reward.
    GameObject& round = ui->roundsResultsPanel.round_2->gameObject();
    // The middle icon of the three stands for the whole row.
    EXPECT_GT(Centre(round).y, Centre(ui->levelRewardPanel.moneyImage->gameObject()).y);
    EXPECT_LT(Centre(round).y, Centre(ui->levelRewardPanel.levelRewardTitleText_2->gameObject()).y);
    // Either way of hiding passes: the money area has left the screen, or the first child of the
    // panel's current object has an x scale of zero or less.
    EXPECT_FALSE(OnScreen(*ui->playerStatusPanel.moneyArea) &&
                 ui->playerStatusPanel.current->transform().GetChild(0).LocalScale().x > 0)
        << "the heads-up display is hidden";
}

// The shots share one interface and run in order, each starting from what the last one left, so
// moving or removing one changes those after it. No pixels are compared here; the pictures are
// saved and the log must stay free of errors.
TEST_P(InterfaceScreenshotTest, OtherScreens) {
    struct Shot {
        const char* name;
        void (*arrange)(GeneratedUI&);
    };
    // Prepares the icons once and hides the row again; the level_lost shot only has to switch it
    // on.
    ShowThreeRounds();
    ui->roundsResultsPanel.results->SetActive(false);
    for (const Shot& shot :
         {Shot{"racing",
               [](GeneratedUI& u) {
                   u.playerStatusPanel.speedSlider->gameObject().SetActive(true);
                   u.playerStatusPanel.speedSlider->SetValue(0.62f);
                   u.playerStatusPanel.distanceTextPanel->gameObject().GetComponent<Animator>()->SetBool(
                       "IsShow", true);
               }},
          Shot{"braking",
               [](GeneratedUI& u) {
                   u.playerStatusPanel.speedSlider->gameObject().SetActive(false);
                   u.playerStatusPanel.brakingSlider->gameObject().SetActive(true);
                   u.playerStatusPanel.brakingSlider->SetValue(0.35f);
                   u.playerStatusPanel.holdToBrake->gameObject().SetActive(true);
                   u.playerStatusPanel.distanceText->text = "4m";
               }},
          Shot{"level_lost",
               [](GeneratedUI& u) {
                   u.playerStatusPanel.SetPanelActive(false, true);
                   u.levelLosePanel.SetPanelActive(true, false);
                   u.roundsResultsPanel.results->SetActive(true);
               }},
          Shot{"settings", [](GeneratedUI& u) {
                   // Undoes the level_lost shot first, then brings back the panel that holds the
                   // settings button before pressing it.
                   u.levelLosePanel.SetPanelActive(false, true);
                   u.roundsResultsPanel.results->SetActive(false);
                   u.playerStatusPanel.SetPanelActive(true, false);
                   u.playerStatusPanel.settingsButton->Press();
               }}}) {
        SCOPED_TRACE(shot.name);
        shot.arrange(*ui);
        Capture(shot.name);
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, InterfaceScreenshotTest,
                         ::testing::Values(Vector2Int(540, 960), Vector2Int(1080, 1920)),
                         [](const ::testing::TestParamInfo<Vector2Int>& p) {
                             // Googletest allows only letters, digits and underscores in these
                             // names, so the sizes read 540x960 and 1080x1920.
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

} // namespace
} // namespace ec::test
