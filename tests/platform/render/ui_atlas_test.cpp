// The UI atlas: a round control is drawn as pieces that leave out its empty corners and cover
// every texel it shows; no piece is drawn unblended over a texel that is not fully opaque; pages
// keep pictures apart with their own edges repeated around them.
#include "platform/render/ui_atlas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zy {
namespace {

using nlohmann::json;

// Runs the real rasteriser over a small sprite description of size and shapes, so the tests below
// meet the same soft edges that a drawn control has.
Bitmap picture(json shapes, int w, int h) { return rasteriseSprite(json{{"size", {w, h}}, {"shapes", shapes}}); }

// Shows the whole picture, u and v from 0 to 1, at the given place and size. The values are
// positional, so they must follow the member order of UiQuad.
UiQuad spriteQuad(float x, float y, float w, float h, Color c = Color(1.0f)) {
    return UiQuad{x, y, x + w, y + h, 0, 0, 1, 1, c, Color(0.0f), UiTexture::Sprite, nullptr, nullptr};
}

// Which pieces a texel centre of the picture falls in, drawn over `q`.
struct Hits {
    int pieces = 0;
    bool opaque = false;
};
// The ranges are half open: a point on the edge shared by two pieces belongs to the later one only
// and is counted once. `opaque` stays set once any piece holding the point is opaque.
Hits hitsAt(const std::vector<UiPiece>& ps, float u, float v) {
    Hits h;
    for (const UiPiece& p : ps)
        if (u >= p.u0 && u < p.u1 && v >= p.v0 && v < p.v1) {
            ++h.pieces;
            h.opaque = h.opaque || p.opaque;
        }
    return h;
}

TEST(UiAtlas, a_round_control_is_drawn_without_its_corners_yet_whole) {
    struct Case {
        const char* name;
        json shapes;
        Color colour;
        // Whether at least one piece may skip blending. The faded disc has opaque texels, but its
        // colour's alpha of 0.5 makes every drawn pixel translucent, so it expects none.
        bool someOpaque;
    } cases[] = {
        {"translucent disc", json::array({{{"circle", {64, 64, 62}}, {"color", "#00000059"}}}), Color(1.0f), false},
        {"opaque disc", json::array({{{"circle", {64, 64, 62}}, {"color", "#ff8000"}}}), Color(1.0f), true},
        {"opaque disc, faded", json::array({{{"circle", {64, 64, 62}}, {"color", "#ff8000"}}}), Color(1, 1, 1, 0.5f),
         false},
    };
    for (const Case& c : cases) {
        const Bitmap b = picture(c.shapes, 128, 128);
        const SpriteCover cover = coverOf(b);
        std::vector<UiPiece> ps;
        const UiQuad q = spriteQuad(100, 50, 220, 220, c.colour);
        piecesOf(q, cover, ps);
        double area = 0;
        bool anyOpaque = false;
        for (const UiPiece& p : ps) {
            // Sums the pieces in screen units, to be compared with the full quad of 220 x 220 =
            // 48400.
            area += (p.x1 - p.x0) * (p.y1 - p.y0);
            anyOpaque = anyOpaque || p.opaque;
            EXPECT_GE(p.x0, q.x0 - 1e-3f) << c.name;
            EXPECT_LE(p.x1, q.x1 + 1e-3f) << c.name;
            // Screen and picture agree: the piece maps back onto the quad linearly.
            EXPECT_NEAR(p.x0, q.x0 + p.u0 * 220, 1e-2) << c.name;
            // A piece's picture coordinates must lead to its screen position: with u0 = 0.25, x0
            // has to be 100 + 0.25 * 220 = 155. Otherwise the picture would shift or stretch from
            // piece to piece.
            EXPECT_NEAR(p.y1, q.y0 + p.v1 * 220, 1e-2) << c.name;
        }
        // The disc itself fills pi * 62 * 62 / (128 * 128), about 0.74 of the picture. The pieces
        // may cover somewhat more than that, but above 0.88 the corners have not been cut away.
        EXPECT_LT(area, 0.88 * 220 * 220) << c.name << ": the corners are drawn";
        EXPECT_GT(area, 0.785 * 220 * 220) << c.name;
        EXPECT_EQ(anyOpaque, c.someOpaque) << c.name;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const Hits h = hitsAt(ps, (x + 0.5f) / b.width, (y + 0.5f) / b.height);
                const uint8_t a = b.at(x, y)[3];
                // No piece would leave a hole and two would blend a translucent texel twice. Fully
                // transparent texels are free to fall in a piece or in none.
                if (a > 0) {
                    ASSERT_EQ(h.pieces, 1) << c.name << ": texel " << x << "," << y << " shown once";
                }
                // An unblended piece overwrites what lies behind it, so even one soft edge texel
                // inside it would show as a wrong pixel.
                if (h.opaque) {
                    ASSERT_EQ(a, 255) << c.name << ": blending left out over " << x << "," << y;
                }
            }
    }
}

TEST(UiAtlas, a_filled_bar_keeps_its_pieces_inside_what_is_filled_and_a_small_picture_stays_whole) {
    const Bitmap b = picture(json::array({{{"rect", {0, 0, 256, 32}}, {"color", "#ffffff"}, {"radius", 12}}}), 256, 32);
    const SpriteCover cover = coverOf(b);
    UiQuad q = spriteQuad(10, 10, 300, 30);
    // The screen edge and the picture edge are cut by the same share, x1 = 130 and u1 = 0.4, so
    // the bar is cropped and not squeezed.
    q.x1 = 10 + 300 * 0.4f;
    q.u1 = 0.4f;  // 40% filled from the left
    std::vector<UiPiece> ps;
    piecesOf(q, cover, ps);
    ASSERT_FALSE(ps.empty());
    for (const UiPiece& p : ps) {
        EXPECT_LE(p.u1, 0.4f + 1e-6f);
        EXPECT_LE(p.x1, q.x1 + 1e-3f);
    }
    // Cutting the quad must not cost the bar its solid middle, which can still be drawn unblended.
    EXPECT_TRUE(std::any_of(ps.begin(), ps.end(), [](const UiPiece& p) { return p.opaque; }));
    // Drawn at a fifth of its size: one blended piece, as the quad is.
    ps.clear();
    piecesOf(spriteQuad(0, 0, 50, 6), cover, ps);
    ASSERT_EQ(ps.size(), 1u);
    // The single piece includes the rounded corners, so it has to be blended although most of the
    // picture is opaque.
    EXPECT_FALSE(ps[0].opaque);
}

TEST(UiAtlas, pictures_share_a_page_apart_with_their_edges_repeated_and_a_huge_one_gets_its_own) {
    UiAtlas atlas;
    const Bitmap red = picture(json::array({{{"rect", {0, 0, 40, 20}}, {"color", "#ff0000"}}}), 40, 20);
    const Bitmap half = picture(json::array({{{"rect", {0, 0, 30, 30}}, {"color", "#00ff0080"}}}), 30, 30);
    // Only the addresses of these ints are used, as keys; their values are never set.
    int keys[3];
    const UiAtlas::Place a = atlas.add(&keys[0], red);
    const UiAtlas::Place b = atlas.add(&keys[1], half);
    // Compares addresses: a second add under a known key must return the stored place and not make
    // another.
    EXPECT_EQ(&atlas.add(&keys[0], red), atlas.find(&keys[0])) << "added once";
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_EQ(a.page, b.page);
    // Two rectangles are apart when one ends before the other begins on at least one axis.
    const bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
    EXPECT_TRUE(apart);
    const UiAtlas::Page& page = atlas.pages()[0];
    // Four bytes per texel in rows of `page.side`; the cast widens the product before it can
    // overflow an int.
    auto texel = [&](int x, int y) { return &page.rgba[(static_cast<size_t>(y) * page.side + x) * 4]; };
    // Rounds because u0 times the side may come out slightly below the whole texel, which
    // truncation would turn into the one before.
    const int ax = static_cast<int>(std::lround(a.u0 * page.side)),
              ay = static_cast<int>(std::lround(a.v0 * page.side));
    for (int d = 1; d <= UiAtlas::kBorder; ++d) {
        EXPECT_EQ(texel(ax - d, ay)[0], 255) << "the edge repeated " << d << " texels out";
        EXPECT_EQ(texel(ax, ay - d)[3], 255);
    }
    // Premultiplied: half-transparent green is stored as half green.
    const int bx = static_cast<int>(std::lround(b.u0 * page.side)),
              by = static_cast<int>(std::lround(b.v0 * page.side));
    // Alpha 0x80 is 128, so full green is stored as 255 * 128 / 255 = 128. Five texels in from the
    // corner keeps the sample clear of the picture's edge.
    EXPECT_NEAR(texel(bx + 5, by + 5)[1], 128, 2);
    EXPECT_NEAR(texel(bx + 5, by + 5)[3], 128, 2);

    Bitmap huge;
    huge.width = 1500;
    huge.height = 20;
    huge.rgba.assign(static_cast<size_t>(huge.width) * huge.height * 4, 255);
    const UiAtlas::Place h = atlas.add(&keys[2], huge);
    // Page 0 already holds the two small pictures; the wide one must open the second page, with
    // room for a border at both ends.
    EXPECT_EQ(h.page, 1);
    EXPECT_GE(atlas.pages()[1].side, 1500 + 2 * UiAtlas::kBorder);
}

}  // namespace
}  // namespace zy
