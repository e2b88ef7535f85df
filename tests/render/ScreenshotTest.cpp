/*
 * Renders small scenes and compares chosen pixels and draw counts with values worked out by hand.
 * A test places cameras and objects, runs a frame, then reads the window back through Pixel or a
 * render texture through ReadPixels. Unlit materials are used wherever an exact colour is
 * expected; lit ones are checked only against bounds. World points are projected to screen
 * positions through the camera, so those checks do not depend on the window size. Features and
 * interface sources are added before the frame that should show them, and sources are removed
 * again because they are registered globally.
 */
#include "GlFixture.h"
#include "Light.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "RenderFeature.h"
#include "SpriteRenderer.h"
#include "TrailRenderer.h"
#include "UiDrawList.h"
#include "UiFrame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace ec::test {
namespace {

class ScreenshotTest : public GlSceneTest {
protected:
    // Gives a material whose colour reaches the screen unchanged by lights, so a test can name the
    // exact pixel value it expects.
    std::shared_ptr<Material> Unlit(Color c) {
        auto m = std::make_shared<Material>("Edgecart/Unlit");
        m->SetColor("_Color", c);
        return m;
    }
};

TEST_F(ScreenshotTest, SmallSceneHasTheExpectedColoursAtChosenPixels) {
    AddCamera({0, 0, -5}, Color(0.2f, 0.4f, 0.8f, 1));
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    cube.GetComponent<MeshRenderer>()->sharedMaterial = Unlit({1, 0, 0, 1});
    GameObject& sphere = CreatePrimitive(PrimitiveType::Sphere);
    // With a radius of 0.5 the sphere spans y from 1.1 to 2.1, clear of the cube, whose top is at
    // 0.5. It is given no material, so it shows the default one.
    sphere.transform().SetPosition({0, 1.6f, 0});
    GameObject& sun = Create("Sun");
    sun.transform().SetRotation(Quat::Euler(50, 0, 0));
    sun.AddComponent<Light>();
    RunFrames(1);

    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), {255, 0, 0})) << Show(Pixel(kWidth / 2, kHeight / 2));
    // A corner pixel shows the background: 0.2, 0.4 and 0.8 times 255 are 51, 102 and 204.
    EXPECT_TRUE(Near(Pixel(2, 2), {51, 102, 204})) << Show(Pixel(2, 2));
    // The lit sphere above the cube: its front faces the camera and is lit from above-front.
    Vector3 top = Camera::main()->WorldToScreenPoint({0, 1.6f, -0.5f});
    Color32 s = Pixel(static_cast<int>(top.x), static_cast<int>(top.y));
    // Shading depends on the light's angle, so only a lower bound is set; equal red and green then
    // show that no tint crept in.
    EXPECT_GT(s.r, 120) << Show(s);
    EXPECT_NEAR(s.r, s.g, 10) << "white sphere under white light stays grey " << Show(s);
    EXPECT_EQ(renderer->Stats().drawCalls, 2);
}

// Hands out one fixed block of memory: a material made after another is freed lives at its address.
template <class T>
struct SameBlock {
    using value_type = T;
    // Not owned: the allocator only passes this address on, so the memory must outlive every
    // object placed in it.
    std::byte* block;
    explicit SameBlock(std::byte* b) : block(b) {}
    // allocate_shared rebinds the allocator to an internal type that holds the object and its
    // reference counts together. This conversion carries the same block over to the rebound
    // allocator.
    template <class U>
    SameBlock(const SameBlock<U>& o) : block(o.block) {}
    // Ignores the requested size and whether the block is in use. The caller must provide enough
    // aligned room and keep at most one object alive in it.
    T* allocate(size_t) { return reinterpret_cast<T*>(block); }
    // Does nothing, so the next allocation gets the same address again.
    void deallocate(T*, size_t) {}
    bool operator==(const SameBlock&) const = default;
};

TEST_F(ScreenshotTest, AMaterialMadeWhereAFreedOneLivedDrawsItsOwnColours) {
    AddCamera({0, 0, -5}, Color(0, 0, 0, 1));
    // This local hides the fixture's renderer of the same name within the test.
    auto* renderer = CreatePrimitive(PrimitiveType::Cube).GetComponent<MeshRenderer>();
    // Static storage lets the lambda below use the block without capturing it. The alignment suits
    // any ordinary type, and the size must cover a Material plus its reference counts.
    alignas(std::max_align_t) static std::byte block[2048];
    auto make = [](Color c) {
        auto m = std::allocate_shared<Material>(SameBlock<Material>(block), "Edgecart/Unlit");
        m->SetColor("_Color", c);
        return m;
    };
    renderer->sharedMaterial = make({1, 0, 0, 1});
    // Kept as an integer because the object is destroyed before the comparison, and a pointer to
    // it could no longer be used.
    auto first = reinterpret_cast<uintptr_t>(renderer->sharedMaterial.get());
    RunFrames(1);
    ASSERT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), {255, 0, 0})) << Show(Pixel(kWidth / 2, kHeight / 2));
    // The old material must go first. Assigning directly would run make before releasing it, and
    // so build the new material on top of one that is still alive.
    renderer->sharedMaterial = nullptr;
    renderer->sharedMaterial = make({0, 1, 0, 1});
    // Without the same address the rest would prove nothing: the point is that data cached for the
    // first material must not be used for the second.
    ASSERT_EQ(reinterpret_cast<uintptr_t>(renderer->sharedMaterial.get()), first);
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), {0, 255, 0})) << Show(Pixel(kWidth / 2, kHeight / 2));
}

TEST_F(ScreenshotTest, CubesSharingAMaterialAreOneInstancedDraw) {
    AddCamera({0, 0, -10}, Color::Black());
    auto red = Unlit({1, 0, 0, 1});
    for (int i = 0; i < 5; ++i) {
        GameObject& c = CreatePrimitive(PrimitiveType::Cube);
        // Centres run from -2 to 2 one unit apart, and half-size cubes leave gaps between them, so
        // each checked pixel belongs to one cube.
        c.transform().SetPosition({-2.0f + i, 0, 0});
        c.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        c.GetComponent<MeshRenderer>()->sharedMaterial = red;
    }
    RunFrames(1);
    // The draw count alone could hide lost instances, so the renderer count and the pixels below
    // are checked as well.
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    EXPECT_EQ(renderer->Stats().renderersDrawn, 5);
    // Every cube is there: the pixel at each centre is red.
    Camera* cam = Camera::main();
    for (int i = 0; i < 5; ++i) {
        Vector3 p = cam->WorldToScreenPoint({-2.0f + i, 0, 0});
        EXPECT_TRUE(Near(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), {255, 0, 0})) << i;
    }
}

TEST_F(ScreenshotTest, MaterialsOfOneShaderWithDifferentFeaturesDrawInOneFrame) {
    AddCamera({0, 0, -6}, Color::Black());
    GameObject& sun = Create("Sun");
    sun.transform().SetRotation(Quat::Euler(20, 0, 0));
    sun.AddComponent<Light>();
    auto red = std::make_shared<Texture2D>(2, 2);
    red->SetPixels32(std::vector<Color32>(4, Color32(255, 0, 0, 255)));
    red->Apply();
    // The three materials share one shader but need different parts of it: a texture, a highlight
    // with a rim, and neither. Each must get its own variant within a single frame.
    auto textured = std::make_shared<Material>("Edgecart/Lit");
    textured->SetTexture("_MainTex", red);
    auto glossy = std::make_shared<Material>("Edgecart/Lit");
    glossy->SetColor("_Color", {0, 0, 1, 1});
    glossy->SetFloat("_Glossiness", 0.5f);
    glossy->SetFloat("_RimStrength", 0.5f);
    // Same blue as the glossy material without its extras, so it serves as the baseline in the
    // comparison below.
    auto plain = std::make_shared<Material>("Edgecart/Lit");
    plain->SetColor("_Color", {0, 0, 1, 1});
    const std::pair<float, std::shared_ptr<Material>> cubes[] = {
        {-1.5f, textured}, {0, glossy}, {1.5f, plain}};
    for (const auto& [x, material] : cubes) {
        GameObject& c = CreatePrimitive(PrimitiveType::Cube);
        c.transform().SetPosition({x, 0, 0});
        c.GetComponent<MeshRenderer>()->sharedMaterial = material;
    }
    RunFrames(1);
    // Projects the middle of a cube's front face, which lies at z = -0.5, nearer to the camera
    // than the cube's centre.
    auto at = [](float x) {
        Vector3 p = Camera::main()->WorldToScreenPoint({x, 0, -0.5f});
        return Vector2Int(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    Color32 t = Pixel(at(-1.5f).x, at(-1.5f).y), g = Pixel(at(0).x, at(0).y),
            p = Pixel(at(1.5f).x, at(1.5f).y);
    EXPECT_GT(t.r, 100) << "the texture is sampled " << Show(t);
    EXPECT_LT(t.b, 40) << Show(t);
    EXPECT_GT(p.b, 100) << Show(p);
    // The base colour has no red or green, so a surplus in those channels comes from the added
    // light. The margin of 20 keeps rounding from passing the check.
    EXPECT_GT(g.r + g.g, p.r + p.g + 20) << "the highlight and rim add light " << Show(g) << " " << Show(p);
    EXPECT_EQ(renderer->Stats().drawCalls, 3);
}

// Turns the image into its negative through a shader made in code.
class InvertFeature : public RenderFeature {
public:
    class Pass : public RenderPass {
    public:
        std::shared_ptr<Material> material;
        std::shared_ptr<RenderTexture> source;
        std::shared_ptr<RenderTexture> temp;
        // Counts only the runs that get past the camera check, so a test can tell a pass that
        // returned early from one that drew.
        int executed = 0;
        // The temporary takes the descriptor it is given, so the image keeps its size on the way
        // there and back.
        void Configure(CommandContext& cmd, const RenderTextureDescriptor& desc) override {
            temp = cmd.GetTemporaryRT(desc);
        }
        void Execute(CommandContext& cmd, const RenderingData& data) override {
            if (data.cameraType != CameraType::Game)
                return;
            ++executed;
            // Goes through a second texture because a shader cannot reliably read the texture it
            // is drawing into. The second blit has no material and copies the result back.
            cmd.Blit(source, temp, material.get());
            cmd.Blit(temp, source);
        }
    };
    Pass pass;
    void Create() override {
        auto shader = std::make_shared<Shader>();
        shader->name = "Test/Invert";
        // Reuses the built-in blit's vertex stage, so the fragment source below must read the
        // coordinate under the name that stage writes, v_UV.
        shader->vertexSource = Shader::Find("Hidden/Blit")->vertexSource;
        shader->fragmentSource =
            "#define EC_FRAGMENT\nin vec2 v_UV; uniform sampler2D _MainTex; out vec4 ec_FragColor;\n"
            "void main() { vec4 c = texture(_MainTex, v_UV); ec_FragColor = vec4(1.0 - c.rgb, 1.0); }";
        // A full-screen pass must cover every pixel, so neither the scene's depth nor the winding
        // of the triangles may reject it.
        shader->zTest = CompareFunction::Always;
        shader->cull = CullMode::Off;
        shader->DeclareProperty("_MainTex", ShaderPropertyType::Texture, std::shared_ptr<Texture>());
        pass.material = std::make_shared<Material>(shader);
        pass.renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
    }
    // Fetches the colour target anew on every call rather than once in Create, since it belongs to
    // the queue of the frame being built.
    void AddRenderPasses(PassQueue& queue, const RenderingData&) override {
        pass.source = queue.cameraColorTarget();
        queue.EnqueuePass(pass);
    }
};

TEST_F(ScreenshotTest, FullScreenPassAfterTransparentsChangesTheImage) {
    Camera& cam = AddCamera({0, 0, -5}, Color(0.2f, 0.4f, 0.8f, 1));
    CreatePrimitive(PrimitiveType::Cube).GetComponent<MeshRenderer>()->sharedMaterial = Unlit({1, 0, 0, 1});
    // Kept as a shared pointer here so that the pass's counter can be read after the pipeline has
    // taken the feature.
    auto feature = std::make_shared<InvertFeature>();
    pipeline.AddFeature(feature);
    RunFrames(1);
    EXPECT_EQ(feature->pass.executed, 1);
    // Red (255, 0, 0) turns into (0, 255, 255), and the background (51, 102, 204) into (204, 153,
    // 51).
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), {0, 255, 255})) << Show(Pixel(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(Near(Pixel(2, 2), {204, 153, 51})) << Show(Pixel(2, 2));

    // The pass is still queued for this camera; its own check of the camera type makes it return
    // before it counts or draws.
    cam.cameraType = CameraType::Preview;
    RunFrames(1);
    EXPECT_EQ(feature->pass.executed, 1) << "not a game camera: the pass does nothing";
    EXPECT_TRUE(Near(Pixel(2, 2), {51, 102, 204}));

    cam.cameraType = CameraType::Game;
    // Back to a game camera, so only the switch on the camera can now explain a counter that stays
    // at 1.
    cam.renderFeatures = false;
    RunFrames(1);
    EXPECT_EQ(feature->pass.executed, 1) << "a camera without render features runs none of their passes";
    EXPECT_TRUE(Near(Pixel(2, 2), {51, 102, 204}));
}

// Draws one texture over the whole frame.
class ShowTextureFeature : public RenderFeature {
public:
    class Pass : public RenderPass {
    public:
        std::shared_ptr<Texture> texture;
        std::shared_ptr<RenderTexture> target;
        // Blits without a material, so the texture is copied over the target unchanged.
        void Execute(CommandContext& cmd, const RenderingData&) override { cmd.Blit(texture, target); }
    };
    Pass pass;
    void Create() override { pass.renderPassEvent = RenderPassEvent::AfterRenderingTransparents; }
    void AddRenderPasses(PassQueue& queue, const RenderingData&) override {
        pass.target = queue.cameraColorTarget();
        queue.EnqueuePass(pass);
    }
};

TEST_F(ScreenshotTest, ChangedBlocksOfATextureReachTheGpuAndTheRestStays) {
    AddCamera({0, 0, -5}, Color::Black());
    auto tex = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    // With point filtering and no mip levels each texel fills a flat rectangle; blending between
    // neighbours would spoil the exact colours.
    tex->filterMode = FilterMode::Point;
    tex->Fill(Color(1, 0, 0));
    tex->Apply(false);
    auto feature = std::make_shared<ShowTextureFeature>();
    feature->pass.texture = tex;
    pipeline.AddFeature(feature);
    // Texel (x, y) as drawn over the whole frame.
    auto texel = [&](int x, int y) {
        // Aims at the middle of the texel's rectangle: texel 0 is read at kWidth / 8 and texel 3
        // at 7 * kWidth / 8, well away from the edges.
        return Pixel(static_cast<int>((x + 0.5f) * kWidth / 4), static_cast<int>((y + 0.5f) * kHeight / 4));
    };
    // Expected colours are listed row by row starting with y = 0, so texel (x, y) is at index y *
    // 4 + x. The label tells which upload went wrong.
    auto expectTexels = [&](const std::vector<Color32>& want, const char* when) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                Color32 w = want[static_cast<size_t>(y * 4 + x)], got = texel(x, y);
                EXPECT_TRUE(Near(got, w))
                    << when << ": texel (" << x << ", " << y << ") is " << Show(got) << ", not " << Show(w);
            }
    };
    RunFrames(1);
    Color32 r(255, 0, 0, 255), g(0, 255, 0, 255), b(0, 0, 255, 255), w(255, 255, 255, 255);
    expectTexels(std::vector<Color32>(16, r), "first upload");

    // A block in the middle of a row and a lone pixel far from it: the row stride must be the texture's.
    tex->SetPixels(1, 1, 2, 1, std::vector<Color>{Color(0, 1, 0), Color(0, 1, 0)});
    // Both edits are made before one Apply. Any rectangle that holds both also holds red texels,
    // which must survive the upload.
    tex->SetPixel(3, 2, Color(0, 0, 1));
    tex->Apply(false);
    RunFrames(1);
    expectTexels({r, r, r, r, //
                  r, g, g, r, //
                  r, r, r, b, //
                  r, r, r, r},
                 "after a partial change");

    // Touching only other pixels later leaves the earlier ones on the GPU.
    tex->SetPixel(0, 3, Color::White());
    // The green and blue texels were uploaded by the Apply before this one, and the expected
    // picture below still has them.
    tex->Apply(false);
    RunFrames(1);
    expectTexels({r, r, r, r, //
                  r, g, g, r, //
                  r, r, r, b, //
                  w, r, r, r},
                 "after a second change");

    // A new size goes whole.
    ASSERT_TRUE(tex->Reinitialize(2, 2));
    // The old 4 x 4 contents no longer fit, so every texel of the new size is written before
    // Apply.
    tex->Fill(Color(0, 0, 1));
    tex->Apply(false);
    RunFrames(1);
    // A quarter and three quarters of the way across are the centres of the outer texels of a 2 x
    // 2 image, so two opposite corners are checked.
    EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 4), b)) << Show(Pixel(kWidth / 4, kHeight / 4));
    EXPECT_TRUE(Near(Pixel(kWidth * 3 / 4, kHeight * 3 / 4), b))
        << Show(Pixel(kWidth * 3 / 4, kHeight * 3 / 4));
}

TEST_F(ScreenshotTest, ReadBackTextureHasTheWindowSize) {
    AddCamera({0, 0, -5}, Color(0, 1, 0, 1));
    RunFrames(1);
    auto shot = std::make_shared<Texture2D>(Screen::Width(), Screen::Height(), TextureFormat::RGB24, false);
    // No render texture is active here, so the pixels come from the window. The rectangle covers
    // the full screen size.
    shot->ReadPixels({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, 0, 0,
                     false);
    shot->Apply();
    Vector2Int drawable = window->DrawableSize();
    // The screen size must equal the drawable size in pixels, which can differ from the window's
    // nominal size on high-density displays.
    EXPECT_EQ(shot->Width(), drawable.x);
    EXPECT_EQ(shot->Height(), drawable.y);
    EXPECT_EQ(Screen::Width(), drawable.x);
    EXPECT_TRUE(Near(Color32::From(shot->GetPixel(5, 5)), {0, 255, 0}));

    auto png = shot->EncodeToPNG();
    // Starts at 1 x 1 on purpose: loading the image must give the texture the size stored in the
    // PNG.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.Width(), drawable.x);
    EXPECT_TRUE(Near(Color32::From(back.GetPixel(5, 5)), {0, 255, 0}));
}

TEST_F(ScreenshotTest, CameraWithATargetTextureDrawsIntoItNotTheScreen) {
    AddCamera({0, 0, -5}, Color::Black());
    // Tagged differently, so the first camera remains the main one.
    Camera& paint = AddCamera({0, 0, -5}, Color(1, 1, 0, 1), "Untagged");
    paint.targetTexture = std::make_shared<RenderTexture>(32, 16, 24);
    // A lower depth renders earlier, so this camera draws before the main one and must not leave
    // its yellow on the screen.
    paint.depth = -1;
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(3, 3), {0, 0, 0})) << "the screen shows the main camera";
    // ReadPixels reads from the active render texture. It is set back to null afterwards so that
    // later reads come from the window again.
    RenderTexture::SetActive(paint.targetTexture);
    Texture2D copy(32, 16);
    copy.ReadPixels({0, 0, 32, 16}, 0, 0);
    RenderTexture::SetActive(nullptr);
    // The last pixel of the 32 x 16 texture is checked, which shows that the clear reached the far
    // corner and not just part of it.
    EXPECT_TRUE(Near(Color32::From(copy.GetPixel(31, 15)), {255, 255, 0}));
    EXPECT_EQ(paint.pixelWidth(), 32);
}

TEST_F(ScreenshotTest, AnUnclearedTargetDrawsItsFirstObjectsOverAnEmptyDepth) {
    // A camera that clears nothing into a fresh texture: its depth starts at the far plane, so the cube
    // is drawn (a depth buffer of zeros would hide everything).
    AddCamera({0, 0, -5}, Color::Black());
    Camera& paint = AddCamera({0, 0, -5}, Color::Black(), "Untagged");
    paint.targetTexture = std::make_shared<RenderTexture>(32, 32, 24);
    paint.clearFlags = CameraClearFlags::Nothing;
    paint.depth = -1;
    // The main camera sees this cube as well, so the result is read from the target texture and
    // not from the window.
    CreatePrimitive(PrimitiveType::Cube).GetComponent<MeshRenderer>()->sharedMaterial = Unlit({0, 1, 0, 1});
    RunFrames(1);
    RenderTexture::SetActive(paint.targetTexture);
    Texture2D copy(32, 32);
    copy.ReadPixels({0, 0, 32, 32}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(Color32::From(copy.GetPixel(16, 16)), {0, 255, 0}))
        << Show(Color32::From(copy.GetPixel(16, 16)));
}

TEST_F(ScreenshotTest, EachFrameDepthTestsAgainstItsOwnClearWhateverFramesBeforeDrew) {
    AddCamera({0, 0, -5}, Color::Black());
    RunFrames(1); // nothing drawn: the frame's clear has no depth buffer to clear yet
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    // The front face is 1.5 units from the camera at z = -5. Later the cube moves to z = 5, where
    // that distance is 9.5, so it appears about six times smaller.
    cube.transform().SetPosition({0, 0, -3});
    cube.GetComponent<MeshRenderer>()->sharedMaterial = Unlit({0, 1, 0, 1});
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), {0, 255, 0})) << Show(Pixel(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 30, kHeight / 2), {0, 255, 0})) << "the near cube is large";
    // Moved far behind where it stood: the depth it left would hide it if the clear were skipped.
    cube.transform().SetPosition({0, 0, 5});
    cube.GetComponent<MeshRenderer>()->sharedMaterial = Unlit({1, 0, 0, 1});
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), {255, 0, 0})) << Show(Pixel(kWidth / 2, kHeight / 2));
    // Thirty pixels off centre, the near cube covered this spot and the far one does not, so green
    // here would mean the colour was not cleared.
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 30, kHeight / 2), {0, 0, 0})) << "the far cube is small";
}

TEST_F(ScreenshotTest, OverlayQuadsDrawWhereTheirPixelsSayAndMasksClipThem) {
    AddCamera({0, 0, -5}, Color::Black());
    UiDrawList list;
    // A mask covering the left half writes 1 into the stencil without drawing colour...
    UiDrawState mask;
    // The test passes everywhere and Replace stores the reference 1. The final 0 is the colour
    // write mask, so the quad leaves the picture untouched.
    mask.stencil = {CompareFunction::Always, 1, StencilOp::Replace, 0xFF, 0xFF, 0};
    list.AddQuad(mask,
                 {Vector3(0, 0, 0), Vector3(0, kHeight, 0), Vector3(kWidth / 2, kHeight, 0),
                  Vector3(kWidth / 2, 0, 0)},
                 {0, 0, 1, 1}, {255, 255, 255, 255});
    // ...then a full-screen white quad drawn only where the stencil is 1...
    UiDrawState masked;
    // Keep leaves the stencil as it is, and the colour mask 15 writes the four channels.
    masked.stencil = {CompareFunction::Equal, 1, StencilOp::Keep, 0xFF, 0xFF, 15};
    list.AddQuad(
        masked,
        {Vector3(0, 0, 0), Vector3(0, kHeight, 0), Vector3(kWidth, kHeight, 0), Vector3(kWidth, 0, 0)},
        {0, 0, 1, 1}, {255, 255, 255, 255});
    // ...and a plain blue square at (10..20, 10..20) in the right half.
    list.AddQuad({}, {Vector3(60, 10, 0), Vector3(60, 20, 0), Vector3(70, 20, 0), Vector3(70, 10, 0)},
                 {0, 0, 1, 1}, {0, 0, 255, 255});
    // The list is captured by reference and read during the frame, so the source is removed before
    // the list goes out of scope.
    int source = UiFrame::AddSource([&](UiFrame& f) { f.AddOverlay(list); });
    RunFrames(1);
    UiFrame::RemoveSource(source);
    EXPECT_TRUE(Near(Pixel(10, 80), {255, 255, 255})) << "inside the mask " << Show(Pixel(10, 80));
    EXPECT_TRUE(Near(Pixel(80, 80), {0, 0, 0})) << "outside the mask";
    EXPECT_TRUE(Near(Pixel(65, 15), {0, 0, 255}));
    // Mask, masked quad and plain quad have three different states, so none of them can share a
    // draw call.
    EXPECT_EQ(renderer->Stats().uiDrawCalls, 3);
}

TEST_F(ScreenshotTest, ParticlesAreDrawnInOneCall) {
    AddCamera({0, 0, -5}, Color::Black());
    // Neither system is given a material, so both use the same default one, which is what allows a
    // single call for the two.
    for (int i = 0; i < 2; ++i) {
        GameObject& go = Create("Dust");
        go.transform().SetPosition({i * 0.5f, 0, 0});
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main.startSpeed = 0;
        ps.main.startSize = 2;
        ps.main.startColor = Color(1, 1, 1, 1);
        ps.emission.rateOverTime = 0;
        ps.emission.bursts = {ParticleBurst{0, 5}};
    }
    RunFrames(1);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    Color32 c = Pixel(kWidth / 2, kHeight / 2);
    // Particles of size 2 overlap at the centre of the view, so it must be bright; the exact value
    // depends on how they blend.
    EXPECT_GT(c.r, 100) << Show(c);
}

TEST_F(ScreenshotTest, CanvasDrawnByACameraIsDepthTestedOnlyWhenItStandsInTheWorld) {
    Camera& cam = AddCamera({0, 0, -5}, Color::Black());
    // A green plane of interface 6 units in front of the camera, filling the view; a red cube 3 units in
    // front of the camera stands before its middle.
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    // The cube's centre is 3 units from the camera and the canvas 6, so a depth test lets the cube
    // win wherever they overlap.
    cube.transform().SetPosition({0, 0, -2});
    cube.GetComponent<MeshRenderer>()->sharedMaterial = Unlit({1, 0, 0, 1});
    UiDrawList list;
    // The third component is the distance from the camera, and 0 to 1 spans the view in the other
    // two, so the quad fills the picture at any window size.
    std::array<Vector3, 4> corners{cam.ViewportToWorldPoint({0, 0, 6}), cam.ViewportToWorldPoint({0, 1, 6}),
                                   cam.ViewportToWorldPoint({1, 1, 6}), cam.ViewportToWorldPoint({1, 0, 6})};
    list.AddQuad({}, corners, {0, 0, 1, 1}, {0, 255, 0, 255});
    struct Case {
        bool depthTested;
        Color32 middle;
        const char* what;
    };
    for (const Case& c : {Case{true, {255, 0, 0, 255}, "a canvas in the world: the nearer cube hides it"},
                          Case{false, {0, 255, 0, 255}, "the screen's interface: over the whole scene"}}) {
        SCOPED_TRACE(c.what);
        // Registered anew for each case because the depth flag is passed when the source runs. The
        // quad list itself does not change.
        int source = UiFrame::AddSource([&](UiFrame& f) { f.AddForCamera(cam, list, 0, c.depthTested); });
        RunFrames(1);
        UiFrame::RemoveSource(source);
        // The cube does not reach this corner, so it is green in both cases and shows that the
        // canvas was drawn at all.
        EXPECT_TRUE(Near(Pixel(4, 4), {0, 255, 0})) << Show(Pixel(4, 4));
        EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), c.middle)) << Show(Pixel(kWidth / 2, kHeight / 2));
    }
}

TEST_F(ScreenshotTest, ACanvasOnlyCameraUnderAnotherGivesThePictureItGaveDrawnFirst) {
    // A sky: a camera that sees no objects and draws a full-view gradient canvas; over it a camera that
    // clears only the depth and draws a cube, in front of a tinted see-through cube.
    Camera& sky = AddCamera({0, 0, -5}, Color(0.2f, 0.2f, 0.2f, 1), "Untagged");
    sky.depth = -1;
    sky.cullingMask = 0;
    sky.renderFeatures = false;
    Camera& scene = AddCamera({0, 0, -5}, Color::Black());
    // Keeps the colour the sky camera left behind and clears only depth, so the sky shows wherever
    // this camera draws nothing.
    scene.clearFlags = CameraClearFlags::Depth;
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    cube.transform().SetPosition({0.6f, 0, 0});
    cube.GetComponent<MeshRenderer>()->sharedMaterial = Unlit({1, 0, 0, 1});
    GameObject& glass = CreatePrimitive(PrimitiveType::Cube);
    glass.transform().SetPosition({-0.8f, 0.5f, 1});
    auto tint = std::make_shared<Material>("Edgecart/UnlitTransparent");
    tint->SetColor("_Color", {0, 0, 1, 0.5f});
    glass.GetComponent<MeshRenderer>()->sharedMaterial = tint;
    UiDrawList list;
    std::array<UiVertex, 4> corners;
    const Vector2 at[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The last corner is half transparent, so the sky camera's grey background shows through there
    // and the canvas must be blended over it, not just copied.
    const Color32 colours[4] = {{40, 200, 90, 255}, {250, 240, 10, 255}, {10, 30, 250, 255}, {0, 0, 0, 128}};
    for (int i = 0; i < 4; ++i)
        corners[i] = {sky.ViewportToWorldPoint({at[i].x, at[i].y, 6}), at[i], colours[i]};
    list.AddQuad({}, corners);
    int source = UiFrame::AddSource([&](UiFrame& f) { f.AddForCamera(sky, list); });

    struct Case {
        const char* what;
        int cubeQueue; // of the opaque cube's material: a blending one drawn among the opaque objects
        bool blends;
    };
    for (const Case& c :
         {Case{"opaque", -1, false}, Case{"an opaque-queue object that blends", 2000, true}}) {
        SCOPED_TRACE(c.what);
        // Both cases are red, but the blending one has an alpha of 0.5, so what lies behind the
        // cube affects its colour. Queue 2000 puts it among the opaque objects all the same.
        auto m = c.blends ? std::make_shared<Material>("Edgecart/UnlitTransparent") : Unlit({1, 0, 0, 1});
        m->SetColor("_Color", {1, 0, 0, c.blends ? 0.5f : 1.0f});
        m->SetRenderQueue(c.cubeQueue);
        cube.GetComponent<MeshRenderer>()->sharedMaterial = m;
        // Reset for each case, because the second half of the loop body changes the mask.
        sky.cullingMask = 0;
        RunFrames(1);
        // Captured before the next frame replaces it, so the two pictures can be compared pixel by
        // pixel.
        auto drawn = renderer->CaptureLastFrame();
        sky.cullingMask = 1u << 30; // sees a layer nothing is on: it draws its canvas first, as before
        RunFrames(1);
        auto first = renderer->CaptureLastFrame();
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(first, nullptr);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing +=
                    !Near(Color32::From(drawn->GetPixel(x, y)), Color32::From(first->GetPixel(x, y)), 1);
        EXPECT_EQ(differing, 0);
        const Vector3 middle = scene.WorldToScreenPoint(cube.transform().Position());
        // Two equally empty pictures would also match, so this makes sure the cube is there.
        // Half-transparent red alone adds 0.5 * 255, about 128.
        EXPECT_GE(Pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)).r, 128) << "the cube is seen";
    }
    UiFrame::RemoveSource(source);
}

TEST_F(ScreenshotTest, SpritesAndTrailsAreDrawn) {
    AddCamera({0, 0, -5}, Color::Black());
    auto tex = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false);
    tex->Fill({0, 0, 1, 1});
    tex->Apply();
    GameObject& s = Create("Sprite");
    s.transform().SetPosition({-0.5f, 1, 0});
    auto& sr = s.AddComponent<SpriteRenderer>();
    // Eight pixels at 8 pixels per unit make a sprite one unit wide, with its pivot in the middle.
    sr.sprite = Sprite::Create(tex, {0, 0, 8, 8}, {0.5f, 0.5f}, 8);
    GameObject& wheel = Create("Wheel");
    auto& trail = wheel.AddComponent<TrailRenderer>();
    trail.startWidth = trail.endWidth = 0.5f;
    trail.startColor = trail.endColor = Color(1, 1, 1, 1);
    // Eleven frames carry the object from y = -1.5 to -0.5. The trail needs these separate frames
    // to lay its points, and y = -1, checked below, is its midpoint.
    for (int i = 0; i <= 10; ++i) {
        wheel.transform().SetPosition({0, -1.5f + i * 0.1f, 0});
        RunFrames(1);
    }
    Vector3 sp = Camera::main()->WorldToScreenPoint({-0.5f, 1, 0});
    EXPECT_TRUE(Near(Pixel(static_cast<int>(sp.x), static_cast<int>(sp.y)), {0, 0, 255}));
    Vector3 tp = Camera::main()->WorldToScreenPoint({0, -1, 0});
    EXPECT_GT(Pixel(static_cast<int>(tp.x), static_cast<int>(tp.y)).r, 200) << "the trail behind the wheel";
    EXPECT_EQ(renderer->Stats().drawCalls, 2);
}

TEST_F(ScreenshotTest, SaveLastFrameWritesAPng) {
    AddCamera({0, 0, -5}, Color(1, 0, 0, 1));
    RunFrames(2);
    std::string path = ::testing::TempDir() + "/edgecart-shot.png";
    std::string error;
    ASSERT_TRUE(renderer->SaveLastFrame(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file begins with an eight-byte signature whose second to fourth bytes spell PNG, so
    // this tells an image from other output.
    EXPECT_EQ(bytes[1], 'P');
    // A directory that does not exist makes the write fail. The call must report that by returning
    // false, with the path in the message.
    EXPECT_FALSE(renderer->SaveLastFrame("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

} // namespace
} // namespace ec::test
