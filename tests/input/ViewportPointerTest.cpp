#include "ViewportPointer.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

TEST(GameViewportTest, WideDrawablesGetACentredPortraitViewportAndTallOnesAreWhole) {
    struct Case {
        Vector2Int drawable;
        GameViewport viewport;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},      // the game's own shape
        {{1080, 1920}, {0, 0, 1080, 1920}},  //
        {{540, 1200}, {0, 0, 540, 1200}},    // taller than portrait: the whole drawable, as now
        {{1280, 720}, {437, 0, 405, 720}},   // landscape: 720 x 9/16 = 405 wide, 437 px bars
        {{2560, 1440}, {875, 0, 810, 1440}}, // the same window with two pixels per point
        {{1000, 1000}, {218, 0, 563, 1000}}, // 562.5 rounds up
        {{541, 960}, {0, 0, 540, 960}},      // one pixel too wide: a one-pixel bar on the right
        {{0, 0}, {0, 0, 1, 1}},              // a drawable not yet there counts as one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.drawable.x << "x" << c.drawable.y);
        GameViewport v = GameViewport::Fit(c.drawable);
        EXPECT_EQ(v, c.viewport) << v.x << "," << v.y << " " << v.width << "x" << v.height;
        EXPECT_EQ(v.Fills(c.drawable), c.viewport.width == c.drawable.x && c.drawable.x > 0);
    }
}

TEST(ViewportPointerTest, PositionsCountFromTheViewportAndPressesOnTheBarsGoNowhere) {
    ViewportPointer pointer;
    pointer.SetViewport(GameViewport::Fit({1280, 720})); // 437..842 is the game
    struct Step {
        InputEvent in;
        bool passes;
        Vector2 out;
    };
    const Step steps[] = {
        {InputEvent::Down({100, 360}), false, {}},         // on the left bar
        {InputEvent::Up({100, 360}), false, {}},           // its release too
        {InputEvent::Down({1000, 10}, 1), false, {}},      // right bar, right button
        {InputEvent::Up({640, 360}, 1), false, {}},        // released over the game: still nothing
        {InputEvent::Move({100, 200}), true, {-337, 200}}, // moves pass, outside the game's screen
        {InputEvent::Down({437, 0}), true, {0, 0}},        // the viewport's first pixel
        {InputEvent::Move({1200, 700}), true, {763, 700}},
        {InputEvent::Up({1200, 700}), true, {763, 700}}, // released over a bar: the hold ends
        {InputEvent::Down({841.5f, 719.5f}), true, {404.5f, 719.5f}},
        {InputEvent::Down({842, 100}, 2), false, {}}, // one past the viewport's right edge
        {InputEvent::Up({640, 100}), true, {203, 100}},
        {InputEvent::KeyPress(KeyCode::Escape), true, {0, 0}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i);
        std::optional<InputEvent> out = pointer.Map(steps[i].in);
        ASSERT_EQ(out.has_value(), steps[i].passes);
        if (!out)
            continue;
        EXPECT_EQ(out->type, steps[i].in.type);
        EXPECT_EQ(out->button, steps[i].in.button);
        EXPECT_EQ(out->key, steps[i].in.key);
        EXPECT_FLOAT_EQ(out->position.x, steps[i].out.x);
        EXPECT_FLOAT_EQ(out->position.y, steps[i].out.y);
    }
}

TEST(ViewportPointerTest, OnAPortraitWindowEveryEventPassesUnchanged) {
    ViewportPointer pointer;
    pointer.SetViewport(GameViewport::Fit({540, 960}));
    for (InputEvent e :
         {InputEvent::Down({0, 0}), InputEvent::Move({539, 959}), InputEvent::Up({539, 959})}) {
        std::optional<InputEvent> out = pointer.Map(e);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->position, e.position);
    }
}

} // namespace
} // namespace ec::test
