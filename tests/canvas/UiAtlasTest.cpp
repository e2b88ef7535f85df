/*
 * Packs generated images into an atlas and reads the page pixels back to see where each image
 * ended up. A pixel's colour tells its position and its image, so one read shows both which part
 * of an image lies there and which Add wrote it. Add returns an entry with the page, the pixel
 * rectangle and the uv rectangle, and the checks reach the page through that entry and compare
 * with the same colour function. Refused images give no entry and must leave the atlas without
 * pages.
 */
#include "UiAtlas.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

// The pixel (x, y) of an image that tells its pixels apart by their position and the image by a tag.
Color32 Expected(int x, int y, uint8_t tag) {
    // Coordinates are cut to a byte: x = 256 looks like x = 0, which matters only for images wider
    // or higher than 256. Pixel (9, 5) with tag 2 is {9, 5, 2, 12}.
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), tag, static_cast<uint8_t>(x ^ y)};
}

std::vector<Color32> Pattern(int w, int h, uint8_t tag) {
    // Rows follow one another without gaps: in an image 10 wide, pixel (3, 2) is element 23.
    std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] = Expected(x, y, tag);
    return px;
}

// Counts from the image's own corner in the page, so -1 or the width reads the border beside it.
Color32 PageAt(const UiAtlas::Entry& e, int x, int y) {
    return Color32::From(
        e.page->GetPixel(static_cast<int>(e.pixels.x) + x, static_cast<int>(e.pixels.y) + y));
}

TEST(UiAtlasTest, ImagesPackWithoutOverlapWithTheirEdgesRepeatedIntoTheBorder) {
    UiAtlas atlas;
    struct Placed {
        UiAtlas::Entry entry;
        int w, h;
    };
    std::vector<Placed> placed;
    const int sizes[][2] = {{10, 10}, {37, 12}, {12, 37}, {200, 90}, {1, 1}, {90, 200}, {64, 64}, {3, 150}};
    for (int round = 0; round < 4; ++round)
        for (const auto& s : sizes) {
            // The tag is the index the image gets in `placed`, so the loop below can work it out
            // from i. The 32 images stay within the 256 values of a byte.
            auto e = atlas.Add(s[0], s[1], Pattern(s[0], s[1], static_cast<uint8_t>(placed.size())));
            ASSERT_TRUE(e) << s[0] << "x" << s[1];
            placed.push_back({*e, s[0], s[1]});
        }
    const float page = static_cast<float>(UiAtlas::kPageSize);
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [e, w, h] = placed[i];
        ASSERT_TRUE(e.page->IsReadable());
        EXPECT_EQ(e.page->Width(), UiAtlas::kPageSize);
        EXPECT_FLOAT_EQ(e.uv.x * page, e.pixels.x);
        EXPECT_FLOAT_EQ(e.uv.height * page, static_cast<float>(h));
        EXPECT_GE(e.pixels.x, UiAtlas::kPadding);
        EXPECT_LE(e.pixels.y + h + UiAtlas::kPadding, page);
        auto tag = static_cast<uint8_t>(i);
        EXPECT_EQ(PageAt(e, w - 1, h / 2), Expected(w - 1, h / 2, tag)) << "image " << i;
        // Outside a corner the nearest image pixel must be found: (-kPadding, -1) repeats (0, 0),
        // and (w, h + 1), in the second row of border, repeats (w - 1, h - 1).
        EXPECT_EQ(PageAt(e, -UiAtlas::kPadding, -1), Expected(0, 0, tag)) << "corner repeated, image " << i;
        EXPECT_EQ(PageAt(e, w, h + 1), Expected(w - 1, h - 1, tag)) << "corner repeated, image " << i;
        for (size_t k = 0; k < i; ++k) {
            const auto& o = placed[k];
            if (o.entry.page != e.page)
                continue;
            const float p = UiAtlas::kPadding;
            // Both rectangles are widened by their padding, so borders may touch but not overlap,
            // and a gap along one axis is enough. With a padding of 2, an image 10 wide at x = 2
            // allows the next one at x = 16: 2 + 10 + 2 <= 16 - 2.
            bool apart =
                e.pixels.x + w + p <= o.entry.pixels.x - p || o.entry.pixels.x + o.w + p <= e.pixels.x - p ||
                e.pixels.y + h + p <= o.entry.pixels.y - p || o.entry.pixels.y + o.h + p <= e.pixels.y - p;
            EXPECT_TRUE(apart) << "images " << k << " and " << i << " overlap";
        }
    }
}

TEST(UiAtlasTest, AFullPageStartsANewOneAndLaterSmallImagesStillFillTheFirst) {
    UiAtlas atlas;
    const int big = UiAtlas::kMaxImage;
    auto first = atlas.Add(big, big, Pattern(big, big, 1));
    ASSERT_TRUE(first);
    // Images as large as the atlas takes, until one of them starts a second page.
    std::optional<UiAtlas::Entry> second;
    // How many of the largest images share a page is left open; the loop ends with `second` being
    // the image that opened the new page.
    while (atlas.Pages().size() < 2) {
        second = atlas.Add(big, big, Pattern(big, big, 2));
        ASSERT_TRUE(second);
        ASSERT_LE(atlas.Pages().size(), 2u);
    }
    EXPECT_NE(first->page, second->page);
    EXPECT_EQ(second->pixels.x, UiAtlas::kPadding) << "the new page starts at its corner";
    EXPECT_EQ(second->pixels.y, UiAtlas::kPadding);
    EXPECT_EQ(PageAt(*second, big - 1, 3), Expected(big - 1, 3, 2));
    auto small = atlas.Add(16, 16, Pattern(16, 16, 3));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->page, atlas.Pages()[0]) << "the first page still has room for small images";
}

TEST(UiAtlasTest, APageWhoseRowsAreAllTakenStillFitsSmallImagesBesideTallOnes) {
    UiAtlas atlas;
    const int pad = 2 * UiAtlas::kPadding, big = UiAtlas::kMaxImage;
    // Three narrow images in rows of their own that take the page's whole height: each row is too tall
    // for the next image to join it, and far too tall for a small one.
    const int below = UiAtlas::kPageSize - (big + pad);
    // An image takes its height plus `pad`, so the last two take below - below / 3 and below / 3,
    // which add up to `below` whatever the division drops: 67 + 33 for 100.
    const int heights[] = {big, below - below / 3 - pad, below / 3 - pad};
    ASSERT_LE(heights[1], big);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(atlas.Add(100, heights[i], Pattern(100, heights[i], static_cast<uint8_t>(i))));
    for (uint8_t tag = 3; tag < 40; ++tag) {
        auto small = atlas.Add(20, 20, Pattern(20, 20, tag));
        ASSERT_TRUE(small);
        // The tag is printed as an int because a uint8_t would come out as a character.
        EXPECT_EQ(atlas.Pages().size(), 1u) << "image " << int{tag} << " started a page";
        EXPECT_EQ(PageAt(*small, 19, 19), Expected(19, 19, tag));
    }
}

TEST(UiAtlasTest, EmptyOversizedAndShortImagesAreRefused) {
    UiAtlas atlas;
    // The other side stays at 4, so each refusal is due to the one side that is too long.
    const int too = UiAtlas::kMaxImage + 1;
    EXPECT_FALSE(atlas.Add(0, 4, {}));
    EXPECT_FALSE(atlas.Add(too, 4, Pattern(too, 4, 0)));
    EXPECT_FALSE(atlas.Add(4, too, Pattern(4, too, 0)));
    // 12 pixels are given where 16 are needed.
    EXPECT_FALSE(atlas.Add(4, 4, Pattern(4, 3, 0))) << "fewer pixels than the size";
    EXPECT_TRUE(atlas.Pages().empty()) << "nothing refused starts a page";
}

} // namespace
} // namespace ec::test
