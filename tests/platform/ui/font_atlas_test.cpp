// The font atlas draws small texts crisply: every size of its ladder fits the atlas when texts need
// it, a text's glyphs come from the bake nearest its size (within 6 %, so a 13 px label is not a 48 px glyph
// shrunk and blurred), and at its own size a capital's stems reach full coverage on whole pixels.
#include "platform/ui/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/errors.h"

namespace zy::test {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string path = FontAtlas::defaultFontPath();
        if (!path.empty()) font_ = FontAtlas::fromFile(path).release();
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    void SetUp() override {
        if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    static FontAtlas* font_;
    // Coverage of the atlas at (u, v), read as a linear filter reads it (texel centres at +0.5).
    static float sample(float u, float v) {
        const float side = static_cast<float>(font_->side());
        const float x = u * side - 0.5f, y = v * side - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        auto at = [&](int tx, int ty) {
            tx = std::clamp(tx, 0, font_->side() - 1);
            ty = std::clamp(ty, 0, font_->side() - 1);
            return font_->coverage()[static_cast<size_t>(ty) * static_cast<size_t>(font_->side()) +
                                     static_cast<size_t>(tx)] /
                   255.0f;
        };
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
               (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    }
};
FontAtlas* FontAtlasTest::font_ = nullptr;

TEST_F(FontAtlasTest, every_size_of_the_ladder_fits_and_a_text_is_drawn_from_the_bake_nearest_its_size) {
    const std::vector<float> sizes = font_->ladder();
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), 48.0f);
    for (float px = 8; px <= 24; ++px)
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), px), sizes.end()) << px << " px is on the ladder";
    EXPECT_FLOAT_EQ(font_->bakePixels(), 48.0f);
    // Sizes are baked as texts need them, each into new rows below the others; every one fits.
    int rows = font_->rows();
    for (float px : sizes) {
        EXPECT_EQ(font_->bakeFor(px), px) << px << " px fits the atlas";
        EXPECT_GE(font_->rows(), rows);
        rows = font_->rows();
    }
    EXPECT_LE(rows, font_->side());
    EXPECT_EQ(font_->bakeFor(13.0f), 13.0f);
    EXPECT_EQ(font_->rows(), rows) << "a size is baked once";

    // The glyph quads' texels over their screen pixels, across (by the oversampling) and down.
    for (float size : {9.0f, 10.4f, 13.0f, 17.6f, 22.0f, 27.0f, 33.3f, 40.0f, 47.0f}) {
        std::vector<GlyphQuad> quads;
        font_->layoutLine(U"HİŞ", size, 10.0f, 50.0f, quads);
        ASSERT_EQ(quads.size(), 3u);
        for (const GlyphQuad& q : quads) {
            const float across = (q.u1 - q.u0) * static_cast<float>(font_->side()) /
                                 static_cast<float>(FontAtlas::kOversampleX) / (q.x1 - q.x0);
            const float down = (q.v1 - q.v0) * static_cast<float>(font_->side()) / (q.y1 - q.y0);
            EXPECT_NEAR(across, 1.0f, 0.06f) << size << " px";
            EXPECT_NEAR(down, 1.0f, 0.06f) << size << " px";
            EXPECT_EQ(q.x0, std::round(q.x0)) << "on a whole pixel";
            EXPECT_EQ(q.y0, std::round(q.y0));
        }
        EXPECT_NEAR(font_->bakeFor(size), size, 0.06f * size);
    }
    EXPECT_EQ(font_->bakeFor(80.0f), 48.0f) << "larger texts come from the largest bake";
    EXPECT_EQ(font_->bakeFor(5.0f), 8.0f);
    // Widths scale with the size whichever bake serves it.
    EXPECT_NEAR(font_->lineWidth(U"PUAN 120", 26.0f), 2.0f * font_->lineWidth(U"PUAN 120", 13.0f), 0.5f);
}

TEST_F(FontAtlasTest, a_13_px_capital_has_stems_of_full_coverage_on_whole_pixels) {
    // 'H' at 13 px on a whole-pixel baseline, each screen pixel read at its centre.
    std::vector<GlyphQuad> quads;
    font_->layoutLine(U"H", 13.0f, 20.0f, 40.0f, quads);
    ASSERT_EQ(quads.size(), 1u);
    const GlyphQuad& q = quads[0];
    const int x0 = static_cast<int>(std::floor(q.x0)), x1 = static_cast<int>(std::ceil(q.x1));
    const int y0 = static_cast<int>(std::floor(q.y0)), y1 = static_cast<int>(std::ceil(q.y1));
    auto cover = [&](int px, int py) {
        const float sx = static_cast<float>(px) + 0.5f, sy = static_cast<float>(py) + 0.5f;
        if (sx < q.x0 || sx > q.x1 || sy < q.y0 || sy > q.y1) return 0.0f;
        return sample(q.u0 + (sx - q.x0) / (q.x1 - q.x0) * (q.u1 - q.u0),
                      q.v0 + (sy - q.y0) / (q.y1 - q.y0) * (q.v1 - q.v0));
    };
    // The cap height is about 8 px: the stems' columns are solid through it, the crossbar's row
    // solid between them.
    const int capRows = static_cast<int>(std::floor(font_->capHeight(13.0f))) - 1;
    int solidColumns = 0;
    for (int x = x0; x < x1; ++x) {
        int solid = 0;
        for (int y = y0; y < y1; ++y) solid += cover(x, y) >= 0.9f;
        solidColumns += solid >= capRows;
    }
    EXPECT_GE(solidColumns, 2) << "each of the two stems has a fully covered column";
    int solidRows = 0;
    for (int y = y0; y < y1; ++y) {
        int solid = 0;
        for (int x = x0; x < x1; ++x) solid += cover(x, y) >= 0.9f;
        solidRows += solid >= static_cast<int>(q.x1 - q.x0) - 4;
    }
    EXPECT_GE(solidRows, 1) << "the crossbar has a fully covered row";
}

// A screen's texts laid out by sizes in order (widths and quads), as a page works out its picture.
std::vector<float> layOut(const FontAtlas& font, const std::vector<float>& sizes) {
    std::vector<float> out;
    std::vector<GlyphQuad> quads;
    for (float size : sizes) {
        out.push_back(font.lineWidth(U"Zırhlı Yol ÇĞİÖŞÜ ★ 123", size));
        quads.clear();
        font.layoutLine(U"Başla • ₺", size, 10.0f, 40.0f, quads);
        for (const GlyphQuad& q : quads) out.insert(out.end(), {q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1});
    }
    return out;
}

TEST_F(FontAtlasTest, baking_one_size_a_pass_gives_the_atlas_one_pass_gives) {
    const std::string path = FontAtlas::defaultFontPath();
    const std::vector<std::vector<float>> screens = {
        {13.0f},
        {20.0f, 13.0f, 20.0f, 48.0f, 9.5f},
        {60.0f, 8.0f, 27.0f, 25.0f, 14.2f, 8.0f, 100.0f},
        {},
    };
    for (const std::vector<float>& sizes : screens) {
        const auto once = FontAtlas::fromFile(path);
        const std::vector<float> wanted = layOut(*once, sizes);
        EXPECT_FALSE(once->deferred()) << "no budget: nothing is put off";
        const auto stepped = FontAtlas::fromFile(path);
        int passes = 0;
        do {
            stepped->limitBakes(1);
            layOut(*stepped, sizes);
            ASSERT_LE(++passes, 30) << "each pass bakes a size";
        } while (stepped->deferred());
        stepped->limitBakes(-1);
        EXPECT_EQ(stepped->rows(), once->rows()) << sizes.size() << " sizes";
        EXPECT_TRUE(stepped->coverage() == once->coverage()) << "coverage, " << sizes.size() << " sizes";
        EXPECT_TRUE(stepped->outline() == once->outline()) << "outline, " << sizes.size() << " sizes";
        EXPECT_EQ(layOut(*stepped, sizes), wanted);
        // With the budget off again, a new size bakes at once, as in one pass.
        EXPECT_EQ(stepped->bakeFor(16.0f), 16.0f);
        EXPECT_FALSE(stepped->deferred());
    }
}

TEST_F(FontAtlasTest, bytes_that_are_no_font_are_refused) {
    EXPECT_THROW(FontAtlas(std::vector<uint8_t>{1, 2, 3}), InputError);
    EXPECT_THROW(FontAtlas(std::vector<uint8_t>{}), InputError);
}

}  // namespace
}  // namespace zy::test
