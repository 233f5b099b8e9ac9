// HUD gauges: run clock and score texts, gauge fills, the ammunition indicator.
#include <gtest/gtest.h>

#include "platform/foundation/input.h"
#include "tests/support/vehicle_fixture.h"

namespace zy::test {
namespace {

// Checks what the HUD shows for given game values. Some tests call the gauge update methods
// directly and read the image straight after, with no frame in between. Others set fields on the
// HUD script and run frames, because the clock and the two texts are brought up to date by the
// frame update. One test builds a second engine of its own to get another decimal separator.
class HudTest : public VehicleTest {
protected:
    Text& puan() { return *obj("Puan").get<Text>(); }
    Text& puan2() { return *obj("Puan2").get<Text>(); }
};

// Both fills are linear with an offset and held to 0..1: health is 0.22 + 0.78 * value / 2000,
// armour 0.32 + 0.68 * value / 1000. Health 1000 gives 0.61, and a value of 0 still shows 0.22 or
// 0.32. The cases -564 and -565 lie on either side of the point where the health fill reaches
// zero.
TEST_F(HudTest, gauge_fills_follow_health_and_armour_and_clamp) {
    struct Case {
        float value, fill;
    };
    for (Case c : {Case{2000, 1}, Case{1000, 0.61f}, Case{0, 0.22f}, Case{-564, 0.00004f}, Case{-565, 0},
                   Case{-3000, 0}, Case{2500, 1}}) {
        hud().Can_Güncelle(c.value);
        EXPECT_NEAR(obj("CanG").get<Image>()->fill(), c.fill, 1e-6f) << c.value;
    }
    for (Case c :
         {Case{1000, 1}, Case{500, 0.66f}, Case{0, 0.32f}, Case{-100, 0.252f}, Case{-471, 0}, Case{-5000, 0}}) {
        hud().Zırh_Güncelle(c.value);
        EXPECT_NEAR(obj("ZırhG").get<Image>()->fill(), c.fill, 1e-6f) << c.value;
    }
}

TEST_F(HudTest, the_ammunition_indicator_shows_the_picture_for_the_count) {
    Image& ammo = *obj("FüzeG").get<Image>();
    hud().Cephane_Güncelle(3);
    EXPECT_TRUE(ammo.enabled());
    EXPECT_EQ(ammo.sprite->name(), "R3");
    hud().Cephane_Güncelle(0);
    EXPECT_FALSE(ammo.enabled());
    // A count without a picture hides the image but leaves the last sprite in place, so R3 remains
    // from the first call.
    for (int other : {6, -1, 100}) {
        hud().Cephane_Güncelle(other);
        EXPECT_FALSE(ammo.enabled()) << other;
        EXPECT_EQ(ammo.sprite->name(), "R3") << other;
    }
    hud().Cephane_Güncelle(1);
    EXPECT_TRUE(ammo.enabled());
    EXPECT_EQ(ammo.sprite->name(), "R1");
}

TEST_F(HudTest, the_clock_and_texts_run_only_during_a_run) {
    frames(10);
    EXPECT_EQ(puan().text, "başta");
    EXPECT_EQ(puan2().text, "başta2");
    EXPECT_EQ(get<game::Göstergeler>("HUD").Süre, 0.0f);
    run(1.25f);
    engine.services().input.setKey(Key::Left, false);
    car().Can = 2000;
    // Puan shows Süre alone while Puan2 adds this bonus, hence 1 and 1 + 25 = 26 below.
    hud().GelenPuan = 25.0f;
    frames(48);  // 48 frames of 1/60 s at 1.25: one second of game time
    EXPECT_NEAR(hud().Süre, 1.0f, 1e-4f);
    EXPECT_EQ(hud().yols, hud().Süre);
    EXPECT_EQ(puan().text, "1");
    EXPECT_EQ(puan2().text, "26");
    setPref("Yürü", 0);
    const float stopped = hud().Süre;
    frames(10);
    EXPECT_EQ(hud().Süre, stopped);
}

TEST_F(HudTest, texts_use_the_devices_decimal_separator) {
    Engine comma{game::scriptRegistry(), gameDesc(',')};
    comma.loadSceneJson({{"objects", vehicleObjects()}, {"assets", vehicleAssets()}}, "fixture.scene.json");
    auto& g = *comma.scene().find("HUD")->get<game::Göstergeler>();
    comma.services().prefs.setInt("Yürü", 1);
    struct Case {
        float süre, bonus;
        const char* puan;
        const char* puan2;
    };
    // Puan keeps at most two decimals and drops trailing zeros, so 7.001 reads 7. Puan2 rounds the
    // sum to a whole number, so 3.5 + 0.6 reads 4.
    for (Case c : {Case{12.345f, 0, "12,35", "12"}, Case{3.5f, 0.6f, "3,5", "4"}, Case{7.001f, 0, "7", "7"},
                   Case{0.4f, 0, "0,4", "0"}, Case{99.999f, 100, "100", "200"}}) {
        g.Süre = c.süre;
        g.GelenPuan = c.bonus;
        comma.services().time.setTimeScale(0.0f);  // no scaled time: the texts show Süre as set
        comma.frame(1.0f / 60.0f);
        EXPECT_EQ(g.Puan->text, c.puan) << c.süre;
        EXPECT_EQ(g.Puan2->text, c.puan2) << c.süre;
    }
}

TEST_F(HudTest, counting_methods_add_to_their_counters_only) {
    hud().varilsay();
    hud().roketsay();
    hud().tanksay();
    hud().bariyersay();
    EXPECT_FLOAT_EQ(hud().varils, 5.0f);
    EXPECT_FLOAT_EQ(hud().füzes, 15.0f);
    EXPECT_FLOAT_EQ(hud().tanks, 25.0f);
    EXPECT_FLOAT_EQ(hud().bariyers, 0.1f);
    EXPECT_EQ(hud().GelenPuan, 0.0f);
}

}  // namespace
}  // namespace zy::test
