/*
 * Checks which elements the event system finds under a screen point, and in what order. Most tests
 * build overlapping images on the fixture's canvas and compare the object names from RaycastAll,
 * topmost first. The order follows drawing: the canvas sorting order first, then the sibling
 * order. An element that is hidden, switched off or clipped must drop out of the list without
 * taking what lies behind it along.
 */
#include "CanvasFixture.h"
#include "CanvasGroup.h"
#include "Mask.h"

#include <functional>

namespace ec::test {
namespace {

class HitTestTest : public CanvasTest {
protected:
    HitTestTest() : canvas(MakeCanvas()), es(MakeEventSystem()) {}

    // Reduces the hits to object names and keeps their order, so one comparison checks both which
    // elements were hit and which is on top.
    std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<RaycastResult> hits;
        es.RaycastAll(p, hits);
        std::vector<std::string> names;
        for (const auto& h : hits)
            names.push_back(h.gameObject->name);
        return names;
    }

    static constexpr Vector2 kCentre{270, 480};
    GameObject& canvas;
    EventSystem& es;
};

TEST_F(HitTestTest, ListsElementsUnderThePointTopmostFirst) {
    ImageElement("Back", canvas, {0, 0}, {200, 200});
    ImageElement("Front", canvas, {0, 0}, {100, 100});
    EXPECT_EQ(NamesAt(kCentre), (std::vector<std::string>{"Front", "Back"}));
    // 80 to the right is beyond Front, which reaches 50 from the centre, but still within Back,
    // which reaches 100.
    EXPECT_EQ(NamesAt(kCentre + Vector2(80, 0)), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(NamesAt({5, 5}).empty());
    // Drawing order decides, not creation order: the back one moved last is on top.
    canvas.transform().Find("Back")->SetAsLastSibling();
    EXPECT_EQ(NamesAt(kCentre), (std::vector<std::string>{"Back", "Front"}));
}

TEST_F(HitTestTest, IgnoresElementsThatCannotBeSeenOrHit) {
    ImageElement("Back", canvas, {0, 0}, {300, 300});
    // hide makes one change to the panel or to the image in it. Changes to the panel test that the
    // state of a parent counts for its children.
    struct Case {
        const char* name;
        std::function<void(GameObject& panel, Image& front)> hide;
    };
    const Case cases[] = {
        {"inactive object",
         [](GameObject&, Image& f) {
             f.gameObject().SetActive(false);
         }},
        {"inactive panel",
         [](GameObject& p, Image&) {
             p.SetActive(false);
         }},
        {"disabled image",
         [](GameObject&, Image& f) {
             f.SetEnabled(false);
         }},
        {"not a raycast target",
         [](GameObject&, Image& f) {
             f.raycastTarget = false;
         }},
        {"panel scaled to zero",
         [](GameObject& p, Image&) {
             p.transform().SetLocalScale({0, 0, 1});
         }},
        {"element scaled to zero",
         [](GameObject&, Image& f) {
             f.transform().SetLocalScale({0, 0, 0});
         }},
        {"group that lets hits through",
         [](GameObject& p, Image&) {
             p.AddComponent<CanvasGroup>().blocksRaycasts = false;
         }},
        {"outside its mask",
         [](GameObject& p, Image&) {
             // The mask's Image is itself no raycast target, so the panel cannot appear in the
             // list beside Back.
             p.AddComponent<Image>().raycastTarget = false;
             p.AddComponent<Mask>();
             // The mask now reaches only 5 from the centre. Front stays where it is, from -30 to
             // 70, so the tested point at 30 is still inside the image and only the mask can rule
             // it out.
             p.GetComponent<RectTransform>()->SetSizeDelta({10, 10});
         }},
    };
    for (const auto& c : cases) {
        GameObject& panel = Element(std::string("Panel ") + c.name, canvas, {0, 0}, {200, 200});
        Image& front = ImageElement("Front", panel, {20, 0}, {100, 100});
        // Front has to be hit before the change, or its absence afterwards would prove nothing.
        ASSERT_EQ(NamesAt(kCentre + Vector2(30, 0)).front(), "Front") << c.name;
        c.hide(panel, front);
        EXPECT_EQ(NamesAt(kCentre + Vector2(30, 0)), (std::vector<std::string>{"Back"})) << c.name;
        // Removed at once, since no frame runs in this loop and a panel left over from the "not a
        // raycast target" case or any other would stay on the canvas during the next one.
        DestroyImmediate(&panel);
    }
}

TEST_F(HitTestTest, TransparentImagesStillBlockAndRotatedOnesHitInTheirOwnShape) {
    Image& clear = ImageElement("Blocker", canvas, {0, 0}, {100, 100});
    clear.color = Color::Clear();
    EXPECT_EQ(NamesAt(kCentre), (std::vector<std::string>{"Blocker"}))
        << "an invisible blocker is a common pattern";
    // Turned by 90 degrees about its centre, the 200x20 bar covers 10 to each side and runs from
    // 100 to 300 above the screen's centre. A point at 280 is therefore on it, while (80, 200),
    // inside the unturned shape, is not.
    Image& bar = ImageElement("Bar", canvas, {0, 200}, {200, 20});
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(NamesAt(kCentre + Vector2(0, 280)), (std::vector<std::string>{"Bar"}))
        << "along the turned bar";
    EXPECT_TRUE(NamesAt(kCentre + Vector2(80, 200)).empty()) << "where the bar was before turning";
}

TEST_F(HitTestTest, HigherSortingOrderCanvasIsHitFirst) {
    GameObject& popups = MakeCanvas("Popups");
    popups.GetComponent<Canvas>()->sortingOrder = 5;
    ImageElement("Popup", popups, {0, 0}, {100, 100});
    ImageElement("Hud", canvas, {0, 0}, {100, 100});
    // Both canvases contribute to one list: the higher sorting order puts Popup first, but Hud is
    // still reported behind it.
    EXPECT_EQ(NamesAt(kCentre), (std::vector<std::string>{"Popup", "Hud"}));
}

TEST_F(HitTestTest, PointerOverAnElement) {
    ImageElement("Button", canvas, {0, 0}, {100, 100});
    // No button flag is set in this sample: hovering alone updates what the pointer is over, and
    // the next sample off the element clears it.
    es.ProcessPointer({kCentre, false, false, false});
    EXPECT_TRUE(es.IsPointerOverGameObject());
    es.ProcessPointer({{10, 10}, false, false, false});
    EXPECT_FALSE(es.IsPointerOverGameObject());
    EXPECT_FALSE(es.Pointer().pointerEnter);
}

} // namespace
} // namespace ec::test
