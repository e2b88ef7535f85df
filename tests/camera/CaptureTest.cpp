/*
 * Checks the two components that copy the finished screen into a texture, CameraShot and ec::Test,
 * without a GPU. A request, made by Shot(), by the grab flag or by the space bar, is served while
 * RunFrames plays the frame out, and its pixels come from whichever PixelReadback is current. The
 * fixture makes PatternScreen current, whose colours encode their own coordinates, so a test can
 * tell from one pixel whether offset, row order and format came through. Captures are therefore
 * checked after a RunFrames call, never straight after the request.
 */
#include "CameraTest.h"
#include "Input.h"
#include "MeshRenderer.h"
#include "PixelReadback.h"
#include "RawImage.h"
#include "TypeBuilder.h"
#include "camera/CameraShot.h"
#include "camera/Test.h"

namespace ec::test {
namespace {

// A screen whose pixel (x, y) has red x, green y (both modulo 256) and blue 90, so read-back is checkable
// without a GPU.
class PatternScreen : public PixelReadback {
public:
    static Color32 At(int x, int y) {
        return {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 90, 255};
    }
    // Fills the rectangle row by row from y upwards, so pixel (x + col, y + row) lands at index
    // row * w + col. The render texture is ignored and the rectangle is not clipped to the screen.
    bool ReadPixels(const RenderTexture*, int x, int y, int w, int h, std::vector<Color32>& out) override {
        // The cast comes before the product so that the multiplication is done in size_t rather
        // than in int.
        out.resize(static_cast<size_t>(w) * h);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out[static_cast<size_t>(row) * w + col] = At(x + col, y + row);
        return true;
    }
    Vector2Int FrameSize() const override { return {Screen::Width(), Screen::Height()}; }
};

// Switches an object off in its LateUpdate, once: after the capture components of earlier objects queued
// their capture for the end of the frame.
class SwitchOff : public Behaviour {
    EC_COMPONENT(SwitchOff, Behaviour)
    Ref<GameObject> target;

protected:
    void LateUpdate() override {
        if (target)
            target->SetActive(false);
        // Dropping the target is what limits this to one switch-off. Otherwise the next LateUpdate
        // would undo the SetActive(true) with which a test brings the object back.
        target.Reset();
    }
};

class CaptureTest : public CameraTest {
protected:
    CaptureTest() {
        PixelReadback::SetCurrent(&screen);
        Input::Install(*engine);
    }
    // The body runs before the member screen is destroyed, so the global pointer is cleared while
    // it still points to a living object.
    ~CaptureTest() override {
        PixelReadback::SetCurrent(nullptr);
        Input::Reset();
    }

    // Queues press and release together, so the next frame takes in both and the key is not left
    // held for later frames.
    void PressSpace() {
        Input::Push(InputEvent::KeyPress(KeyCode::Space));
        Input::Push(InputEvent::KeyRelease(KeyCode::Space));
    }

    PatternScreen screen;
};

TEST_F(CaptureTest, ShotCapturesTheWholeScreenAtItsSizeIntoTheThreeRawImages) {
    // 720 x 1280 is a 9:16 shape. Fitted into a 400 x 400 parent, the height is the limit: 400
    // high and 400 * 9 / 16 = 225 wide.
    Screen::Set(720, 1280, 320);
    Canvas& canvas = MakeCanvas();
    auto& shot = Create("Shot").AddComponent<CameraShot>();
    RawImage* images[3];
    for (int i = 0; i < 3; ++i) {
        // Each raw image gets a parent of its own to be fitted into, and starts at 10 x 10 so that
        // a missing resize shows.
        GameObject& frame = Element("Frame" + std::to_string(i), canvas.gameObject(), {400, 400});
        images[i] = &Element("Raw", frame, {10, 10}).AddComponent<RawImage>();
    }
    shot.rawImage = images[0];
    shot.rawImage2 = images[1];
    shot.rawImage3 = images[2];
    RunFrames(2);
    EXPECT_EQ(shot.LastCapture(), nullptr) << "nothing is captured unasked";

    shot.Shot();
    RunFrames(1);
    ASSERT_NE(shot.LastCapture(), nullptr);
    const Texture2D& capture = *shot.LastCapture();
    EXPECT_EQ(shot.width, 720);
    EXPECT_EQ(shot.height, 1280);
    EXPECT_EQ(capture.Width(), 720);
    EXPECT_EQ(capture.Height(), 1280);
    EXPECT_EQ(capture.Format(), TextureFormat::RGB24);
    EXPECT_FALSE(capture.HasMipmaps());
    // Two opposite corners and an inner point. At (300, 700) the pattern wraps: red is 300 - 256 =
    // 44 and green 700 - 512 = 188, so a shifted or flipped copy gives other values.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{719, 1279}, std::pair{300, 700}})
        EXPECT_EQ(Color32::From(capture.GetPixel(x, y)), PatternScreen::At(x, y)) << x << ", " << y;
    EXPECT_FALSE(shot.grab);
    // The three images share one texture, so the pointers are compared rather than the pixels.
    for (RawImage* raw : images) {
        EXPECT_EQ(raw->texture, shot.LastCapture());
        // Fitted inside the 400 x 400 parent with the capture's 9:16 shape.
        const Vector2 size = raw->GetRectTransform()->SizeDelta();
        EXPECT_NEAR(size.y, 400, 0.01);
        EXPECT_NEAR(size.x, 225, 0.01);
    }
}

TEST_F(CaptureTest, TheSpaceBarAsksBothCaptureComponentsForACapture) {
    auto& shot = Create("Shot").AddComponent<CameraShot>();
    auto& test = Create("Tester").AddComponent<ec::Test>();
    RunFrames(1);
    PressSpace();
    RunFrames(1);
    ASSERT_NE(shot.LastCapture(), nullptr);
    EXPECT_EQ(shot.width, Screen::Width());
    EXPECT_FALSE(shot.grab);
    EXPECT_FALSE(test.grab);
}

TEST_F(CaptureTest, ACaptureCutShortByDeactivationIsTakenOnceTheObjectIsBack) {
    auto& shot = Create("Shot").AddComponent<CameraShot>();
    // The switch has to be created after the shot: its LateUpdate must come second, when the
    // capture is already queued but not yet taken.
    Create("Switch").AddComponent<SwitchOff>().target = &shot.gameObject();
    shot.Shot();
    RunFrames(1);
    EXPECT_EQ(shot.LastCapture(), nullptr) << "switched off before the end of the frame";
    // The request outlives the interruption in this flag, which is why no second Shot() is needed
    // after the object is switched on again.
    EXPECT_TRUE(shot.grab);
    shot.gameObject().SetActive(true);
    RunFrames(1);
    EXPECT_NE(shot.LastCapture(), nullptr);
    EXPECT_FALSE(shot.grab);
}

TEST_F(CaptureTest, TestShowsTheCaptureInGreyOnTheDisplayAndAsASpriteCutToTheCapture) {
    auto& test = Create("Tester").AddComponent<ec::Test>();
    GameObject& display = CreatePrimitive(PrimitiveType::Quad);
    test.m_Display = display.GetComponent<MeshRenderer>();
    Canvas& canvas = MakeCanvas();
    auto& image = Element("Image", canvas.gameObject(), {100, 100}).AddComponent<Image>();
    test.image = image;
    test.grab = true;
    RunFrames(1);

    ASSERT_NE(image.overrideSprite, nullptr);
    auto capture = image.overrideSprite->GetTexture();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(display.GetComponent<MeshRenderer>()->material()->mainTexture(), capture);
    // The headless 540 x 960 screen is smaller than 1080 x 1920: the sprite shows the whole capture.
    EXPECT_EQ(image.overrideSprite->rect, (Rect{0, 0, 540, 960}));
    EXPECT_EQ(image.overrideSprite->NormalizedPivot(), Vector2(0.5f, 0.5f));
    for (auto [x, y] : {std::pair{0, 0}, std::pair{200, 37}, std::pair{539, 959}}) {
        const Color32 c = PatternScreen::At(x, y);
        // Grey here is the plain average of the three channels, not a weighted one. At (200, 37)
        // it is (200 + 37 + 90) / 3 = 109, or about 0.427 after division by 255. The tolerance
        // below is one step of an 8-bit channel.
        const float mean = (c.r + c.g + c.b) / 3.0f / 255.0f;
        const Color got = capture->GetPixel(x, y);
        EXPECT_NEAR(got.r, mean, 1.0 / 255) << x << ", " << y;
        EXPECT_EQ(got.r, got.g);
        EXPECT_EQ(got.g, got.b);
        EXPECT_EQ(got.a, 1.0f);
    }
    EXPECT_FALSE(test.grab);
}

TEST_F(CaptureTest, TestWithoutADisplayOnAFullSizeScreenCutsTheWholeSpriteRectangle) {
    // Here the screen is exactly as large as the 1080 x 1920 sprite rectangle, and m_Display stays
    // unset, so the sprite has to be made without a mesh to show the capture on.
    Screen::Set(1080, 1920, 400);
    auto& test = Create("Tester").AddComponent<ec::Test>();
    Canvas& canvas = MakeCanvas();
    auto& image = Element("Image", canvas.gameObject(), {100, 100}).AddComponent<Image>();
    test.image = image;
    test.grab = true;
    RunFrames(1);
    ASSERT_NE(image.overrideSprite, nullptr);
    EXPECT_EQ(image.overrideSprite->rect, (Rect{0, 0, 1080, 1920}));
}

EC_DEFINE_TYPE(SwitchOff)

} // namespace
} // namespace ec::test
