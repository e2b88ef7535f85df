#pragma once
// A scene fixture with a real window and GL renderer (Mesa's software GL under Xvfb or SDL's offscreen
// driver). Tests using it are skipped, saying why, where no GL 3.3 context can be made.

#include "Camera.h"
#include "GlRenderer.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "Screen.h"
#include "Window.h"

#include <memory>
#include <string>

namespace ec::test {

class GlSceneTest : public SceneTest {
protected:
    static constexpr int kWidth = 90; // the game's 9:16 portrait shape: the frame is the whole window
    static constexpr int kHeight = 160;

    void SetUp() override {
        RegisterRenderTypes();
        WindowOptions o = WindowOptions::Hidden(kWidth, kHeight);
        std::string why;
        window = Window::CreateForTests(o, &why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why
                         << "); run under xvfb-run or with SDL_VIDEODRIVER=offscreen";
        auto r = std::make_unique<GlRenderer>(*window, pipeline);
        renderer = r.get();
        engine->SetRenderer(std::move(r));
    }

    void TearDown() override {
        if (engine)
            engine->SetRenderer(nullptr);
        renderer = nullptr;
    }

    ~GlSceneTest() override {
        // Scene objects (and their GPU copies) go before the context.
        engine.reset();
        window.reset();
    }

    Camera& AddCamera(Vector3 position, Color background, const char* tag = "MainCamera") {
        GameObject& go = Create("Camera");
        go.tag = tag;
        go.transform().SetPosition(position);
        auto& cam = go.AddComponent<Camera>();
        cam.backgroundColor = background;
        return cam;
    }

    // The last frame's pixel at (x, y) from the bottom left.
    Color32 Pixel(int x, int y) {
        auto frame = renderer->CaptureLastFrame();
        if (!frame)
            return {};
        return Color32::From(frame->GetPixel(x, y));
    }

    RenderPipeline pipeline;
    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
};

// Colours compare within a few steps (software rasterisers round differently).
inline bool Near(Color32 a, Color32 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

} // namespace ec::test
