// A window wider than portrait: the game is drawn in a centred portrait viewport between two bars, the
// game's screen is that viewport, a screenshot shows the window as the player sees it, and pointer events
// that SDL delivers to the window reach the game in viewport pixels, or not at all from a bar.
#include "GlFixture.h"
#include "Input.h"
#include "SdlMouse.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

class WideWindowTest : public SceneTest {
protected:
    // 90 x 9/16 = 50.6: the game is 51 pixels wide at x 54..104.
    static constexpr int kWidth = 160, kHeight = 90, kLeft = 54, kGameWidth = 51;

    void SetUp() override {
        RegisterRenderTypes();
        std::string why;
        window = Window::CreateForTests(WindowOptions::Hidden(kWidth, kHeight), &why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why << ")";
        auto r = std::make_unique<GlRenderer>(*window, pipeline);
        renderer = r.get();
        engine->SetRenderer(std::move(r));
        Input::Install(*engine);
    }
    void TearDown() override {
        Input::Reset();
        if (engine)
            engine->SetRenderer(nullptr);
        Screen::UseHeadless();
    }
    ~WideWindowTest() override {
        engine.reset();
        window.reset();
    }

    // A left button event at window points from the top left, then a frame to take it.
    void Mouse(Uint32 type, int x, int y) {
        PushLeftButton(window->Handle(), type, x, y);
        window->PumpEvents();
        RunFrames(1);
    }

    RenderPipeline pipeline;
    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
};

TEST_F(WideWindowTest, TheGameIsDrawnInAPortraitViewportBetweenBars) {
    GameObject& go = Create("Camera");
    go.tag = "MainCamera";
    go.AddComponent<Camera>().backgroundColor = Color(0.2f, 0.6f, 0.3f, 1);
    RunFrames(1);
    EXPECT_EQ(Screen::Width(), kGameWidth);
    EXPECT_EQ(Screen::Height(), kHeight);

    auto shot = renderer->CaptureLastFrame();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), kWidth);
    ASSERT_EQ(shot->Height(), kHeight);
    const Color32 bar = Color32::From(GlRenderer::kBarColor), game{51, 153, 77};
    for (int x : {0, kLeft - 1, kLeft + kGameWidth, kWidth - 1})
        EXPECT_TRUE(Near(Color32::From(shot->GetPixel(x, kHeight / 2)), bar)) << "x " << x;
    for (int x : {kLeft, kLeft + kGameWidth / 2, kLeft + kGameWidth - 1})
        for (int y : {0, kHeight - 1})
            EXPECT_TRUE(Near(Color32::From(shot->GetPixel(x, y)), game))
                << "x " << x << " y " << y << " " << Show(Color32::From(shot->GetPixel(x, y)));
}

TEST_F(WideWindowTest, PointerEventsReachTheGameInViewportPixelsAndNotFromTheBars) {
    RunFrames(1);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 30); // left bar
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 10, 30);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Mouse(SDL_MOUSEBUTTONDOWN, kLeft + 20, 30); // in the game, 30 points from the top
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(20, kHeight - 30, 0));
    Mouse(SDL_MOUSEBUTTONUP, kWidth - 5, 30); // let go over the right bar: the hold still ends
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

} // namespace
} // namespace ec::test
