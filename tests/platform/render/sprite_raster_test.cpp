// The sprite rasteriser: shapes land on the pixels they cover, in order, with soft edges; bad
// recipes are refused with the path of the fault.
#include "platform/render/sprite_raster.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/foundation/errors.h"
#include "tests/support/recorder.h"

namespace zy {
namespace {

using nlohmann::json;

// Draws small JSON recipes into bitmaps and reads single pixels back through px, choosing points
// whose coverage can be worked out by hand. The later tests turn to recipes that must be refused:
// first by the recipe check alone, then by a scene load, which puts the scene's name and the
// asset's path in front of the same message. A refusal is an InputError, and the tests look for a
// fragment of its text.
struct Px {
    int r, g, b, a;
};
// Pixels are four bytes in the order red, green, blue, alpha, with rows counted from the top.
Px px(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(SpriteRaster, a_rect_on_whole_pixels_covers_exactly_its_pixels) {
    const Bitmap b =
        rasteriseSprite(json::parse(R"({"size": [8, 6], "shapes": [{"rect": [2, 1, 4, 3], "color": "#ff0000"}]})"));
    // The pixel reads below rely on these dimensions, so a wrong size ends the test here.
    ASSERT_EQ(b.width, 8);
    ASSERT_EQ(b.height, 6);
    ASSERT_EQ(b.rgba.size(), 8u * 6u * 4u);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // A rect is x, y, width, height, with the far edges left out: [2, 1, 4, 3] covers
            // columns 2 to 5 and rows 1 to 3.
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            const Px p = px(b, x, y);
            EXPECT_EQ(p.a, inside ? 255 : 0) << x << "," << y;
            // Colour is checked only where something was drawn; that of a fully transparent pixel
            // is left open.
            if (inside) {
                EXPECT_EQ(p.r, 255);
            }
        }
}

TEST(SpriteRaster, later_shapes_cover_earlier_ones_and_translucent_ones_blend) {
    // The green rect hides the blue on the left half, while the half-transparent red lets it
    // through on the right.
    const Bitmap b = rasteriseSprite(json::parse(R"({"size": [4, 4], "shapes": [
        {"rect": [0, 0, 4, 4], "color": "#0000ff"},
        {"rect": [0, 0, 2, 4], "color": "#00ff00"},
        {"rect": [2, 0, 2, 4], "color": "#ff000080"}]})"));
    const Px green = px(b, 0, 0), mixed = px(b, 3, 3);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.b, 0);
    EXPECT_EQ(mixed.a, 255);
    // Alpha 128/255 is about 0.502, so red gives 0.502 × 255 = 128 and the blue beneath keeps the
    // remaining 127.
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
}

TEST(SpriteRaster, round_shapes_cover_their_area_with_soft_edges) {
    const Bitmap b =
        rasteriseSprite(json::parse(R"({"size": [64, 64], "shapes": [{"circle": [32, 32, 20], "color": "#fff"}]})"));
    double area = 0;
    bool soft = false;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int a = px(b, x, y).a;
            // Edge pixels count by the fraction they are covered, so the sum estimates the true
            // area, about 1256.6 pixels for radius 20.
            area += a / 255.0;
            soft = soft || (a > 0 && a < 255);
        }
    EXPECT_NEAR(area, 3.14159 * 20 * 20, 8.0);
    // A circle with hard edges could still come close to the right area, so partly covered pixels
    // are required separately.
    EXPECT_TRUE(soft);
    EXPECT_EQ(px(b, 32, 32).a, 255);
    EXPECT_EQ(px(b, 2, 2).a, 0);
}

TEST(SpriteRaster, ring_triangle_line_and_rounded_rect_cover_the_right_places) {
    // A ring gives its centre, outer radius and band width, so this one covers radii 16 to 20. A
    // line gives two end points and its full width.
    const Bitmap b = rasteriseSprite(json::parse(R"({"size": [100, 100], "shapes": [
        {"ring": [25, 25, 20, 4], "color": "#f00"},
        {"tri": [60, 10, 90, 10, 75, 40], "color": "#0f0"},
        {"line": [10, 70, 40, 70, 6], "color": "#00f"},
        {"rect": [60, 60, 30, 30], "radius": 10, "color": "#ff0"}]})"));
    EXPECT_EQ(px(b, 25, 25).a, 0) << "the ring's hole";
    EXPECT_EQ(px(b, 25, 7).a, 255) << "on the band (radius 18)";
    EXPECT_EQ(px(b, 75, 20).g, 255) << "inside the triangle";
    // The left side runs from (60, 10) to (75, 40), so at row 38 it has reached x = 74 and 62 lies
    // well outside.
    EXPECT_EQ(px(b, 62, 38).a, 0) << "beside the triangle's slope";
    EXPECT_EQ(px(b, 25, 70).b, 255) << "on the line";
    // A width of 6 reaches 3 to each side of y = 70, so row 75 is clear of it.
    EXPECT_EQ(px(b, 25, 75).a, 0) << "beyond the line's half width";
    EXPECT_EQ(px(b, 75, 75).r, 255) << "inside the rounded rect";
    // The corner's arc is centred on (70, 70) with radius 10; this pixel's middle is about 13.4
    // away.
    EXPECT_EQ(px(b, 60, 60).a, 0) << "the rounded-off corner";
}

TEST(SpriteRaster, colours_take_every_written_form_and_gradients_run_top_to_bottom) {
    const Bitmap b = rasteriseSprite(json::parse(R"({"size": [5, 10], "shapes": [
        {"rect": [0, 0, 1, 10], "color": "#0008"},
        {"rect": [1, 0, 1, 10], "color": "#336699"},
        {"rect": [2, 0, 1, 10], "color": [1, 0.5, 0, 1]},
        {"rect": [3, 0, 2, 10], "color": "#000000", "color2": "#ffffff"}]})"));
    // The short form doubles each digit, so the alpha digit 8 becomes hex 88, which is 136.
    EXPECT_EQ(px(b, 0, 0).a, 136);
    EXPECT_EQ(px(b, 1, 0).g, 0x66);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(px(b, 2, 0).g, 128, 1);
    // Ten rows share 255 levels, about 25 each, so the end rows may differ from pure black and
    // white by up to one such step.
    EXPECT_LT(px(b, 3, 0).r, 30);
    EXPECT_GT(px(b, 3, 9).r, 225);
}

TEST(SpriteRaster, bad_recipes_name_the_place_of_the_fault) {
    // Shape numbers in the paths count from zero, so "shapes/1/blob" is the second shape.
    struct Case {
        const char* recipe;
        const char* where;
    } cases[] = {
        {R"({"shapes": []})", "needs \"size\""},
        {R"({"size": [0, 10]})", "size: each side"},
        {R"({"size": [5000, 10]})", "size: each side"},
        {R"({"size": [10, 10], "colour": 1})", "colour: unknown key"},
        {R"({"size": [10, 10], "shapes": [{"circle": [1, 2]}]})", "shapes/0/circle: needs 3 numbers"},
        {R"({"size": [10, 10], "shapes": [{"rect": [0, 0, 1, 1]}, {"blob": 1}]})", "shapes/1/blob: unknown key"},
        {R"({"size": [10, 10], "shapes": [{"rect": [0, 0, 1, 1], "circle": [1, 1, 1]}]})",
         "shapes/0: a shape has only one"},
        {R"({"size": [10, 10], "shapes": [{"color": "#fff"}]})", "shapes/0: a shape needs one"},
        {R"({"size": [10, 10], "shapes": [{"rect": [0, 0, 1, 1], "color": "#12"}]})",
         "shapes/0/color: expected a colour"},
        {R"({"size": [10, 10], "shapes": [{"circle": [1, 1, 1], "radius": 2}]})", "shapes/0/radius: only a rect"},
    };
    for (const Case& c : cases) {
        try {
            checkSpriteRecipe(json::parse(c.recipe));
            // Reached only if nothing was thrown; an exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted " << c.recipe;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteRaster, a_scene_with_a_recipe_that_cannot_be_made_does_not_load) {
    // One engine takes both cases, so a refused scene must leave it able to attempt the next load.
    Engine engine(test::testRegistry(), test::quietDesc());
    // The second case is a sound clip, so clip recipes are covered by the load check as well as
    // sprites.
    struct Case {
        const char* assets;
        const char* says;
    } cases[] = {
        {R"({"sprites": {"R3": {"size": [8, 8], "shapes": [{"circle": [1, 1]}]}}})",
         "/assets/sprites/R3: shapes/0/circle: needs 3 numbers"},
        {R"({"clips": {"marş": {"seconds": 1, "layers": [{"wave": "buzz"}]}}})",
         "/assets/clips/marş: layers/0/wave: unknown wave"},
    };
    for (const Case& c : cases) {
        try {
            engine.loadSceneJson({{"assets", json::parse(c.assets)}, {"objects", json::array()}}, "bad.scene.json");
            ADD_FAILURE() << "loaded " << c.assets;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the scene's name.
            EXPECT_EQ(std::string(e.what()).rfind("bad.scene.json", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace zy
