/*
 * Tests text layout at two levels. The first group calls TextGenerator directly with settings and
 * a rectangle, and checks line counts, pen positions, chosen sizes and glyph colours. The last
 * test works on a Text component in a canvas, which keeps its layout between frames, and compares
 * that with a newly generated one after each change. Both need the default font and are skipped
 * where it cannot be loaded. Expected positions are derived from the font's own metrics, so they
 * do not depend on which font is installed.
 */
#include "Text.h"

#include "CanvasFixture.h"
#include "Font.h"
#include "TextGenerator.h"

#include <functional>

namespace ec::test {
namespace {

class TextTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, which is why Lay can dereference the font
    // without a check.
    void SetUp() override {
        font = Font::Default();
        if (!font)
            GTEST_SKIP() << "no font file at " << Font::DefaultPath()
                         << " (install fonts-dejavu-core or set EDGECART_FONT)";
    }
    TextLayout Lay(const std::string& text, TextSettings s, Rect r = {0, 0, 200, 100}) {
        return TextGenerator::Generate(*font, text, s, r);
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, WrapsBetweenWordsAndCutsWordsLongerThanALine) {
    TextSettings s;
    s.fontSize = 20;
    TextLayout one = Lay("tap to play", s, {0, 0, 1000, 100});
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(one.glyphs.size(), 9u) << "spaces make no glyphs";
    // At 50 units no two of the words fit side by side, so each takes its own line.
    TextLayout wrapped = Lay("tap to play", s, {0, 0, 50, 100});
    EXPECT_EQ(wrapped.lineCount, 3);
    for (const auto& g : wrapped.glyphs)
        EXPECT_LT(g.pen.x, 50);
    TextLayout cut = Lay("WWWWWWWWWW", s, {0, 0, 60, 1000});
    EXPECT_GT(cut.lineCount, 1) << "a word wider than the line is cut";
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("tap to play", s, {0, 0, 60, 100}).lineCount, 1);
}

TEST_F(TextTest, AlignsTheBlockInItsRectangle) {
    TextSettings s;
    s.fontSize = 20;
    struct Case {
        TextAnchor anchor;
        float left;     // where the first glyph's pen starts
        float blockTop; // the top of the one-line block (20 high) in the 200 x 100 rectangle
    };
    float w = TextGenerator::PreferredWidth(*font, "Hi", s);
    // The line's em box holds ascender and descender in proportion; the baseline sits below the ascender.
    float ascent = font->Ascender() / (font->Ascender() - font->Descender()) * 20;
    // Coordinates grow upwards from the rectangle's bottom. For a block 20 high in a rectangle 100
    // high, the top lies at 100 when aligned to the top, at (100 + 20) / 2 = 60 when centred, and
    // at 20 when resting on the bottom.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 100},
                          {TextAnchor::MiddleCenter, (200 - w) / 2, 60},
                          {TextAnchor::LowerRight, 200 - w, 20}};
    for (const auto& c : cases) {
        s.alignment = c.anchor;
        TextLayout l = Lay("Hi", s);
        ASSERT_EQ(l.glyphs.size(), 2u);
        EXPECT_NEAR(l.glyphs[0].pen.x, c.left, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(l.glyphs[0].pen.y, c.blockTop - ascent, 0.01f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
    TextSettings s;
    s.fontSize = 20;
    TextLayout l = Lay("one\ntwo\nthree\nfour", s, {0, 0, 200, 50});
    // Two lines of size 20 take 40 of the 50 units; a third would need at least 60, so it is
    // dropped whole.
    EXPECT_EQ(l.lineCount, 2);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("one\ntwo\nthree\nfour", s, {0, 0, 200, 50}).lineCount, 4);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.bestFitMinSize = 8;
    s.bestFitMaxSize = 80;
    Rect r{0, 0, 200, 40};
    TextLayout l = Lay("CONGRATULATIONS", s, r);
    EXPECT_GT(l.fontSize, 8);
    // The height alone would allow 40, so a smaller result shows that the width was the limit.
    EXPECT_LT(l.fontSize, 40);
    TextSettings at = s;
    at.bestFit = false;
    at.fontSize = l.fontSize;
    EXPECT_LE(TextGenerator::PreferredWidth(*font, "CONGRATULATIONS", at), r.width);
    // Sizes move in whole steps, so failing at one more proves that the chosen size is the largest
    // and not merely one that fits.
    at.fontSize = l.fontSize + 1;
    EXPECT_GT(TextGenerator::PreferredWidth(*font, "CONGRATULATIONS", at), r.width)
        << "one size more would not fit";
    EXPECT_EQ(Lay("A", s, r).fontSize, 40) << "limited by the height";
}

TEST_F(TextTest, LayoutScalesWithTheFontSizeAndReadsUtf8AndColourTags) {
    TextSettings s;
    s.fontSize = 10;
    float w10 = TextGenerator::PreferredWidth(*font, "1,234 coins", s);
    s.fontSize = 30;
    // Advances scale linearly with the font size. Rounding them to whole pixels at each size would
    // break this equality.
    EXPECT_NEAR(TextGenerator::PreferredWidth(*font, "1,234 coins", s), 3 * w10, 1e-3f);
    s.color = Color::White();
    TextLayout l = Lay("<color=#FF0000>×</color>2 é", s, {0, 0, 500, 100});
    // The tags and the space leave no glyphs, so three remain. The two non-ASCII characters take
    // two bytes each in UTF-8, and reading byte by byte would give five.
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[0].color, Color(1, 0, 0, 1));
    // After the closing tag the colour returns to the one in the settings.
    EXPECT_EQ(l.glyphs[1].color, Color::White());
    // Index 0 is the font's glyph for missing characters.
    EXPECT_NE(l.glyphs[0].index, 0u) << "the multiplication sign is in the font";
}

class TextLabelTest : public CanvasTest {};

// A label keeps its layout between frames; every change that alters it must make a new one.
TEST_F(TextLabelTest, AKeptLayoutFollowsEachChangeOfTheLabel) {
    if (!Font::Default())
        GTEST_SKIP() << "no font file at " << Font::DefaultPath();
    GameObject& canvas = MakeCanvas();
    GameObject& go = Element("Label", canvas, {0, 0}, {300, 80});
    Text& label = go.AddComponent<Text>();
    label.text = "Coins 10";
    label.fontSize = 20;
    // Builds the expected layout from the label's current text, settings and rectangle, bypassing
    // the one the label keeps.
    auto fresh = [&] {
        return TextGenerator::Generate(*Font::Default(), label.text, label.Settings(),
                                       go.GetComponent<RectTransform>()->GetRect());
    };
    // Pens are compared exactly, without a tolerance, because both layouts come from the same
    // calculation on the same input.
    auto same = [](const TextLayout& a, const TextLayout& b) {
        if (a.glyphs.size() != b.glyphs.size() || a.lineCount != b.lineCount || a.fontSize != b.fontSize)
            return false;
        for (size_t i = 0; i < a.glyphs.size(); ++i)
            if (a.glyphs[i].index != b.glyphs[i].index || a.glyphs[i].pen != b.glyphs[i].pen ||
                a.glyphs[i].color != b.glyphs[i].color)
                return false;
        return true;
    };
    RunFrames(1);
    ASSERT_TRUE(same(label.Layout(), fresh()));
    // The changes add up, each starting from the label as the previous one left it, so their order
    // is part of the test.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"text",
         [&] {
             // Keeps the length and the glyph count the same, so noticing the change takes a
             // comparison of the text itself.
             label.text = "Coins 11";
         }},
        {"longer text",
         [&] {
             label.text = "Coins 1 234 567 890 and more coins";
         }},
        {"font size",
         [&] {
             label.fontSize = 28;
         }},
        {"alignment",
         [&] {
             label.alignment = TextAnchor::LowerRight;
         }},
        {"colour",
         [&] {
             label.color = {1, 0, 0, 1};
         }},
        {"rectangle",
         [&] {
             // This change is made on the RectTransform and touches no field of the label, which
             // has to notice the new rectangle by itself.
             go.GetComponent<RectTransform>()->SetSizeDelta({120, 200});
         }},
        {"wrapping",
         [&] {
             label.horizontalOverflow = HorizontalWrapMode::Overflow;
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // The frame gives the label a chance to lay out and keep the result, so the next change
        // again meets a stored layout.
        RunFrames(1);
        EXPECT_TRUE(same(label.Layout(), fresh())) << "after a change of the " << what;
    }
}

} // namespace
} // namespace ec::test
