/*
 * Checks how interface elements are sized, moved and masked: panels lifted above a banner,
 * pictures fitted into their parent, and masks that leave a shape out. Each test builds a small
 * canvas with the fixture's helpers and compares rectangles, texels or material values directly,
 * without drawing a frame. Where a component works on creation, its object is switched off before
 * the component is added and switched on once the fields are set, so that the creation hook sees
 * them.
 */
#include "InterfaceTest.h"
#include "Mask.h"
#include "RawImage.h"
#include "Shader.h"
#include "ui/BannerManager.h"
#include "ui/CanvasExtension.h"
#include "ui/ImageToParentSize.h"
#include "ui/InverseMask.h"
#include "ui/InvserseRawImageMask.h"

namespace ec::test {
namespace {

class LayoutTest : public InterfaceTest {};

TEST_F(LayoutTest, BannerLiftsPanelsByDensityAndScaleOnlyWhenTheStateChanges) {
    Screen::Set(1080, 1920, 320);
    GameObject& canvas = MakeCanvas("MainCanvas");
    canvas.GetComponent<Canvas>()->SetScaleFactor(2);
    RectTransform& a = *Element("A", canvas).GetComponent<RectTransform>();
    RectTransform& b = *Element("B", canvas, {0, 0}, {200, 50}).GetComponent<RectTransform>();
    // A non-zero x shows later that lifting and lowering the panel touch only y.
    a.SetOffsetMin({15, 0});
    GameObject& holder = Create("Banner");
    holder.SetActive(false);
    BannerManager& banner = holder.AddComponent<BannerManager>();
    banner.mainCanvas = &canvas;
    banner.panelsToMove = {&a, &b};
    holder.SetActive(true);
    int activated = 0, deactivated = 0;
    banner.OnActivateEvent().Add([&] { ++activated; });
    banner.OnDeactivateEvent().Add([&] { ++deactivated; });

    banner.Activate(50);
    // 320 / 160 * 50 + 0 = 100 screen pixels, 50 canvas units at scale 2.
    EXPECT_FLOAT_EQ(banner.offsetBannerRT, 100);
    EXPECT_FLOAT_EQ(a.OffsetMin().y, 50);
    EXPECT_FLOAT_EQ(a.OffsetMin().x, 15) << "x is left as it was";
    EXPECT_FLOAT_EQ(b.OffsetMin().y, 50);
    EXPECT_FALSE(banner.isNormal);
    // Were this call applied, the offset would be 320 / 160 * 100 = 200 screen pixels and the
    // panels would sit at 100 instead of 50.
    banner.Activate(100);
    EXPECT_FLOAT_EQ(a.OffsetMin().y, 50) << "already bannered: the first offset stays";
    EXPECT_EQ(activated, 1);

    banner.Deactivate();
    // The second call finds the state normal already and must not raise the event again, so the
    // counter stays at 1.
    banner.Deactivate();
    EXPECT_FLOAT_EQ(a.OffsetMin().y, 0);
    EXPECT_FLOAT_EQ(a.OffsetMin().x, 15);
    EXPECT_TRUE(banner.isNormal);
    EXPECT_EQ(deactivated, 1);
    EXPECT_TRUE(Logged("<color=#0000FF>BannerManager: Event OnActivateEvent is called</color>"))
        << "every access after the first is reported";

    Screen::SetSafeArea({0, 30, 1080, 1890});
    // Deactivate made the state normal again, so a new offset is computed: 320 / 160 * 50 + 30 =
    // 130.
    banner.Activate(50);
    EXPECT_FLOAT_EQ(banner.offsetBannerRT, 130) << "the safe area's distance from the bottom is added";
}

class SizeToParentTest : public InterfaceTest {
protected:
    // An image with a sprite of a texture of that size, inside a parent of that size.
    Image& Fitted(Vector2 texture, Vector2 parent, float rotationZ = 0) {
        // Every call builds its own canvas and box, so cases run in a loop do not share a parent.
        // The picture starts at 10x10, unlike any expected result, so a fit that does nothing is
        // noticed.
        GameObject& canvas = MakeCanvas();
        GameObject& box = Element("Box", canvas, {0, 0}, parent);
        GameObject& go = Element("Picture", box, {0, 0}, {10, 10});
        go.transform().SetLocalEulerAngles({0, 0, rotationZ});
        Image& image = go.AddComponent<Image>();
        auto tex = std::make_shared<Texture2D>(static_cast<int>(texture.x), static_cast<int>(texture.y));
        image.sprite = Sprite::Create(tex, Rect{0, 0, texture.x, texture.y});
        return image;
    }
};

TEST_F(SizeToParentTest, FitsWholeInsideTheParentKeepingTheAspect) {
    struct Case {
        Vector2 texture, parent;
        float padding, rotation;
        Vector2 expected;
    };
    // The tighter side decides. A 2:1 picture in 300x300 is limited by width and becomes 300x150;
    // padding 0.1 leaves nine tenths of that, 270x135. Turned by 90 or 270 degrees in a 300x100
    // parent, its width runs along the side of 100, giving 100x50, while unturned the height
    // limits it to 200x100.
    for (const Case& k :
         {Case{{200, 100}, {300, 300}, 0, 0, {300, 150}}, Case{{200, 100}, {300, 300}, 0.1f, 0, {270, 135}},
          Case{{100, 200}, {300, 300}, 0, 0, {150, 300}}, Case{{200, 100}, {300, 100}, 0, 90, {100, 50}},
          Case{{200, 100}, {300, 100}, 0, 270, {100, 50}}, Case{{200, 100}, {300, 100}, 0, 0, {200, 100}}}) {
        SCOPED_TRACE(testing::Message()
                     << k.texture.x << "x" << k.texture.y << " in " << k.parent.x << "x" << k.parent.y
                     << " padding " << k.padding << " turned " << k.rotation);
        Image& image = Fitted(k.texture, k.parent, k.rotation);
        CanvasExtension::SizeToParent(image, k.padding);
        EXPECT_NEAR(image.GetRectTransform()->SizeDelta().x, k.expected.x, 1e-3);
        EXPECT_NEAR(image.GetRectTransform()->SizeDelta().y, k.expected.y, 1e-3);
    }
}

TEST_F(SizeToParentTest, SingleAxisFormsAndTheComponents) {
    Image& image = Fitted({200, 100}, {300, 300});
    CanvasExtension::SizeToParentHeight(image, 0);
    // The parent's height of 300 times the aspect of 2 gives a width of 600, twice what the parent
    // has.
    EXPECT_EQ(image.GetRectTransform()->SizeDelta(), Vector2(600, 300))
        << "the height form ignores the width";
    CanvasExtension::SizeToParentWidth(image, 0);
    EXPECT_EQ(image.GetRectTransform()->SizeDelta(), Vector2(300, 150));

    // On creation, with its padding.
    GameObject& go = image.gameObject();
    go.SetActive(false);
    go.AddComponent<ImageToParentSize>().padding = 0.5f;
    go.SetActive(true);
    // Half of the parent's 300 is left by the padding, and the 2:1 aspect makes the height 75.
    EXPECT_EQ(image.GetRectTransform()->SizeDelta(), Vector2(150, 75));

    // Raw images take their own texture.
    GameObject& rawGo = Element("Raw", *go.Parent());
    RawImage& raw = rawGo.AddComponent<RawImage>();
    raw.texture = std::make_shared<Texture2D>(50, 100);
    CanvasExtension::SizeToParent(raw, 0);
    // A 1:2 texture in the 300x300 box is limited by height, so the width is 150.
    EXPECT_EQ(raw.GetRectTransform()->SizeDelta(), Vector2(150, 300));

    // Without a parent rectangle nothing changes.
    GameObject& loose = Create("Loose");
    loose.AddComponent<RectTransform>().SetSizeDelta({10, 10});
    Image& looseImage = loose.AddComponent<Image>();
    looseImage.sprite = image.sprite;
    CanvasExtension::SizeToParent(looseImage, 0);
    EXPECT_EQ(loose.GetComponent<RectTransform>()->SizeDelta(), Vector2(10, 10));
}

TEST_F(LayoutTest, InverseMaskCutsTheShapeOutOfAWhiteFrame) {
    GameObject& canvas = MakeCanvas();
    Image& shape = Element("Shape", canvas).AddComponent<Image>();
    auto source = std::make_shared<Texture2D>(64, 64);
    source->Fill(Color(1, 0, 0, 1));
    source->SetPixel(0, 0, Color::Clear()); // a transparent corner stays part of the frame
    shape.sprite = Sprite::Create(source, Rect{0, 0, 64, 64});

    GameObject& go = Element("Hole", canvas);
    go.SetActive(false);
    go.AddComponent<InverseMask>().targetImage = &shape;
    go.SetActive(true);

    InverseMask& mask = *go.GetComponent<InverseMask>();
    ASSERT_NE(mask._newTexture, nullptr);
    const Texture2D& t = *mask._newTexture;
    EXPECT_EQ(t.Width(), 128);
    EXPECT_EQ(t.Height(), 128);
    EXPECT_EQ(t.Format(), source->Format());
    EXPECT_TRUE(t.HasMipmaps());
    for (int y = 0; y < 128; y += 1)
        for (int x = 0; x < 128; x += 1) {
            // The 64x64 source sits in the middle of a texture twice its size, so it covers 32 to
            // 95 on both axes. Its transparent texel (0, 0) lands on (32, 32) and stays white; the
            // opaque ones become clear.
            bool inside = x >= 32 && x <= 95 && y >= 32 && y <= 95 && !(x == 32 && y == 32);
            // ASSERT stops at the first wrong texel instead of reporting up to 16384 of them.
            ASSERT_EQ(t.GetPixel(x, y), inside ? Color::Clear() : Color::White()) << x << "," << y;
        }
    // The test added neither an Image nor a Mask to this object, so finding both shows that
    // InverseMask brings them along.
    Image* self = go.GetComponent<Image>();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->sprite, mask._inverseSprite);
    EXPECT_EQ(self->sprite->NormalizedPivot(), Vector2(0.5f, 0.5f));
    ASSERT_NE(go.GetComponent<Mask>(), nullptr);
    EXPECT_FALSE(go.GetComponent<Mask>()->showMaskGraphic);
}

TEST_F(LayoutTest, InverseRawImageDrawsWithAFreshNotEqualStencilCopy) {
    GameObject& canvas = MakeCanvas();
    InvserseRawImageMask& raw = Element("Outside", canvas).AddComponent<InvserseRawImageMask>();
    std::shared_ptr<Material> first = raw.MaterialForRendering();
    std::shared_ptr<Material> second = raw.MaterialForRendering();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "a new copy per request";
    EXPECT_EQ(first->GetInt("_StencilComp"), 6);
    // With no material of its own set, the copy is based on the default interface shader.
    EXPECT_EQ(first->shader(), Shader::Find("UI/Default"));

    raw.material = std::make_shared<Material>(Shader::Find("UI/Default"));
    raw.material->SetColor(Color(1, 0, 0, 1));
    // Once a material is set, the copy takes over its colour and still gets the changed stencil
    // comparison.
    std::shared_ptr<Material> copy = raw.MaterialForRendering();
    EXPECT_EQ(copy->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(copy->GetInt("_StencilComp"), 6);
    EXPECT_EQ(raw.material->GetInt("_StencilComp"), 8) << "its own material is left alone";
}

} // namespace
} // namespace ec::test
