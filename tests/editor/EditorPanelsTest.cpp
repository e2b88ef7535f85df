// The editor's panels in a real window (Mesa's software GL under Xvfb, or SDL's offscreen driver): they
// are drawn over the window, beside the game's portrait view on a wide window, and only a capture asked
// for keeps them; a click in the view selects what it meets. Skipped, saying why, where no GL 3.3 context
// can be made.

#include "AssetStore.h"
#include "Color32.h"
#include "EditorModel.h"
#include "EditorUi.h"
#include "GlRenderer.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "Screen.h"
#include "SdlMouse.h"
#include "TempFolder.h"
#include "Window.h"

#include <SDL2/SDL.h>
#include <fstream>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

class EditorPanelsTest : public SceneTest {
protected:
    // 720 x 9/16 = 405: the game's view spans x 437..842, the panels' columns lie on the bars beside it.
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        RegisterRenderTypes();
        std::string why;
        window = Window::CreateForTests(WindowOptions::Hidden(kWidth, kHeight), &why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why
                         << "); run under xvfb-run or with SDL_VIDEODRIVER=offscreen";
        auto r = std::make_unique<GlRenderer>(*window);
        renderer = r.get();
        engine->SetRenderer(std::move(r));
        std::ofstream(folder / "view.json") << R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5],
           "components": [{"component": "Camera", "backgroundColor": "#336699"}]},
          {"name": "Cube", "components": [{"component": "MeshFilter", "mesh": {"builtin": "Cube"}},
                                          {"component": "MeshRenderer"}]}]})";
        AssetStore::Install(*engine, folder.Path().string());
        model = std::make_unique<EditorModel>(*engine, AssetStore::Get());
        model->Open("view.json");
        ui = std::make_unique<EditorUi>(*window, *model, *engine);
        window->SetEventFilter([this](const SDL_Event& e) { return ui->HandleEvent(e); });
        renderer->SetOverlay([this] { ui->Draw(); });
    }
    void TearDown() override {
        if (!window)
            return;
        renderer->SetOverlay(nullptr);
        window->SetEventFilter(nullptr);
        ui.reset();
        engine->SetRenderer(nullptr);
        Screen::UseHeadless();
    }
    ~EditorPanelsTest() override {
        engine.reset(); // GPU copies go before the context
        window.reset();
    }

    // One frame of the editor; with `keepWindow`, the picture of the window as it was shown.
    std::shared_ptr<Texture2D> Frame(bool keepWindow = true) {
        if (keepWindow)
            renderer->CaptureWindowOnNextPresent();
        model->Frame(kFrameTime);
        return renderer->CaptureLastFrame();
    }
    // A left click as SDL delivers it (window points from the top left), then a frame to take it.
    void Click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            PushLeftButton(window->Handle(), type, x, y);
        window->PumpEvents();
        model->Frame(kFrameTime);
    }
    static Color32 At(const Texture2D& t, int x, int yFromTop) {
        return Color32::From(t.GetPixel(x, kHeight - 1 - yFromTop));
    }

    TempFolder folder;
    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
    std::unique_ptr<EditorModel> model;
    std::unique_ptr<EditorUi> ui;
};

TEST_F(EditorPanelsTest, ThePanelsAreDrawnBesideTheViewAndOnlyAnAskedCaptureKeepsThem) {
    ui->visible = false;
    auto plain = Frame();
    ui->visible = true;
    Frame(); // the first frame measures the panels that size themselves
    auto shown = Frame();
    ASSERT_TRUE(plain && shown);
    ASSERT_EQ(shown->Width(), kWidth);
    ASSERT_EQ(shown->Height(), kHeight);

    // The left column (toolbar, hierarchy) is drawn over the bar; the middle of the view stays the game's.
    int changed = 0, total = 0;
    for (int y = 10; y < kHeight / 2; y += 4)
        for (int x = 10; x < 350; x += 4, ++total)
            changed += At(*plain, x, y) == At(*shown, x, y) ? 0 : 1;
    EXPECT_GT(changed, total / 4) << changed << " of " << total << " pixels of the left column changed";
    EXPECT_EQ(At(*shown, kWidth / 2, kHeight / 2), At(*plain, kWidth / 2, kHeight / 2));
    EXPECT_EQ(At(*shown, kWidth / 2, 20), At(*plain, kWidth / 2, 20));

    // A frame captured without asking is the game's alone: the bar where the toolbar is drawn.
    auto game = Frame(false);
    ASSERT_TRUE(game);
    EXPECT_EQ(At(*game, 60, 30), At(*plain, 60, 30));
    EXPECT_NE(At(*shown, 60, 30), At(*plain, 60, 30));
    // While editing the game's screen canvases are not drawn; playing, they are.
    EXPECT_FALSE(renderer->DrawsScreenCanvases());
    model->Play();
    Frame();
    EXPECT_TRUE(renderer->DrawsScreenCanvases());
}

TEST_F(EditorPanelsTest, AClickInTheViewSelectsWhatItMeetsAndOneOnABarMeetsNothing) {
    Frame();
    Click(kWidth / 2, kHeight / 2);
    ASSERT_NE(model->Selected(), nullptr);
    EXPECT_EQ(model->Selected()->name, "Cube");
    Click(400, kHeight / 2); // the bar left of the view, clear of the panels
    EXPECT_EQ(model->Selected(), nullptr);
}

} // namespace
} // namespace ec::test
