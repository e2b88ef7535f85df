/*
 * Checks the layout arithmetic of RectTransform: how anchors, pivot, anchored position and size
 * delta give a rectangle, and how that rectangle lands on the screen. A table of cases is run
 * forwards and then backwards from the offsets. The other tests change the parent, the canvas
 * scale or the transform and look at what follows and what holds still. World corners of an
 * overlay canvas are screen pixels, so the expected numbers are built from the screen's centre at
 * (270, 480).
 */
#include "CanvasFixture.h"

#include <fmt/format.h>

namespace ec::test {
namespace {

// One layout and everything that should follow from it. In "stretched with insets" the size is the
// anchored span plus the size delta, 200 - 20 by 100 - 10 = 180x90, and the rectangle starts at
// minus pivot times size, (-90, -45).
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;        // expected, in the element's space
    // The anchor point plus the anchored position. For "off-centre pivot" the anchor is at (-100 +
    // 0.25 * 200, -50 + 0.75 * 100) = (-50, 25), and adding (3, -4) gives (-47, 21). With spread
    // anchors the pivot picks the point between them.
    Vector2 localPos; // expected pivot position in the parent's space
    // Distances of the lower-left corner from the min anchor and of the upper-right corner from
    // the max anchor. With insets, offsetMin.x is 5 - 0.5 * (-20) = 15 and offsetMax.x is 15 +
    // (-20) = -5.
    Vector2 offsetMin, offsetMax;
};

// The parent is 200 x 100 with its pivot in the middle: its rectangle runs from (-100, -50) to (100, 50).
const LayoutCase kCases[] = {
    {"centred point",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {50, 20},
     {-25, -10, 50, 20},
     {0, 0},
     {-25, -10},
     {25, 10}},
    {"bottom-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 5},
     {30, 20},
     {0, 0, 30, 20},
     {-90, -45},
     {10, 5},
     {40, 25}},
    {"stretched over the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {-100, -50, 200, 100},
     {0, 0},
     {0, 0},
     {0, 0}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {5, 0},
     {-20, -10},
     {-90, -45, 180, 90},
     {5, 0},
     {15, 5},
     {-5, -5}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {40, 40},
     {-40, -40, 40, 40},
     {90, 40},
     {-50, -50},
     {-10, -10}},
    {"bottom bar",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 8},
     {-40, 30},
     {-80, 0, 160, 30},
     {0, -42},
     {20, 8},
     {-20, 38}},
    {"off-centre pivot",
     {0.25f, 0.75f},
     {0.25f, 0.75f},
     {0.2f, 0.6f},
     {3, -4},
     {50, 10},
     {-10, -6, 50, 10},
     {-47, 21},
     {-7, -10},
     {43, 0}},
};

class RectTransformTest : public CanvasTest {
protected:
    // parent is created under canvas, and members are initialised in the order of their
    // declaration, so canvas must stay declared first.
    RectTransformTest() : canvas(MakeCanvas()), parent(Element("Parent", canvas, {0, 0}, {200, 100})) {}
    GameObject& canvas;
    GameObject& parent;
};

// Compares with a tolerance, as the layout goes through float products such as 0.2 * 50. The label
// carries the case name, without which a failure in the loop could not be traced to its row.
void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    for (const auto& c : kCases) {
        GameObject& go = Create(c.name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        Rect r = rt.GetRect();
        ExpectNear(r.Min(), c.rect.Min(), std::string(c.name) + ": rect min");
        ExpectNear({r.width, r.height}, {c.rect.width, c.rect.height}, std::string(c.name) + ": rect size");
        Vector3 lp = go.transform().LocalPosition();
        ExpectNear({lp.x, lp.y}, c.localPos, std::string(c.name) + ": pivot position");
        ExpectNear(rt.OffsetMin(), c.offsetMin, std::string(c.name) + ": offset min");
        ExpectNear(rt.OffsetMax(), c.offsetMax, std::string(c.name) + ": offset max");

        // The offsets alone rebuild the same layout from a blank one with the same anchors and pivot.
        GameObject& again = Create(std::string(c.name) + " by offsets", &parent);
        auto& rt2 = again.AddComponent<RectTransform>();
        rt2.SetAnchorMin(c.anchorMin);
        rt2.SetAnchorMax(c.anchorMax);
        rt2.SetPivot(c.pivot);
        // The inverse of the first half: the size delta is offsetMax - offsetMin, and the anchored
        // position is offsetMin plus pivot times size delta. For "bottom bar" that is (-40, 30)
        // and (20 - 0.5 * 40, 8) = (0, 8).
        rt2.SetOffsetMin(c.offsetMin);
        rt2.SetOffsetMax(c.offsetMax);
        ExpectNear(rt2.AnchoredPosition(), c.anchoredPosition,
                   std::string(c.name) + ": anchored position from offsets");
        ExpectNear(rt2.SizeDelta(), c.sizeDelta, std::string(c.name) + ": size delta from offsets");
    }
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSize) {
    // Changing the anchors afterwards keeps the size delta of -20. Once they are spread it no
    // longer means a size but a margin, 10 on each side of the parent.
    auto& rt = *Element("Fill", parent, {0, 0}, {-20, -20}).GetComponent<RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    parent.GetComponent<RectTransform>()->SetSizeDelta({400, 300});
    // 400 - 20 by 300 - 20, centred on the pivot. No frame or layout update runs in between, so
    // GetRect has to take the parent's new size into account by itself.
    EXPECT_EQ(rt.GetRect(), (Rect{-190, -140, 380, 280}));
    auto corners = rt.GetWorldCorners();
    // Overlay canvas at scale 1 on a 540 x 960 screen: world is screen pixels, the parent at its centre.
    ExpectNear({corners[0].x, corners[0].y}, {270 - 190, 480 - 140}, "bottom-left corner");
    ExpectNear({corners[2].x, corners[2].y}, {270 + 190, 480 + 140}, "top-right corner");
}

TEST_F(RectTransformTest, WorldCornersAreScreenPixelsOfTheScaledCanvas) {
    GameObject& scaled = MakeCanvas("Scaled", true); // reference 1080 x 1920 on 540 x 960: factor 0.5
    GameObject& box = Element("Box", scaled, {100, -200}, {200, 100});
    // Applies the scaler's factor and lays out the tree without running a frame.
    Canvas::UpdateAllLayouts();
    EXPECT_FLOAT_EQ(scaled.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    auto c = box.GetComponent<RectTransform>()->GetWorldCorners();
    // Canvas units are halved on screen: the offset (100, -200) becomes (50, -100) and the size
    // 100x50 pixels, so the box covers x 270 to 370 and y 355 to 405. Corners run clockwise from
    // the bottom left.
    ExpectNear({c[0].x, c[0].y}, {270 + 50 - 50, 480 - 100 - 25}, "bottom-left");
    ExpectNear({c[1].x, c[1].y}, {270, 480 - 100 + 25}, "top-left");
    ExpectNear({c[2].x, c[2].y}, {370, 405}, "top-right");
    ExpectNear({c[3].x, c[3].y}, {370, 355}, "bottom-right");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    // Anchored to the parent's bottom-left corner, which is on screen at (270 - 100, 480 - 50) =
    // (170, 430). The world move to (280, 485) is therefore an anchored position of (110, 55).
    GameObject& box = Element("Box", parent, {0, 0}, {20, 20}, {0, 0});
    auto& rt = *box.GetComponent<RectTransform>();
    box.transform().SetPosition({270 + 10, 480 + 5, 0}); // screen pixels on the overlay canvas
    ExpectNear(rt.AnchoredPosition(), {110, 55}, "after a world move");
    // The anchored position holds when the parent changes size: the element follows its anchor.
    parent.GetComponent<RectTransform>()->SetSizeDelta({300, 100});
    Canvas::UpdateAllLayouts();
    ExpectNear(rt.AnchoredPosition(), {110, 55}, "after the parent grew");
    Vector3 lp = box.transform().LocalPosition();
    // The parent's left edge moved from -100 to -150, so the local position changes from 10 to -40
    // while the distance to the anchor stays 110.
    ExpectNear({lp.x, lp.y}, {-150 + 110, -50 + 55}, "pivot position after the parent grew");
}

TEST_F(RectTransformTest, InstantiateCopiesTheLayoutAndTakesAGivenPosition) {
    GameObject& box = Element("Box", parent, {30, 10}, {20, 20});
    GameObject& copy = Instantiate(box, &parent.transform());
    ExpectNear(copy.GetComponent<RectTransform>()->AnchoredPosition(), {30, 10}, "plain copy");
    // The given position is in world space and replaces the anchored position copied from the box:
    // 40 left of the parent's centre at (270, 480).
    GameObject& placed = Instantiate(box, Vector3(270 - 40, 480, 0), Quat::Identity(), &parent.transform());
    ExpectNear(placed.GetComponent<RectTransform>()->AnchoredPosition(), {-40, 0},
               "copy placed in the world");
}

TEST_F(RectTransformTest, SceneDataLaysOutACanvasTree) {
    Scene& s = LoadScene(R"({"objects": [
        {"name": "MainCanvas", "components": [{"component": "RectTransform"}, {"component": "Canvas"},
                                             {"component": "CanvasScaler", "matchWidthOrHeight": 1}],
         "children": [{"name": "TopBar", "components": [{"component": "RectTransform", "anchorMin": [0, 1],
                       "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200]}]}]}]})");
    // The loaded tree is laid out by running a frame; nothing calls UpdateAllLayouts here.
    RunFrames(1);
    GameObject& bar = *s.Roots()[0]->Children()[0];
    auto c = bar.GetComponent<RectTransform>()->GetWorldCorners();
    // Match height: 960 / 1920 = 0.5; the bar spans the screen's width and 100 pixels at the top.
    ExpectNear({c[0].x, c[0].y}, {0, 860}, "bottom-left");
    ExpectNear({c[2].x, c[2].y}, {540, 960}, "top-right");
}

} // namespace
} // namespace ec::test
