/*
 * Checks the arithmetic that turns a screen size and a pixel density into a canvas scale factor.
 * The tests call ComputeScaleFactor directly on a bare CanvasScaler, with no canvas, scene or
 * frame involved.
 */
#include "CanvasScaler.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

struct ScaleCase {
    Vector2 screen;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
};

TEST(CanvasScalerTest, ScaleWithScreenSizeFollowsTheReferenceResolution) {
    using M = CanvasScaler::ScreenMatchMode;
    // The first row shows that the default reference is 1080x1920. For 1080x2400 the ratios are 1
    // by width and 2400 / 1920 = 1.25 by height: Expand takes the smaller, Shrink the larger. For
    // 2160x1920 they are 2 and 1, and match 0.5 gives 2 ^ 0.5 = 1.4142.
    const ScaleCase cases[] = {
        {{1080, 1920}, M::MatchWidthOrHeight, 0, 1},
        {{540, 960}, M::MatchWidthOrHeight, 0, 0.5f},
        {{1080, 2400}, M::MatchWidthOrHeight, 0, 1},              // taller phone, width matched
        {{1080, 2400}, M::MatchWidthOrHeight, 1, 1.25f},          // height matched
        {{2160, 1920}, M::MatchWidthOrHeight, 0.5f, 1.41421356f}, // log blend of 2 and 1
        {{1080, 2400}, M::Expand, 0, 1},
        {{1080, 2400}, M::Shrink, 0, 1.25f},
    };
    CanvasScaler s;
    for (const auto& c : cases) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen, 160), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScalerTest, OtherModesAndBadReferences) {
    CanvasScaler s;
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({100, 100}, 160), 2);
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({100, 100}, 320), 2);
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({540, 960}, 160), 1) << "a zero reference falls back to 1";
}

} // namespace
} // namespace ec::test
