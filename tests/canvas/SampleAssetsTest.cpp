/*
 * Runs the shipped sample assets through the real loading path. One test rasterises the sprite
 * descriptions in the sprites folder and checks that each leaves enough visible pixels; the other
 * loads the sample canvas, taps its button and follows the effect to a slider, then repeats the
 * look-up on an instantiated copy. Frames have to run after loading and after copying, before the
 * results are read.
 */
#include "AssetStore.h"
#include "CanvasFixture.h"
#include "ShapeSprite.h"
#include "Slider.h"

#include <filesystem>

namespace ec::test {
namespace {

class SampleAssetsTest : public CanvasTest {};

TEST_F(SampleAssetsTest, EverySpriteDescriptionLoadsAndDrawsSomething) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() + "/ui/sprites")) {
        std::string rel = "ui/sprites/" + entry.path().filename().string();
        // The cast yields null for a sprite of another kind, and the assertion then ends the whole
        // test at that entry.
        auto sprite = std::dynamic_pointer_cast<ShapeSprite>(AssetStore::Get().Load<Sprite>(rel));
        ASSERT_NE(sprite, nullptr) << rel;
        int w = 0, h = 0;
        auto px = sprite->Shape().Rasterize(2, w, h);
        int visible = 0;
        for (const auto& p : px)
            visible += p.a > 16;
        // The floor is 2% of the raster in integer arithmetic: a 64 x 64 description drawn at
        // scale 2 has 16384 pixels and needs more than 327 visible ones.
        EXPECT_GT(visible, w * h / 50) << rel << " draws almost nothing";
        ++count;
    }
    // Guards against a nearly empty folder, which would pass the loop without testing much.
    EXPECT_GE(count, 20);
}

TEST_F(SampleAssetsTest, SampleCanvasButtonIsBoundByName) {
    Scene& s = engine->LoadSceneFileNow("ui/samples/CanvasSample.json");
    auto* es = s.Roots().back()->GetComponent<EventSystem>();
    ASSERT_NE(es, nullptr);
    es->SetPointerSource(nullptr);
    RunFrames(1);
    GameObject* button = GameObject::Find("MainCanvas/Panel/TapToPlayButton");
    GameObject* slider = GameObject::Find("MainCanvas/Panel/SpeedSlider");
    ASSERT_TRUE(button && slider);
    EXPECT_FLOAT_EQ(slider->GetComponent<Slider>()->Value(), 0.3f);
    auto c = button->GetComponent<RectTransform>()->GetWorldCorners();
    Tap(*es, {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    // Only the button was tapped, so the move from 0.3 to 0.75 shows that its event reached the
    // slider.
    EXPECT_FLOAT_EQ(slider->GetComponent<Slider>()->Value(), 0.75f);
    // The copy of the whole canvas is a second working canvas.
    GameObject& copy = Instantiate(*GameObject::Find("MainCanvas"));
    RunFrames(1);
    auto* copySlider = copy.transform().Find("Panel/SpeedSlider")->gameObject().GetComponent<Slider>();
    EXPECT_FLOAT_EQ(copySlider->Value(), 0.75f);
    // The reference inside the copy must point at the copy's own fill; pointing at the original's
    // would make the copied slider move the wrong canvas.
    EXPECT_EQ(copySlider->fillRect.Get(), copy.transform()
                                              .Find("Panel/SpeedSlider/Fill Area/Fill")
                                              ->gameObject()
                                              .GetComponent<RectTransform>());
}

} // namespace
} // namespace ec::test
