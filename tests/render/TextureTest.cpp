/*
 * Exercises textures, sprites and render textures without a renderer, so the results come from the
 * CPU copy of the pixels and its bookkeeping. Writes land in that copy and widen a changed block,
 * Apply advances the content version, and an upload either marks the changes as done or takes
 * staged blocks. The tests play the backend's part themselves by calling MarkUploaded,
 * ReleaseCpuPixelsAfterUpload and TakeStagedBlocks. They build their own textures, but temporary
 * render textures come from a static pool, which the last test empties.
 */
#include "RenderTexture.h"
#include "Sprite.h"
#include "Texture2D.h"

#include <gtest/gtest.h>
#include <vector>

namespace ec::test {
namespace {

TEST(TextureTest, PixelsKeepWhatTheirFormatCanHold) {
    struct Case {
        TextureFormat format;
        Color written;
        Color read;
    };
    // Byte formats round to the nearest step: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75
    // becomes 64. Channels a format lacks read back as fixed values: alpha as 1, the colour of
    // Alpha8 as white, green and blue of RFloat as 0. RGBAFloat keeps values outside 0..1.
    const Case cases[] = {
        {TextureFormat::RGBA32, {1, 0.5f, 0, 0.25f}, {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {TextureFormat::RGB24, {1, 0.5f, 0, 0.25f}, {1, 128 / 255.0f, 0, 1}},
        {TextureFormat::Alpha8, {0.2f, 0.3f, 0.4f, 0.5f}, {1, 1, 1, 128 / 255.0f}},
        {TextureFormat::RGBAFloat, {2.5f, -1, 0.1f, 0.5f}, {2.5f, -1, 0.1f, 0.5f}},
        {TextureFormat::RFloat, {0.75f, 0.3f, 0.2f, 0.1f}, {0.75f, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture2D t(4, 3, c.format, false);
        t.SetPixel(3, 2, c.written);
        Color r = t.GetPixel(3, 2);
        // The tolerance is finer than one byte step (1/255, about 0.004), so rounding to the wrong
        // neighbour fails.
        EXPECT_NEAR(r.r, c.read.r, 1e-3f);
        EXPECT_NEAR(r.g, c.read.g, 1e-3f);
        EXPECT_NEAR(r.b, c.read.b, 1e-3f);
        EXPECT_NEAR(r.a, c.read.a, 1e-3f);
    }
}

TEST(TextureTest, BlocksRowsAndWrapping) {
    Texture2D t(4, 4, TextureFormat::RGBA32, false);
    std::vector<Color> block(4, Color(1, 0, 0, 1));
    t.SetPixels(1, 1, 2, 2, block);
    // The block covers x and y from 1 to 2, so this is its far corner; pixels never written stay
    // transparent black.
    EXPECT_EQ(t.GetPixel(2, 2), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(0, 0), Color(0, 0, 0, 0));
    auto all = t.GetPixels();
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all[1 * 4 + 1], Color(1, 0, 0, 1)) << "row by row from the bottom";
    t.SetPixel(-1, 0, Color::White()); // outside: ignored
    EXPECT_EQ(t.GetPixel(9, 9), t.GetPixel(3, 3)) << "clamped by default";
    t.wrapMode = TextureWrapMode::Repeat;
    // Repeat takes 5 to 1 and 6 to 2, a red pixel of the block, whereas clamping would give the
    // transparent corner (3, 3).
    EXPECT_EQ(t.GetPixel(5, 6), t.GetPixel(1, 2));
    // Unlike a single pixel outside, a block that sticks out (3 + 2 > 4) throws, and so does a
    // full write with 3 colours for 16 pixels.
    EXPECT_THROW(t.SetPixels(3, 3, 2, 2, block), TextureError);
    EXPECT_THROW(t.SetPixels(std::vector<Color>(3)), TextureError);
}

TEST(TextureTest, ApplyMovesTheVersionAndNonReadableTexturesRefuseReads) {
    Texture2D t(2, 2);
    uint64_t v = t.ContentVersion();
    t.SetPixel(0, 0, Color::White());
    t.Apply();
    EXPECT_GT(t.ContentVersion(), v);
    // The second argument gives up readability, after which both single and bulk reads throw.
    t.Apply(false, true);
    EXPECT_FALSE(t.IsReadable());
    EXPECT_THROW(t.GetPixel(0, 0), TextureError);
    EXPECT_THROW(t.GetPixels32(), TextureError);
}

TEST(TextureTest, AReleasedTextureTakesBlocksForTheGpuAndStillRefusesReads) {
    Texture2D t(4, 4, TextureFormat::RGBA32, false);
    t.name = "page";
    t.Apply(false, true);
    t.ReleaseCpuPixelsAfterUpload(); // as the backend does once the GPU has the pixels
    uint64_t v = t.ContentVersion();
    // With the CPU copy gone, the block is staged as bytes until it is taken. Colours given
    // without alpha are opaque, hence the 255s below.
    t.SetPixels(1, 2, 2, 1, std::vector<Color>{Color(1, 0, 0), Color(0, 1, 0)});
    t.Apply(false);
    EXPECT_GT(t.ContentVersion(), v) << "the block waits for the next upload";
    auto blocks = t.TakeStagedBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].block.x, 1);
    EXPECT_EQ(blocks[0].block.y, 2);
    EXPECT_EQ(blocks[0].block.width, 2);
    EXPECT_EQ(blocks[0].block.height, 1);
    EXPECT_EQ(blocks[0].pixels, (std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 255}}));
    EXPECT_TRUE(t.TakeStagedBlocks().empty()) << "taken once";
    try {
        t.GetPixel(0, 0);
        // Reached when GetPixel returns normally, which would otherwise let the test pass without
        // checking the message.
        ADD_FAILURE() << "read a released pixel";
    } catch (const TextureError& e) {
        EXPECT_NE(std::string(e.what()).find("Texture2D 'page': GetPixel needs a readable texture"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(t.SetPixel(0, 0, Color::White()), TextureError) << "single pixels need the CPU copy";
    EXPECT_THROW(t.SetPixels(3, 3, 2, 2, std::vector<Color>(4)), TextureError) << "a block outside";
    // The refused block must leave nothing staged behind.
    EXPECT_TRUE(t.TakeStagedBlocks().empty());
    EXPECT_TRUE(t.PixelsLost()) << "no GPU copy holds them here";

    Texture2D f(2, 2, TextureFormat::RGBAFloat, false);
    f.Apply(false, true);
    f.ReleaseCpuPixelsAfterUpload();
    // The block fits and has the right number of colours, so the format alone is the reason for
    // the refusal.
    EXPECT_THROW(f.SetPixels(0, 0, 1, 1, std::vector<Color>(1)), TextureError) << "float blocks are not kept";
}

TEST(TextureTest, TheChangedBlockCoversEveryWriteSinceTheLastUpload) {
    using Block = Texture2D::PixelBlock;
    auto same = [](Block a, Block b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    // An empty block means nothing to upload. Separate writes merge into one bounding rectangle: x
    // 1..2 at y 1 together with pixel (6, 4) spans x 1..6 and y 1..4, which is {1, 1, 6, 4}.
    // Reinitialize marks the whole of the new size.
    struct Case {
        const char* what;
        void (*write)(Texture2D&);
        Block want;
    } cases[] = {
        {"nothing", [](Texture2D&) {}, {}},
        {"one pixel", [](Texture2D& t) { t.SetPixel(3, 5, Color::White()); }, {3, 5, 1, 1}},
        {"a pixel outside", [](Texture2D& t) { t.SetPixel(8, 0, Color::White()); }, {}},
        {"two blocks",
         [](Texture2D& t) {
             t.SetPixels(1, 1, 2, 1, std::vector<Color>(2));
             t.SetPixel(6, 4, Color::White());
         },
         {1, 1, 6, 4}},
        {"a fill", [](Texture2D& t) { t.Fill(Color::White()); }, {0, 0, 8, 8}},
        {"all pixels", [](Texture2D& t) { t.SetPixels32(std::vector<Color32>(64)); }, {0, 0, 8, 8}},
        {"a new size", [](Texture2D& t) { t.Reinitialize(4, 2); }, {0, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        Texture2D t(8, 8, TextureFormat::RGBA32, false);
        EXPECT_TRUE(same(t.ChangedBlock(), {0, 0, 8, 8})) << "a new texture is changed all over";
        // Clears the initial full-size change; without this it would swallow the smaller blocks
        // the cases expect.
        t.MarkUploaded();
        c.write(t);
        Block b = t.ChangedBlock();
        EXPECT_TRUE(same(b, c.want)) << c.what << ": got " << b.x << ", " << b.y << ", " << b.width << "x"
                                     << b.height;
    }
}

TEST(TextureTest, InvalidSizesAreRefused) {
    EXPECT_THROW(Texture2D(0, 4), TextureError);
    EXPECT_THROW(Texture2D(4, 20000), TextureError);
    EXPECT_THROW(RenderTexture(-1, 4), TextureError);
    Texture2D t(2, 2);
    // Where the constructor throws on a bad size, Reinitialize returns false, and the texture can
    // still be resized afterwards.
    EXPECT_FALSE(t.Reinitialize(0, 2));
    EXPECT_TRUE(t.Reinitialize(8, 3, TextureFormat::RGB24));
    EXPECT_EQ(t.Width(), 8);
    EXPECT_EQ(t.Format(), TextureFormat::RGB24);
}

TEST(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
    Texture2D t(3, 2, TextureFormat::RGBA32, false);
    // Different colours in opposite corners expose a flip on either axis; PNG stores rows from the
    // top, while pixel rows here count from the bottom.
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(2, 1, {0, 0, 1, 0.5f});
    auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // First byte of the eight-byte PNG signature.
    EXPECT_EQ(png[0], 0x89);
    // Starts at another size to show that LoadImage takes the size from the data.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(Color32::From(back.GetPixel(0, 0)), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color32::From(back.GetPixel(2, 1)), Color32(0, 0, 255, 128));
    EXPECT_FALSE(back.LoadImage(std::vector<uint8_t>{1, 2, 3}));
}

TEST(TextureTest, ReadPixelsWithoutARendererGivesTransparentBlackOfTheAskedSize) {
    Texture2D t(8, 8, TextureFormat::RGBA32, false);
    t.Fill(Color::White());
    // Copies a 4x4 area to (2, 2), covering x and y from 2 to 5, so (1, 1) and (6, 6) lie just
    // outside it.
    t.ReadPixels({0, 0, 4, 4}, 2, 2);
    EXPECT_EQ(t.GetPixel(3, 3), Color(0, 0, 0, 0));
    EXPECT_EQ(t.GetPixel(1, 1), Color::White()) << "outside the copied block";
    EXPECT_EQ(t.GetPixel(6, 6), Color::White());
}

TEST(TextureTest, SpritesCutRectanglesOutOfTextures) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    auto s = Sprite::Create(tex, {16, 8, 32, 16}, {0.5f, 0.5f}, 16);
    // The pivot is given as a fraction of the rectangle and stored in pixels: 0.5 * 32 = 16 and
    // 0.5 * 16 = 8.
    EXPECT_EQ(s->pivot, Vector2(16, 8));
    Rect uv = s->UvRect();
    // UVs are fractions of the whole texture: 16 / 64 = 0.25 and 16 / 32 = 0.5. Size divides the
    // rectangle by 16 pixels per unit, giving 2 by 1.
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);
    EXPECT_EQ(s->Size(), Vector2(2, 1));
    // The right edge would be at 40 + 32 = 72, past the width of 64.
    EXPECT_THROW(Sprite::Create(tex, {40, 0, 32, 16}), TextureError);
    EXPECT_THROW(Sprite::Create(nullptr, {0, 0, 1, 1}), TextureError);
}

TEST(TextureTest, TemporaryRenderTexturesAreReusedByDescription) {
    auto a = RenderTexture::GetTemporary(64, 64);
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(64, 64);
    // The same object comes back because it was released first and the size matches; a different
    // height gets another one.
    EXPECT_EQ(a, b);
    auto c = RenderTexture::GetTemporary(64, 32);
    EXPECT_NE(c, b);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);
    // The pool outlives the test, so it is emptied once both textures are back.
    RenderTexture::ClearTemporaryPool();
}

} // namespace
} // namespace ec::test
