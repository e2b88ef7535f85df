/*
 * Tests the background's gradient colours, the brightness changer and the HSV conversions. The
 * background tests put the script on an Image and read the results back from the shared material.
 * The changer tests record the original colours, brighten step by step and restore them. Materials
 * are held by shared pointer, so a change made by a component is visible through the test's own
 * handle.
 */
#include "AssetStore.h"
#include "CameraTest.h"
#include "Image.h"
#include "camera/BackgroundScript.h"
#include "camera/BrightnessChanger.h"
#include "camera/ColorHsv.h"

#include <algorithm>

namespace ec::test {
namespace {

// The V of HSV: the largest of the three colour channels, with alpha left out.
float Value(const Color& c) {
    return std::max({c.r, c.g, c.b});
}

class BackgroundTest : public CameraTest {
protected:
    std::shared_ptr<Material> Gradient() { return std::make_shared<Material>("Edgecart/Gradient4"); }

    BackgroundScript& MakeBackground(std::shared_ptr<Material> material) {
        Canvas& canvas = MakeCanvas("BackgroundCanvas");
        GameObject& go = Element("Background", canvas.gameObject(), {1080, 1920});
        // The material is set before the script is added, because the script takes its material
        // from this Image.
        go.AddComponent<Image>().material = std::move(material);
        return go.AddComponent<BackgroundScript>();
    }
};

TEST_F(BackgroundTest, TheBackgroundTakesItsImagesMaterialAndSwapsItPerLevel) {
    auto first = Gradient();
    BackgroundScript& background = MakeBackground(first);
    ASSERT_EQ(BackgroundScript::Instance().Get(), &background);
    EXPECT_EQ(background.material, first);
    auto level = Gradient();
    // The script's field and the Image must change together; otherwise SetColor would paint a
    // material that is not the one on the Image.
    background.SetMaterial(level);
    EXPECT_EQ(background.material, level);
    EXPECT_EQ(background.gameObject().GetComponent<Image>()->material, level);
}

TEST_F(BackgroundTest, SetColorPaintsTheTopCornersTopAndTheBottomCornersDown) {
    BackgroundScript& background = MakeBackground(Gradient());
    // The two colours differ in each channel, alpha included, so a swapped corner or a lost alpha
    // would show.
    const Color top{0.2f, 0.4f, 0.9f, 1}, down{1, 0.8f, 0.6f, 0.5f};
    background.SetColor(top, down);
    const Material& m = *background.material;
    EXPECT_EQ(m.GetColor("_TopLeftColor"), top);
    EXPECT_EQ(m.GetColor("_TopRightColor"), top);
    EXPECT_EQ(m.GetColor("_BottomLeftColor"), down);
    EXPECT_EQ(m.GetColor("_BottomRightColor"), down);
}

TEST_F(BackgroundTest, ASecondBackgroundRemovesItselfWithTheDuplicateLineAndAMissingMaterialIsReported) {
    ExpectError("BackgroundScript: SetColor without a material");
    BackgroundScript& background = MakeBackground(nullptr);
    GameObject& copy = Create("BackgroundCopy");
    copy.AddComponent<Image>();
    copy.AddComponent<BackgroundScript>();
    // The duplicate is given a frame to go away; the first background must remain the instance.
    RunFrames(1);
    EXPECT_TRUE(Logged("Destroying BackgroundCopy, caused by one singleton instance"));
    EXPECT_EQ(BackgroundScript::Instance().Get(), &background);
    background.SetColor(Color::White(), Color::Black());
    EXPECT_TRUE(Logged("BackgroundScript: SetColor without a material"));
}

class BrightnessChangerTest : public CameraTest {
protected:
    // The changer is built on an inactive object so that its materials are there when it is created.
    BrightnessChanger& MakeChanger(std::vector<Color> colors, float change) {
        GameObject& go = Create("Brightness");
        go.SetActive(false);
        auto& changer = go.AddComponent<BrightnessChanger>();
        for (const Color& c : colors) {
            auto m = std::make_shared<Material>("Edgecart/Lit");
            m->SetColor(c);
            changer.materials.push_back(m);
        }
        changer.brightnessChange = change;
        go.SetActive(true);
        return changer;
    }
};

TEST_F(BrightnessChangerTest, EachChangeAddsToTheValueWithoutClampingAndRestoreGivesTheRecordedColours) {
    // The first colour goes above 1 after one step and has an alpha of 0.5, the second is an
    // ordinary colour and the third a grey without hue.
    const std::vector<Color> colors{{0.95f, 0.5f, 0.19f, 0.5f}, {0.2f, 0.3f, 0.4f, 1}, {0.6f, 0.6f, 0.6f, 1}};
    BrightnessChanger& changer = MakeChanger(colors, 10);
    ASSERT_EQ(changer.originalColors, colors);

    changer.ChangeBrightness();
    const Color first = changer.materials[0]->color();
    EXPECT_NEAR(Value(first), 1.05f, 1e-5) << "0.95 + 0.10, above 1";
    // Brightening sets alpha to 1, while restoring brings the recorded 0.5 back.
    EXPECT_EQ(first.a, 1.0f);
    // Keeping hue and saturation means scaling the channels alike: 1.05 / 0.95 turns (0.95, 0.5,
    // 0.19) into about (1.05, 0.553, 0.21).
    const Hsv before = ColorHsv::RGBToHSV(colors[0]);
    const Hsv after = ColorHsv::RGBToHSV(first);
    EXPECT_NEAR(after.h, before.h, 1e-5) << "hue kept";
    EXPECT_NEAR(after.s, before.s, 1e-5) << "saturation kept";
    EXPECT_NEAR(Value(changer.materials[2]->color()), 0.7f, 1e-5) << "a grey stays grey";
    EXPECT_EQ(changer.materials[2]->color().r, changer.materials[2]->color().b);

    // The second step builds on the current colour, not the recorded one: 1.05 becomes 1.15, and
    // 0.4 has become 0.6 after two steps.
    changer.ChangeBrightness();
    EXPECT_NEAR(Value(changer.materials[0]->color()), 1.15f, 1e-5);
    EXPECT_NEAR(Value(changer.materials[1]->color()), 0.6f, 1e-5) << "two calls with 10 add 0.2";

    changer.RestoreColors();
    for (size_t i = 0; i < colors.size(); ++i)
        EXPECT_EQ(changer.materials[i]->color(), colors[i]) << "material " << i;
}

TEST(ColorHsvTest, ConversionsRoundTripAcrossTheHueCircle) {
    // The list has each channel as the largest, a red with more blue than green whose hue wraps
    // round to 0.875, two equal maxima in yellow, and grey and black, where saturation is 0 and a
    // plain division could fail.
    for (const Color& c :
         {Color{1, 0, 0}, Color{0.2f, 0.9f, 0.1f}, Color{0.1f, 0.2f, 0.8f}, Color{0.9f, 0.1f, 0.7f},
          Color{0.5f, 0.5f, 0.5f}, Color{0, 0, 0}, Color{1, 1, 0}}) {
        const Color back = ColorHsv::HSVToRGB(ColorHsv::RGBToHSV(c));
        EXPECT_NEAR(back.r, c.r, 1e-5);
        EXPECT_NEAR(back.g, c.g, 1e-5);
        EXPECT_NEAR(back.b, c.b, 1e-5);
    }
    const Hsv red = ColorHsv::RGBToHSV({1, 0, 0});
    EXPECT_EQ(red.h, 0);
    EXPECT_EQ(red.s, 1);
    EXPECT_EQ(red.v, 1);
    // Hue runs from 0 to 1 round the circle, so blue at 240 of 360 degrees is 2/3.
    EXPECT_NEAR(ColorHsv::RGBToHSV({0, 0, 1}).h, 2.0f / 3, 1e-6);
}

} // namespace
} // namespace ec::test
