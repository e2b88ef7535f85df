/*
 * Checks the draw list that the canvas batcher makes from a tree of UI elements. A test places
 * images, text, masks or groups under one shared canvas, has the batcher fill one shared list, and
 * then reads back commands (texture and stencil state), vertices and indices. Element positions
 * count from the canvas centre, which lies at pixel (270, 480), so expected coordinates follow
 * from that point. The last test instead gathers several canvases into a frame and checks which
 * camera draws them. Nothing is rendered, so no window or GL context is set up here.
 */
#include "CanvasBatcher.h"
#include "CanvasFixture.h"
#include "CanvasGroup.h"
#include "Mask.h"
#include "RawImage.h"
#include "ShapeSprite.h"
#include "Text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

class BatchTest : public CanvasTest {
protected:
    // The canvas is held by reference, so it has to be bound here, before any test body adds
    // elements to it.
    BatchTest() : canvas(MakeCanvas()) {}

    // The result refers to the fixture's own list, so a later call changes what an earlier result
    // shows. Read the values needed before building again.
    const UiDrawList& Build() {
        CanvasBatcher::Build(*canvas.GetComponent<Canvas>(), list);
        return list;
    }
    // Malformed JSON makes parse throw, so a typing mistake in a description fails the test
    // instead of giving an empty sprite.
    static std::shared_ptr<Sprite> Shape(const char* json) {
        return ShapeSprite::FromDescription(nlohmann::json::parse(json));
    }
    GameObject& canvas;
    UiDrawList list;
};

// Circles, nine-sliced panels and labels are interleaved as siblings, so any difference in texture
// or state between the kinds would split the batch many times over.
TEST_F(BatchTest, ShapesAndTextShareOneDrawCall) {
    auto round = Shape(R"({"size": [64, 64], "shape": "circle", "fill": "#FFC107"})");
    auto panel = Shape(R"({"size": [96, 48], "border": "auto", "shape": "roundedRect", "radius": 12})");
    for (int i = 0; i < 40; ++i) {
        Image& a = ImageElement("Icon", canvas, {-200.0f + 10 * i, 0}, {48, 48});
        a.sprite = round;
        Image& b = ImageElement("Panel", canvas, {-200.0f + 10 * i, 200}, {120, 60});
        b.sprite = panel;
        b.type = Image::Type::Sliced;
        Text& t = Element("Label", canvas, {-200.0f + 10 * i, -200}, {200, 40}).AddComponent<Text>();
        t.text = "x" + std::to_string(i);
    }
    const UiDrawList& l = Build();
    // The index count is a lower bound: 40 icons of 6 plus 40 panels of 9 quads give 240 + 2160 =
    // 2400, and the labels' glyphs come on top.
    EXPECT_EQ(l.Commands().size(), 1u);
    EXPECT_GE(l.Indices().size(), static_cast<size_t>(40 * 6 + 40 * 9 * 6))
        << "simple quads and nine-sliced panels";
}

TEST_F(BatchTest, OverlayVerticesAreScreenPixels) {
    ImageElement("Box", canvas, {0, 0}, {100, 50}).color = {1, 0, 0, 1};
    const UiDrawList& l = Build();
    // A 100 x 50 box centred on (270, 480) spans x 220 to 320 and y 455 to 505; vertex 0 is its
    // bottom-left corner and vertex 2 its top-right.
    ASSERT_EQ(l.Vertices().size(), 4u);
    EXPECT_EQ(l.Vertices()[0].position, Vector3(220, 455, 0));
    EXPECT_EQ(l.Vertices()[2].position, Vector3(320, 505, 0));
    EXPECT_EQ(l.Vertices()[0].color, Color32(255, 0, 0, 255));
}

TEST_F(BatchTest, SpritesMadeFromTexturesAndRawImagesDrawTheirTexture) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    Image& img = ImageElement("Capture", canvas, {0, 0}, {64, 32});
    // Pixels 16 to 48 of a texture 64 wide give u from 0.25 to 0.75; the full height gives v from
    // 0 to 1.
    img.sprite = Sprite::Create(tex, {16, 0, 32, 32});
    RawImage& raw = Element("Raw", canvas, {0, 100}, {64, 32}).AddComponent<RawImage>();
    raw.texture = tex;
    raw.uvRect = {0, 0.5f, 1, 0.5f};
    const UiDrawList& l = Build();
    ASSERT_EQ(l.Commands().size(), 1u) << "both draw from the same texture";
    EXPECT_EQ(l.Commands()[0].state.texture, tex);
    EXPECT_EQ(l.Vertices()[0].uv, Vector2(0.25f, 0)) << "the sprite's part of the texture";
    EXPECT_EQ(l.Vertices()[2].uv, Vector2(0.75f, 1));
    // Vertices 0 to 3 belong to the sprite, so 4 is the raw image's bottom-left corner.
    EXPECT_EQ(l.Vertices()[4].uv, Vector2(0, 0.5f)) << "the raw image's uv rectangle";
}

TEST_F(BatchTest, LinearFillsDrawAsVertexColouredQuadsThatMatchTheirRaster) {
    struct Case {
        const char* description;
        bool vertexColoured;
    } cases[] = {
        {R"({"size": [32, 64], "shape": "rect", "gradient": {"top": "#0B142278", "bottom": "#0B1422C0"}})",
         true},
        {R"({"size": [32, 64], "gradient": {"left": "#FF000080", "right": "#0000FF"}})", true},
        {R"({"size": [32, 64], "fill": "#33AA55"})", true},
        // Four corners with a twist are bilinear, which a quad's two triangles cannot draw.
        {R"({"size": [32, 64], "gradient": {"bottomLeft": "#FF0000", "bottomRight": "#000000",
             "topRight": "#FF0000", "topLeft": "#000000"}})",
         false},
        {R"({"size": [32, 64], "layers": [{"fill": "#FF0000"}, {"fill": "#00FF0080"}]})", false},
        {R"({"size": [32, 64], "shape": "roundedRect", "radius": 4})", false},
        {R"({"size": [32, 64], "shape": "rect", "outline": {"width": 2}})", false},
    };
    // Green and alpha are halved while red and blue stay whole, so a tint that is skipped or put
    // on the wrong channel shows up.
    const Color tint{1, 0.5f, 1, 0.5f};
    Image* previous = nullptr;
    for (const Case& c : cases) {
        list.Clear();
        // The previous case's image must be switched off, or its quad would join the list and
        // break the count of 4 and the use of vertices 0 to 3.
        if (previous)
            previous->gameObject().SetActive(false);
        auto sprite = std::static_pointer_cast<ShapeSprite>(Shape(c.description));
        Image& img = ImageElement("Shade", canvas, {0, 0}, {320, 640});
        img.sprite = sprite;
        img.color = tint;
        previous = &img;
        const UiDrawList& l = Build();
        ASSERT_EQ(l.Vertices().size(), 4u) << c.description;
        // A command without a texture is the sign that the colours are carried by the vertices
        // alone.
        EXPECT_EQ(l.Commands()[0].state.texture == nullptr, c.vertexColoured) << c.description;
        if (!c.vertexColoured)
            continue;
        // Interpolated between the corners (quad order: bottom-left, top-left, top-right, bottom-right), the
        // vertex colours give the tinted raster at the centres of its corner pixels.
        int w = 0, h = 0;
        std::vector<Color32> px = sprite->Shape().Rasterize(1, w, h);
        auto corner = [&](size_t k) {
            return Vector4(l.Vertices()[k].color.r, l.Vertices()[k].color.g, l.Vertices()[k].color.b,
                           l.Vertices()[k].color.a);
        };
        // Corner pixels are sampled at their centres: with w = 32, x = 0 gives u = 0.0156 and x =
        // 31 gives u = 0.9844, so the quad's pure corner colours are not what is compared.
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            // Mixes along the bottom edge (corners 0 and 3) and the top edge (1 and 2) by u, then
            // between them by v. Row 0 of the raster is therefore the bottom row.
            const Vector4 quad =
                glm::mix(glm::mix(corner(0), corner(3), u), glm::mix(corner(1), corner(2), u), v);
            const Color32 r = px[static_cast<size_t>(y * w + x)];
            const Vector4 raster(r.r * tint.r, r.g * tint.g, r.b * tint.b, r.a * tint.a);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(quad[k], raster[k], 2) << c.description << " pixel " << x << "," << y;
        }
    }
}

TEST_F(BatchTest, HiddenSubtreesDrawNothingAndGroupsFade) {
    ImageElement("Inactive", canvas, {0, 0}, {10, 10}).gameObject().SetActive(false);
    ImageElement("Disabled", canvas, {0, 0}, {10, 10}).SetEnabled(false);
    GameObject& hidden = Element("Hidden", canvas, {0, 0}, {10, 10});
    // A zero scale on the parent has to hide the child, although both remain active and enabled.
    hidden.transform().SetLocalScale({0, 0, 1});
    ImageElement("UnderHidden", hidden, {0, 0}, {10, 10});
    GameObject& faded = Element("Faded", canvas, {0, 0}, {10, 10});
    faded.AddComponent<CanvasGroup>().alpha = 0;
    ImageElement("UnderFaded", faded, {0, 0}, {10, 10});
    EXPECT_TRUE(Build().Vertices().empty());
    faded.GetComponent<CanvasGroup>()->alpha = 0.5f;
    ASSERT_EQ(Build().Vertices().size(), 4u);
    // 255 * 0.5 = 127.5, which rounds up to 128. The four vertices are the faded image's alone, as
    // the other three stay hidden.
    EXPECT_EQ(list.Vertices()[0].color.a, 128);
}

TEST_F(BatchTest, MasksRaiseTheStencilForTheirChildrenAndLowerItAfter) {
    GameObject& panel = Element("Panel", canvas, {0, 0}, {200, 200});
    panel.AddComponent<Image>();
    auto& mask = panel.AddComponent<Mask>();
    mask.showMaskGraphic = false;
    ImageElement("Inside", panel, {0, 0}, {300, 300});
    // This mask keeps its graphic shown, unlike the panel's, so its raising command also writes
    // colour.
    GameObject& inner = Element("Inner", panel, {0, 0}, {50, 50});
    inner.AddComponent<Image>();
    inner.AddComponent<Mask>();
    Image& outside = ImageElement("Outside", inner, {0, 0}, {60, 60});
    // Drawn outside its mask's shape, as an inverted mask's content is.
    outside.material = std::make_shared<Material>("UI/Default");
    // The material replaces only the comparison; the reference still comes from the mask depth,
    // which is 2 here.
    outside.material->SetInt("_StencilComp", static_cast<int>(CompareFunction::NotEqual));
    ImageElement("After", canvas, {0, 0}, {10, 10});

    const UiDrawList& l = Build();
    struct Expect {
        CompareFunction compare;
        int reference;
        StencilOp op;
        int colorMask;
    };
    // The reference follows the nesting: 0 outside, 1 in the panel, 2 in the inner mask. Raising
    // the inner mask tests for 1, which confines it to the panel's shape. Each mask lowers its
    // level after its children, in reverse order, so the stencil is back at 0 before the unmasked
    // element.
    const Expect want[] = {
        {CompareFunction::Always, 0, StencilOp::IncrementSaturate, 0}, // panel raises, hidden
        {CompareFunction::Equal, 1, StencilOp::Keep, 15},              // inside
        {CompareFunction::Equal, 1, StencilOp::IncrementSaturate, 15}, // inner mask raises, drawn
        {CompareFunction::NotEqual, 2, StencilOp::Keep, 15},           // outside its shape
        {CompareFunction::Equal, 2, StencilOp::DecrementSaturate, 0},  // inner lowers
        {CompareFunction::Equal, 1, StencilOp::DecrementSaturate, 0},  // panel lowers
        {CompareFunction::Disabled, 0, StencilOp::Keep, 15},           // unmasked again
    };
    // This has to stop the test on a mismatch, because the loop below indexes the commands by the
    // expected count.
    ASSERT_EQ(l.Commands().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const StencilState& s = l.Commands()[i].state.stencil;
        EXPECT_EQ(s.compare, want[i].compare) << "command " << i;
        EXPECT_EQ(s.reference, want[i].reference) << "command " << i;
        EXPECT_EQ(s.passOp, want[i].op) << "command " << i;
        EXPECT_EQ(s.colorMask, want[i].colorMask) << "command " << i;
    }
}

TEST_F(BatchTest, FilledImagesCoverTheFilledPartOnly) {
    Image& bar = ImageElement("Bar", canvas, {0, 0}, {200, 20});
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.SetFillAmount(0.3f);
    float maxX = 0;
    for (const auto& v : Build().Vertices())
        maxX = std::max(maxX, v.position.x);
    // The bar's left edge is at 270 - 100 = 170, and 30% of its 200 units is 60, so the fill ends
    // at 230.
    EXPECT_FLOAT_EQ(maxX, 170 + 60);

    bar.fillMethod = Image::FillMethod::Radial360; // from the bottom, clockwise: the left half first
    bar.SetFillAmount(0.5f);
    // The square spans x 220 to 320, so a half fill that takes the left side must not pass the
    // centre at 270.
    bar.GetRectTransform()->SetSizeDelta({100, 100});
    for (const auto& v : Build().Vertices())
        EXPECT_LE(v.position.x, 270 + 1e-3f);
    bar.SetFillAmount(0);
    EXPECT_TRUE(Build().Vertices().empty());
    // Amounts above 1 are clamped when set, so reading the value back gives 1 and not 7.
    bar.SetFillAmount(7);
    EXPECT_EQ(bar.FillAmount(), 1);
}

TEST_F(BatchTest, CollectAddsOverlaysAndCameraCanvases) {
    ImageElement("Hud", canvas, {0, 0}, {10, 10});
    GameObject& camGo = Create("Main Camera");
    camGo.tag = "MainCamera";
    camGo.transform().SetPosition({0, 1, -10});
    auto& cam = camGo.AddComponent<Camera>();
    GameObject& world = MakeCanvas("CoinCanvas");
    auto& c = *world.GetComponent<Canvas>();
    c.renderMode = RenderMode::ScreenSpaceCamera;
    c.worldCamera = &cam;
    c.planeDistance = 6;
    ImageElement("Icon", world, {0, 0}, {10, 10});
    GameObject& sign = MakeCanvas("Sign");
    // No camera is assigned to this canvas, so it has to fall to the one tagged as main.
    sign.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    ImageElement("Board", sign, {0, 0}, {10, 10});

    UiFrame frame;
    CanvasBatcher::Collect(frame);
    ASSERT_EQ(frame.Overlays().size(), 1u);
    auto byCamera = frame.ForCamera(cam);
    ASSERT_EQ(byCamera.size(), 2u) << "the world-space canvas is drawn by the main camera";
    EXPECT_FALSE(byCamera[0]->depthTested) << "the camera-mode canvas comes over the camera's scene";
    EXPECT_TRUE(byCamera[1]->depthTested) << "a canvas in the world hides behind nearer objects";
    // The camera-mode canvas sits on the plane 6 units in front of the camera, its centre on the axis.
    const auto& v = byCamera[0]->list->Vertices();
    ASSERT_EQ(v.size(), 4u);
    Vector3 mid = (v[0].position + v[2].position) * 0.5f;
    EXPECT_NEAR(mid.x, 0, 1e-3f);
    EXPECT_NEAR(mid.y, 1, 1e-3f);
    // The camera stands at z = -10 and the plane is 6 in front, hence -4; y is the camera's own
    // height of 1.
    EXPECT_NEAR(mid.z, -4, 1e-3f);
    // Vertex 2 is the icon's top-right corner, half of 10 units from the centre: (270 + 5, 480 +
    // 5). Projecting it back shows that the plane's scale cancels the perspective.
    Vector3 screen = cam.WorldToScreenPoint(v[2].position);
    EXPECT_NEAR(screen.x, 275, 0.01f) << "canvas units are still screen pixels";
    EXPECT_NEAR(screen.y, 485, 0.01f);
}

} // namespace
} // namespace ec::test
