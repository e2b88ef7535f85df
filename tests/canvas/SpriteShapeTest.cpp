/*
 * Checks the path from a JSON sprite description to pixels, and from there to atlas textures. The
 * first tests parse a description and rasterise it directly, then probe single pixels, error
 * messages or the computed border. The later ones go through ShapeSprite, which picks a raster
 * scale for the size being drawn and keeps the result, and through scene loading, where a sprite
 * is given as a file path or as an inline description. Those need the canvas fixture, and they
 * look for their textures in the shared atlas.
 */
#include "SpriteShape.h"

#include "CanvasFixture.h"
#include "LoadContext.h"
#include "ShapeSprite.h"
#include "UiAtlas.h"

#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

using nlohmann::json;

struct Raster {
    std::vector<Color32> px;
    int w = 0, h = 0;
    // Rows are stored one after another with y = 0 at the bottom, as the gradient test shows: its
    // bottomLeft colour is read at (0, 0). Nothing checks the range, so callers must stay within w
    // and h.
    Color32 At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

Raster Draw(const std::string& description, float scale) {
    Raster r;
    // Rasterize fills in r.w and r.h through its reference parameters, in pixels after scaling:
    // size 64 at scale 4 gives 256.
    r.px = SpriteShape::Parse(json::parse(description)).Rasterize(scale, r.w, r.h);
    return r;
}

// Pixels along the middle row that are neither empty nor full: the width of the anti-aliased edges.
int SoftPixelsOnMiddleRow(const Raster& r) {
    int n = 0;
    for (int x = 0; x < r.w; ++x) {
        uint8_t a = r.At(x, r.h / 2).a;
        // The margins of 8 at both ends keep nearly clear and nearly solid pixels from counting as
        // part of an edge.
        n += a > 8 && a < 247;
    }
    return n;
}

TEST(SpriteShapeTest, CircleIsOpaqueInsideClearOutsideAndSoftOnlyAtItsEdge) {
    // Two scales are needed to tell a redrawn shape from a stretched one: an edge enlarged four
    // times would be about four pixels wide, while a redrawn one stays about one.
    for (float scale : {1.0f, 4.0f}) {
        Raster r = Draw(R"({"size": [64, 64], "shape": "circle", "fill": "#FF8000"})", scale);
        ASSERT_EQ(r.w, static_cast<int>(64 * scale));
        EXPECT_EQ(r.At(r.w / 2, r.h / 2), Color32(255, 128, 0, 255));
        EXPECT_EQ(r.At(0, 0).a, 0) << "the corner lies outside the circle";
        // The middle row crosses the circle's edge twice, so the limit of 4 allows two soft pixels
        // at each crossing.
        EXPECT_LE(SoftPixelsOnMiddleRow(r), 4) << "edges stay about a pixel wide at scale " << scale;
    }
}

TEST(SpriteShapeTest, GradientOutlineAndRingColourTheRightPixels) {
    Raster g = Draw(R"({"size": [32, 32], "shape": "rect", "gradient": {"bottomLeft": "#FF0000",
                      "bottomRight": "#00FF00", "topRight": "#0000FF", "topLeft": "#FFFFFF"}})",
                    1);
    EXPECT_GT(g.At(0, 0).r, 240);
    EXPECT_GT(g.At(31, 0).g, 240);
    EXPECT_GT(g.At(31, 31).b, 240);
    EXPECT_GT(g.At(0, 31).g, 240);

    Raster o = Draw(R"({"size": [40, 40], "shape": "roundedRect", "radius": 8, "fill": "#000000",
                      "outline": {"width": 4, "color": "#FFFFFF"}})",
                    1);
    EXPECT_EQ(o.At(20, 20), Color32(0, 0, 0, 255)) << "fill in the middle";
    // With a 4 pixel outline on a 40 pixel shape, x = 1 lies inside the band from 0 to 4, and y =
    // 20 is well away from the rounded corners.
    EXPECT_EQ(o.At(1, 20), Color32(255, 255, 255, 255)) << "outline along the edge";

    Raster ring = Draw(R"({"size": [40, 40], "shape": "ring", "thickness": 6})", 1);
    EXPECT_EQ(ring.At(20, 20).a, 0) << "a ring is empty in the middle";
    // On the middle row the 6 pixel band runs from x = 0 to 6, so x = 2 is inside it and clear of
    // both soft edges.
    EXPECT_EQ(ring.At(2, 20).a, 255);
}

TEST(SpriteShapeTest, IconsAndRepeatsDrawInsideTheirLayer) {
    Raster r = Draw(R"({"size": [64, 64], "layers": [
        {"shape": "circle", "fill": "#2196F3"},
        {"shape": "check", "rect": [0.2, 0.2, 0.6, 0.6], "thickness": 6, "fill": "#FFFFFF"}]})",
                    1);
    EXPECT_EQ(r.At(32, 32).a, 255);
    // The rect is given in fractions of the size: on 64 pixels it spans x from about 30 to 34 and
    // y from 32 to 64, a thin bar from the centre to the top. Four repeats turn it about the
    // origin in steps of 90 degrees, which leaves the diagonals empty.
    Raster rays = Draw(
        R"({"size": [64, 64], "shape": "rect", "rect": [0.47, 0.5, 0.06, 0.5], "repeat": 4, "origin": [0.5, 0.5]})",
        1);
    EXPECT_EQ(rays.At(32, 60).a, 255) << "ray up";
    EXPECT_EQ(rays.At(60, 32).a, 255) << "ray right, a quarter turn away";
    EXPECT_EQ(rays.At(55, 55).a, 0) << "between rays";
}

TEST(SpriteShapeTest, BadDescriptionsNameWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"shape": "circle"})", "size: missing"},
        {R"({"size": [10, 10], "shape": "blob"})", "unknown shape \"blob\""},
        {R"({"size": [10, 10], "fill": "orange"})", "(layer).fill: expected a colour"},
        {R"({"size": [10, 10], "layers": [{"shape": "rect", "colour": "#FFFFFF"}]})",
         "layers[0]: unknown field \"colour\""},
        {R"({"size": [10, 10], "shape": "polygon", "points": [[0, 0]]})", "at least 3 points"},
    };
    for (const auto& c : cases) {
        try {
            // Parse has to throw for each case. Returning normally reaches the failure below, and
            // an exception of another type escapes the handler and fails the test as well.
            SpriteShape::Parse(json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const SpriteDescriptionError& e) {
            // Only a fragment is compared, so the wording around it may change, but the part
            // naming the field, layer or value may not.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteShapeTest, AutoBorderCoversTheCornersOfARoundedRectangle) {
    SpriteShape s = SpriteShape::Parse(json::parse(
        R"({"size": [120, 60], "border": "auto", "shape": "roundedRect", "radius": 20, "outline": {"width": 3}})"));
    // The border is wider than the radius of 20, which keeps the curved corners out of the part
    // that stretches. Taking 25 from top and bottom still leaves 10 of the 60 units of height
    // between them.
    EXPECT_EQ(s.border, Vector4(25));
}

class ShapeSpriteTest : public CanvasTest {};

TEST_F(ShapeSpriteTest, RastersFollowTheDrawnSizeInSteps) {
    auto sprite = ShapeSprite::FromDescription(json::parse(R"({"size": [50, 20], "shape": "roundedRect"})"));
    EXPECT_EQ(sprite->GetTexture()->Width(), 50) << "its own texture is the nominal size";
    // Held by reference while further rasters are requested, and read afterwards, so a later
    // RasterFor call must not move or drop an earlier result.
    const auto& a = sprite->RasterFor(1.0f);
    const auto& b = sprite->RasterFor(1.9f);
    const auto& c = sprite->RasterFor(2.0f);
    EXPECT_FLOAT_EQ(a.scale, 1);
    EXPECT_FLOAT_EQ(b.scale, 2) << "never drawn from a raster smaller than needed";
    // Compares addresses, not contents: 1.9 is rounded up to step 2, so both requests must return
    // the very same stored raster.
    EXPECT_EQ(&b, &c) << "one raster per step";
    const auto& pages = UiAtlas::Shared().Pages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), b.texture), pages.end())
        << "small rasters share the atlas";
    // The uv rectangle is a fraction of the page, so multiplying by the page size gives pixels
    // back: 50 units at scale 2 are 100.
    EXPECT_NEAR(b.uv.width * UiAtlas::kPageSize, 100, 0.01f);
}

TEST_F(ShapeSpriteTest, GradientsWithoutEdgesAreRasterisedAtTheirNominalSizeHoweverLargeTheyAreDrawn) {
    struct Case {
        const char* description;
        bool smooth;
    } cases[] = {
        {R"({"size": [32, 64], "shape": "rect", "gradient": {"top": "#0B142278", "bottom": "#0B142200"}})",
         true},
        {R"({"size": [32, 64], "layers": [{"fill": "#FF0000"}, {"fill": "#00FF0080"}]})", true},
        {R"({"size": [32, 64], "shape": "rect", "rect": [0, 0, 0.5, 1]})", false},
        {R"({"size": [32, 64], "shape": "rect", "rotation": 10})", false},
        {R"({"size": [32, 64], "shape": "rect", "outline": {"width": 2}})", false},
        {R"({"size": [32, 64], "shape": "rect", "shadow": {"blur": 4, "color": "#00000066"}})", false},
        {R"({"size": [32, 64], "shape": "roundedRect", "radius": 4})", false},
    };
    for (const Case& c : cases) {
        auto sprite = ShapeSprite::FromDescription(json::parse(c.description));
        // A description counts as smooth when stretching its small raster loses nothing. Filled
        // full rectangles and gradients qualify; a partial rect, rotation, outline, shadow or
        // rounded corner brings in an edge that would blur.
        EXPECT_EQ(sprite->Shape().IsSmooth(), c.smooth) << c.description;
        const auto& r = sprite->RasterFor(22.6f);
        EXPECT_FLOAT_EQ(r.scale, c.smooth ? 1.0f : ShapeSprite::RasterScale(22.6f, {32, 64}))
            << c.description;
    }
    // The interface's top shade, drawn over a whole portrait screen, is a 32x64 image in the atlas.
    auto shade =
        ShapeSprite::FromDescription(json::parse(R"({"size": [32, 64], "gradient": {"top": "#0B142278"}})"));
    // At scale 22.6 a raster following the drawn size would be over 700 pixels wide; the checks
    // below show that the shade still takes only 32 x 64 in a page.
    const auto& r = shade->RasterFor(22.6f);
    const auto& pages = UiAtlas::Shared().Pages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), r.texture), pages.end());
    EXPECT_NEAR(r.uv.width * UiAtlas::kPageSize, 32, 0.01f);
    EXPECT_NEAR(r.uv.height * UiAtlas::kPageSize, 64, 0.01f);
}

TEST_F(ShapeSpriteTest, SceneDataLoadsSpritesFromDescriptionFiles) {
    Scene& s = LoadScene(R"({"objects": [{"name": "Icon", "components": [
        {"component": "RectTransform"},
        {"component": "Image", "sprite": "ui/sprites/ButtonGreen.json", "type": "Sliced"},
        {"component": "Image", "sprite": {"size": [16, 16], "shape": "star"}}]}]})");
    auto images = s.Roots()[0]->GetComponents<Image>();
    ASSERT_EQ(images.size(), 2u);
    auto* button = dynamic_cast<ShapeSprite*>(images[0]->sprite.get());
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->border.x, 0) << "the button sprite slices";
    EXPECT_NE(dynamic_cast<ShapeSprite*>(images[1]->sprite.get()), nullptr);
    try {
        LoadScene(
            R"({"objects": [{"name": "Bad", "components": [{"component": "Image", "sprite": {"size": [4, 4], "shape": "blob"}}]}]})",
            "bad.json");
        ADD_FAILURE() << "a bad sprite loaded";
    } catch (const SceneLoadError& e) {
        // The message has to lead to the mistake, so it must carry the source name passed to
        // LoadScene, the object and the field.
        EXPECT_NE(std::string(e.what()).find("bad.json: object 'Bad': field 'sprite'"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace ec::test
