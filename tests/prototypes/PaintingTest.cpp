/*
 * Presses a simulated pointer on the board of the painting scene and checks the stamps, the baked
 * picture, the saved file and the masks. A press is a pushed input event that the painter acts on
 * in the frames run afterwards. Each held frame leaves a stamp under the sprites container, and a
 * bake turns the stamps into the background picture and empties the container. The first fixture
 * looks at objects and log lines; the one derived from it gives the engine a GL renderer so that
 * real colours can be read back.
 */
#include "BoxCollider.h"
#include "Color32.h"
#include "GlRenderer.h"
#include "Input.h"
#include "MeshCollider.h"
#include "MeshRenderer.h"
#include "PrototypeTest.h"
#include "RenderPipeline.h"
#include "SpriteMask.h"
#include "Window.h"
#include "prototypes/painting/MaskPaint.h"
#include "prototypes/painting/SpritePainter.h"
#include "prototypes/painting/TextureReadback.h"

#include <filesystem>
#include <fstream>

namespace ec::test {
namespace {

// Opening part of the painter's debug lines; each test adds the text and the closing colour tag.
constexpr const char* kDebug = "<color=#FF66B2>SpritePainter: ";

// The painting scene of the game's data, with the pointer pressed on the board at texture coordinates.
class PaintingTest : public PrototypeTest {
protected:
    ~PaintingTest() override { SpritePainter::isDebug = false; }

    // Two frames run before the painter is handed out, so tests begin with a scene that has
    // started. The painter belongs to that scene, and loading another ends the reference.
    SpritePainter& Open() {
        engine->LoadSceneFileNow("scenes/Painting.json");
        RunFrames(2);
        return Find<SpritePainter>("Painter");
    }
    // The screen point over the board at (u, v).
    static Vector3 OnBoard(float u, float v) {
        // The board's mesh spans -0.5 to 0.5 on both axes, so (0.25, 0.75) is the local point
        // (-0.25, 0.25, 0), which is then taken to the world and to the screen.
        const Transform& board = GameObject::Find("Board")->transform();
        return Camera::main()->WorldToScreenPoint(board.TransformPoint({u - 0.5f, v - 0.5f, 0}));
    }
    // The pointer stays down for the given number of frames, each worth one stamp. The extra frame
    // lets the release take effect and adds no stamp, so strokes in one test don't run into each
    // other.
    void Stroke(Vector3 at, int frames = 3) {
        Input::Push(InputEvent::Down({at.x, at.y}));
        RunFrames(frames);
        Input::Push(InputEvent::Up({at.x, at.y}));
        RunFrames(1);
    }
};

TEST_F(PaintingTest, AHeldPointerStampsTheBrushAtTheTextureCoordinateOfTheBoard) {
    SpritePainter& painter = Open();
    SpritePainter::isDebug = true;
    log->Clear();
    Stroke(OnBoard(0.25f, 0.75f), 3);
    ASSERT_EQ(painter.StampCount(), 3) << "one stamp a frame while held";
    // A stamp's local position is the texture coordinate minus one half: 0.25 gives -0.25 and 0.75
    // gives 0.25.
    const Transform& stamp = painter.spritesContainer->GetChild(0);
    EXPECT_NEAR(stamp.LocalPosition().x, -0.25f, 0.01f);
    EXPECT_NEAR(stamp.LocalPosition().y, 0.25f, 0.01f);
    EXPECT_EQ(stamp.gameObject().Layer(), 1);
    EXPECT_EQ(stamp.gameObject().GetComponent<SpriteRenderer>()->color, painter.brushColor);
    EXPECT_TRUE(Logged(std::string(kDebug) + "pixelUV:(0.25, 0.75)</color>"));
    EXPECT_TRUE(Logged(std::string(kDebug) + "uvPos:(-0.25, 0.25, 0.00)</color>"));

    // Off the board, and on a collider that is not a mesh.
    log->Clear();
    Stroke({5, 5, 0}, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kDebug) + "miss</color>"});
    GameObject& box = Create("Box");
    box.AddComponent<BoxCollider>();
    // Half a unit in front of the board, so the pointer's ray meets the box first. A box has no
    // texture coordinate to paint at, and the count has to stay at the three stamps from before.
    box.transform().SetPosition(GameObject::Find("Board")->transform().Position() + Vector3(0, 0, -0.5f));
    RunFrames(1);
    log->Clear();
    Stroke(OnBoard(0.5f, 0.5f), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kDebug) + "not mesh collider</color>"});
    EXPECT_EQ(painter.StampCount(), 3);
}

TEST_F(PaintingTest, BakingBeforeEachStampHappensOnceAFrameAndSavingClearsTheStamps) {
    SpritePainter& painter = Open();
    // With this on, the stamps present are baked before a new one is added. The first frame leaves
    // one stamp; the next held frame bakes it away and leaves only its own, so the count is 1 both
    // times.
    painter.convertToSingleTex = true;
    Input::Push(InputEvent::Down({OnBoard(0.5f, 0.5f).x, OnBoard(0.5f, 0.5f).y}));
    RunFrames(1);
    EXPECT_EQ(painter.StampCount(), 1);
    ASSERT_NE(painter.background->sprite, nullptr);
    const auto firstBake = painter.background->sprite;
    EXPECT_EQ(firstBake->GetTexture()->Width(), 128);
    EXPECT_EQ(firstBake->pivot, Vector2(64, 64));
    EXPECT_FLOAT_EQ(firstBake->pixelsPerUnit, 128) << "the picture covers the paint camera's view";
    // Called directly, within the frame that has already baked, to show that the limit is per
    // frame and not per stamp.
    painter.PaintAt(OnBoard(0.6f, 0.5f));
    EXPECT_EQ(painter.background->sprite, firstBake) << "no second bake in the same frame";
    RunFrames(1);
    EXPECT_NE(painter.background->sprite, firstBake);
    EXPECT_EQ(painter.StampCount(), 1) << "earlier stamps went into the picture";
    // Released before saving; a pointer still held would add a stamp in the next frame and the
    // count could not reach 0.
    Input::Push(InputEvent::Up({0, 0}));
    RunFrames(1);

    painter.SaveTexture();
    RunFrames(1);
    EXPECT_EQ(painter.StampCount(), 0);
    // The cast gives null unless the material now holds a plain Texture2D, so a live render
    // texture would fail here.
    auto saved = std::dynamic_pointer_cast<Texture2D>(painter.baseMaterial->mainTexture());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Format(), TextureFormat::RGB24);
    EXPECT_EQ(saved->Width(), 128);
}

TEST_F(PaintingTest, TheSavedPictureGoesToUserCanvasUnderTheWorkingDirectory) {
    const auto previous = std::filesystem::current_path();
    // The save path is relative to the working directory. That directory is restored as soon as
    // StartCoroutine returns, and no frame is run, so the file must be written in the routine's
    // first stretch. MaskPaint serves only as a component to start it on.
    std::filesystem::current_path(folder.Path());
    auto texture = std::make_shared<Texture2D>(4, 2);
    texture->Fill(Color(1, 0, 0, 1));
    Create("Host").AddComponent<MaskPaint>().StartCoroutine(SpritePainter::SaveTextureToFile(texture));
    std::filesystem::current_path(previous);
    const auto file = folder / "UserCanvas" / "CanvasTexture.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(bytes));
    EXPECT_EQ(back.Width(), 4);
    // (3, 1) is the last pixel of the 4 by 2 picture. Colours are compared as bytes, the precision
    // they have after the trip through the file.
    EXPECT_EQ(Color32::From(back.GetPixel(3, 1)), Color32::From(Color(1, 0, 0, 1)));
    EXPECT_TRUE(Logged("<color=orange>Saved Successfully!</color>" + (folder / "UserCanvas").string() +
                       "/CanvasTexture.png"));
}

TEST_F(PaintingTest, TheMasksTakeANewCopyOfTheRenderTextureEveryFrame) {
    Open();
    Image& preview = Find<Image>("PreviewCanvas/LivePreview");
    // Kept for comparison: a frame later both the sprite and the texture behind it must be
    // different objects.
    const auto first = preview.sprite;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTexture()->Width(), 128);
    EXPECT_EQ(first->NormalizedPivot(), Vector2(0.5f, 0.5f));
    RunFrames(1);
    EXPECT_NE(preview.sprite, first);
    EXPECT_NE(preview.sprite->GetTexture(), first->GetTexture());
    EXPECT_NE(Find<SpriteMask>("Mask").sprite, nullptr);
}

// Pixels need the GL renderer: a hidden window (Mesa's software GL under Xvfb, or SDL's offscreen driver);
// skipped, saying why, where no GL 3.3 context can be made.
class PaintingPixelsTest : public PaintingTest {
protected:
    // A skip leaves SetUp before the renderer is attached, and the test body does not run. The
    // screen is given the window's size so that pointer positions and rendered pixels agree.
    void SetUp() override {
        WindowOptions o = WindowOptions::Hidden(108, 192);
        std::string why;
        window = Window::CreateForTests(o, &why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why
                         << "); run under xvfb-run or with SDL_VIDEODRIVER=offscreen";
        Screen::Set(108, 192, 160);
        engine->SetRenderer(std::make_unique<GlRenderer>(*window, pipeline));
    }
    void TearDown() override {
        if (engine)
            engine->SetRenderer(nullptr);
    }
    // The window is a member of this class and the engine one of a base class, so the implicit
    // order would destroy the window first. Resetting both here turns that round.
    ~PaintingPixelsTest() override {
        engine.reset(); // GPU copies go before the context
        window.reset();
    }

    // Reads the whole paint texture back on each call and picks one pixel: in a texture 128 wide,
    // u = 0.25 is column 32. Both coordinates must stay below 1, as 1 would fall just outside.
    Color32 Texel(SpritePainter& painter, float u, float v) {
        auto pixels = ReadBackTexture(painter.paintRT, TextureFormat::RGBA32);
        return Color32::From(pixels->GetPixel(static_cast<int>(u * static_cast<float>(pixels->Width())),
                                              static_cast<int>(v * static_cast<float>(pixels->Height()))));
    }

    RenderPipeline pipeline;
    std::unique_ptr<Window> window;
};

TEST_F(PaintingPixelsTest, AStrokeChangesTheTexelsUnderThePointerOnlyAndBakingKeepsThem) {
    SpritePainter& painter = Open();
    painter.SetBrushColor(Color(0, 0, 1, 1));
    const Color32 white = Color32::From(Color::White());
    // (0.75, 0.25) would turn blue if the axes were swapped, and (0.25, 0.6) lies close below the
    // stroke, where an oversized brush would reach it.
    const std::pair<float, float> under{0.25f, 0.75f},
        elsewhere[] = {{0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.6f}};
    EXPECT_EQ(Texel(painter, under.first, under.second), white) << "a blank board";
    Stroke(OnBoard(under.first, under.second), 2);
    const Color32 blue = Color32::From(Color(0, 0, 1, 1));
    EXPECT_EQ(Texel(painter, under.first, under.second), blue);
    for (auto [u, v] : elsewhere)
        EXPECT_EQ(Texel(painter, u, v), white) << u << ", " << v;

    painter.Bake();
    // With no stamps left after these frames, the blue texel can come only from the background
    // picture.
    RunFrames(2);
    EXPECT_EQ(painter.StampCount(), 0);
    EXPECT_EQ(Texel(painter, under.first, under.second), blue) << "kept by the baked picture";
    for (auto [u, v] : elsewhere)
        EXPECT_EQ(Texel(painter, u, v), white) << u << ", " << v;
}

} // namespace
} // namespace ec::test
