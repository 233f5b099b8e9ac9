// The HUD's health and armour gauges as drawn: the part of the bar a player sees, inside the
// gauge's frame, is empty at 0 and full at the maximum and in proportion between, while the fill
// amounts keep their rule (Can / 2000 x 0.78 + 0.22, Zırh / 1000 x 0.68 + 0.32): the fill's first
// part lies left of the frame, under the icon, where the bar's picture is clear. The trailing bar
// under each gauge is drawn the same way.
#include "game/hud/gauges.h"

#include <gtest/gtest.h>

#include "platform/render/sprite_raster.h"
#include "platform/ui/ui.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

// The clear and the coloured columns of a bar's picture, as fractions of its width: the first and
// last column with any colour along the middle row, and whether every column before the first is
// clear in every row.
struct Columns {
    float first = 1, last = 0;
    bool clearBefore = true;
};

Columns columnsOf(const Sprite& s) {
    const Bitmap b = rasteriseSprite(s.recipe());
    Columns c;
    int first = -1, last = -1;
    for (int x = 0; x < b.width; ++x)
        if (b.at(x, b.height / 2)[3] > 0) {
            if (first < 0) first = x;
            last = x;
        }
    for (int x = 0; x < first; ++x)
        for (int y = 0; y < b.height; ++y) c.clearBefore = c.clearBefore && b.at(x, y)[3] == 0;
    c.first = static_cast<float>(first) / static_cast<float>(b.width);
    c.last = static_cast<float>(last + 1) / static_cast<float>(b.width);
    return c;
}

class Gauges : public GameTest {
protected:
    void SetUp() override {
        engine.loadSceneFile(kScene);
        frames(1);
    }
};

TEST_F(Gauges, the_bars_inside_their_frames_are_empty_at_zero_and_full_at_the_top_with_the_fills_unchanged) {
    struct Case {
        const char* gauge;
        float value, max, fill, shown;  // the fill amount by the rule; the part of the frame coloured
    };
    auto& hud = *obj("HUD").get<game::Göstergeler>();
    const UiScreen screen{1280, 720, {}};
    for (const Case c :
         {Case{"CanG", 0, 2000, 0.22f, 0}, Case{"CanG", 1000, 2000, 0.61f, 0.5f}, Case{"CanG", 2000, 2000, 1, 1},
          Case{"ZırhG", 0, 1000, 0.32f, 0}, Case{"ZırhG", 500, 1000, 0.66f, 0.5f}, Case{"ZırhG", 1000, 1000, 1, 1}}) {
        const std::string what = std::string(c.gauge) + " at " + std::to_string(int(c.value));
        if (std::string(c.gauge) == "CanG")
            hud.Can_Güncelle(c.value);
        else
            hud.Zırh_Güncelle(c.value);
        frames(150);  // and the trailing bar has run down to it
        const ScreenRect frame = obj(std::string(c.gauge) + "Çerçeve").get<Image>()->screenRect(screen);
        for (const std::string& bar : {std::string(c.gauge), std::string(c.gauge) + "İz"}) {
            const Image& im = *obj(bar).get<Image>();
            EXPECT_NEAR(im.fill(), c.fill, 1e-5f) << what << ": " << bar;
            const ScreenRect r = im.screenRect(screen);
            const Columns col = columnsOf(*im.sprite);
            EXPECT_TRUE(col.clearBefore) << what << ": " << bar << ": the part left of the frame shows";
            // Where the picture's colour begins and ends on the screen: the frame's two ends.
            EXPECT_NEAR(r.x + col.first * r.w, frame.x, 1.5f) << what << ": " << bar;
            EXPECT_NEAR(r.x + col.last * r.w, frame.x + frame.w, 1.5f) << what << ": " << bar;
            const float end = r.x + std::min(im.fill(), col.last) * r.w;  // the fill's cut
            const float coloured = std::max(0.0f, end - frame.x) / frame.w;
            EXPECT_NEAR(coloured, c.shown, 0.01f) << what << ": " << bar;
        }
    }
}

}  // namespace
}  // namespace zy::test
