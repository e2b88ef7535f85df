#include "AssetStore.h"
#include "Button.h"
#include "CanvasFixture.h"
#include "GlRenderer.h"
#include "Mask.h"
#include "ShapeSprite.h"
#include "Text.h"
#include "UiAtlas.h"
#include "Window.h"

#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

// A small canvas drawn by the GL renderer in a real (hidden) window: Mesa's software GL under Xvfb, or
// SDL's offscreen driver. Skipped, saying why, where no GL 3.3 context can be made.
class CanvasScreenshotTest : public CanvasTest {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        WindowOptions o = WindowOptions::Hidden(kWidth, kHeight);
        std::string why;
        window = Window::CreateForTests(o, &why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why
                         << "); run under xvfb-run or with SDL_VIDEODRIVER=offscreen";
        Screen::Set(kWidth, kHeight, 160);
        auto r = std::make_unique<GlRenderer>(*window);
        renderer = r.get();
        engine->SetRenderer(std::move(r));
    }
    void TearDown() override {
        if (engine)
            engine->SetRenderer(nullptr);
    }
    ~CanvasScreenshotTest() override {
        engine.reset(); // GPU copies go before the context
        window.reset();
    }

    Color32 Pixel(Vector2 p) {
        return Color32::From(frame->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    static bool Near(Color32 a, Color32 b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static std::string Show(Color32 c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
    // The centre of an element on screen.
    static Vector2 Centre(GameObject& go) {
        auto c = go.GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }

    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
    std::shared_ptr<Texture2D> frame;
};

TEST_F(CanvasScreenshotTest, ButtonTextAndMaskedImageAppearWhereTheLayoutPutsThem) {
    GameObject& camGo = Create("Main Camera");
    camGo.tag = "MainCamera";
    auto& cam = camGo.AddComponent<Camera>();
    cam.backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    const Color32 background(26, 26, 77);

    GameObject& canvas = MakeCanvas("MainCanvas", true); // 1080 x 1920 reference on 270 x 480: scale 0.25
    // A green button with a white label.
    GameObject& button = Element("PlayButton", canvas, {0, 400}, {720, 240});
    auto& bimg = button.AddComponent<Image>();
    bimg.sprite = AssetStore::Get().Load<Sprite>("ui/sprites/ButtonGreen.json");
    bimg.type = Image::Type::Sliced;
    button.AddComponent<Button>();
    GameObject& label = Element("Label", button, {0, 0}, {720, 240});
    Text& text = label.AddComponent<Text>();
    text.text = "PLAY";
    text.fontSize = 120;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::White();
    // A red square seen through a round mask.
    GameObject& window2 = Element("Porthole", canvas, {0, -400}, {480, 480});
    window2.AddComponent<Image>().sprite =
        ShapeSprite::FromDescription(nlohmann::json::parse(R"({"size": [128, 128], "shape": "circle"})"));
    window2.AddComponent<Mask>().showMaskGraphic = false;
    GameObject& red = Element("Red", window2, {0, 0}, {800, 800});
    red.AddComponent<Image>().color = {1, 0, 0, 1};

    RunFrames(2);
    frame = renderer->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);
    // Kept for a person to look at when a check below fails.
    std::string png = ::testing::TempDir() + "canvas_screenshot.png";
    renderer->SaveLastFrame(png);
    SCOPED_TRACE("screenshot: " + png);

    // The button: green at its left end (inside the rounded shape, clear of the label).
    Vector2 b = Centre(button);
    EXPECT_EQ(b, Vector2(135, 340)) << "the layout: 400 reference units above the centre at scale 0.25";
    Color32 left = Pixel(b + Vector2(-70, 0));
    EXPECT_GT(left.g, 120) << Show(left);
    EXPECT_LT(left.r, 150) << Show(left);
    EXPECT_TRUE(Near(Pixel(b + Vector2(-100, 0)), background))
        << "beyond the button " << Show(Pixel(b + Vector2(-100, 0)));

    // The label: white pixels only inside the box its glyph quads cover, and enough of them to read.
    const TextLayout& layout = text.Layout();
    ASSERT_EQ(layout.glyphs.size(), 4u);
    int white = 0, stray = 0;
    for (int y = 300; y < 380; ++y)
        for (int x = 60; x < 210; ++x) {
            Color32 c = Pixel({static_cast<float>(x), static_cast<float>(y)});
            if (c.r > 230 && c.g > 230 && c.b > 230) {
                bool inLabel = std::abs(x - b.x) < 50 && std::abs(y - b.y) < 20;
                (inLabel ? white : stray)++;
            }
        }
    EXPECT_GT(white, 150) << "the label is drawn";
    EXPECT_EQ(stray, 0) << "and only where its layout is";

    // The mask: red inside the circle, background in the corners of its square and beyond.
    Vector2 m = Centre(window2);
    EXPECT_EQ(m, Vector2(135, 140));
    EXPECT_TRUE(Near(Pixel(m), {255, 0, 0})) << Show(Pixel(m));
    EXPECT_TRUE(Near(Pixel(m + Vector2(45, 0)), {255, 0, 0}))
        << "inside the circle's edge " << Show(Pixel(m + Vector2(45, 0)));
    EXPECT_TRUE(Near(Pixel(m + Vector2(55, 55)), background))
        << "corner of the mask's square " << Show(Pixel(m + Vector2(55, 55)));
    EXPECT_TRUE(Near(Pixel(m + Vector2(90, 0)), background))
        << "the red square beyond the mask " << Show(Pixel(m + Vector2(90, 0)));
    EXPECT_LE(renderer->Stats().uiDrawCalls, 10);
}

TEST_F(CanvasScreenshotTest, SampleCanvasDrawsInAFewCalls) {
    engine->LoadSceneFileNow("ui/samples/CanvasSample.json");
    RunFrames(2);
    frame = renderer->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);
    std::string png = ::testing::TempDir() + "canvas_sample.png";
    renderer->SaveLastFrame(png);
    SCOPED_TRACE("screenshot: " + png);
    EXPECT_LE(renderer->Stats().uiDrawCalls, 10);
    // The button's label is white on green where the layout puts it.
    GameObject* label = GameObject::Find("MainCanvas/Panel/TapToPlayButton/TapToPlayText");
    ASSERT_NE(label, nullptr);
    Vector2 c = Centre(*label);
    int white = 0;
    for (int y = static_cast<int>(c.y) - 8; y < static_cast<int>(c.y) + 8; ++y)
        for (int x = static_cast<int>(c.x) - 60; x < static_cast<int>(c.x) + 60; ++x) {
            Color32 p = Pixel({static_cast<float>(x), static_cast<float>(y)});
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    EXPECT_GT(white, 40);
}

TEST_F(CanvasScreenshotTest, AtlasImagesDrawAfterTheirPageLeftTheCpuAndWithANewRenderer) {
    GameObject& camGo = Create("Main Camera");
    camGo.tag = "MainCamera";
    camGo.AddComponent<Camera>().backgroundColor = Color::Black();
    GameObject& canvas = MakeCanvas();
    UiAtlas::Shared().Clear();
    // Rounded shapes stay textured (a plain rectangle would be drawn with vertex colours).
    auto add = [&](const char* name, Vector2 pos, Color color) {
        GameObject& go = Element(name, canvas, pos, {96, 96});
        Image& image = go.AddComponent<Image>();
        image.sprite = ShapeSprite::FromDescription(
            nlohmann::json::parse(R"({"size": [96, 96], "shape": "roundedRect", "radius": 12})"));
        image.color = color;
        return Centre(go);
    };
    auto expectColour = [&](Vector2 at, Color32 want, const char* when) {
        frame = renderer->CaptureLastFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(Near(Pixel(at), want)) << when << ": " << Show(Pixel(at));
    };
    Vector2 red = add("Red", {0, 100}, Color(1, 0, 0, 1));
    RunFrames(1);
    expectColour(red, {255, 0, 0}, "the first upload");
    ASSERT_EQ(UiAtlas::Shared().Pages().size(), 1u);
    EXPECT_TRUE(UiAtlas::Shared().Pages()[0]->PixelsReleased()) << "the page lives in the driver only";

    Vector2 green = add("Green", {0, -100}, Color(0, 1, 0, 1));
    RunFrames(1);
    expectColour(green, {0, 255, 0}, "an image added to the uploaded page");
    expectColour(red, {255, 0, 0}, "the image before it");
    EXPECT_EQ(UiAtlas::Shared().Pages().size(), 1u);

    // A new renderer has none of the old driver's pages: they are made again.
    auto r = std::make_unique<GlRenderer>(*window);
    renderer = r.get();
    engine->SetRenderer(std::move(r));
    RunFrames(1);
    expectColour(red, {255, 0, 0}, "a new renderer");
    expectColour(green, {0, 255, 0}, "a new renderer");
    UiAtlas::Shared().Clear();
}

} // namespace
} // namespace ec::test
