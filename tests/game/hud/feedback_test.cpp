// The feedback pieces in the shipped scene: a barrel hit floats a "+5" up from the vehicle, flashes
// the screen's edges red and leaves the trailing bars behind the gauges; a second later the text
// and the flash are gone and the bars have caught up. A pickup names what it gave.
#include "game/hud/feedback.h"

#include <gtest/gtest.h>

#include "game/common/keys.h"
#include "game/hud/gauges.h"
#include "game/register_scripts.h"
#include "game/vehicle/vehicle.h"
#include "platform/engine/engine.h"
#include "platform/foundation/prefs.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"
#include "platform/render/sprite_raster.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

struct Feedback : ::testing::Test {
    void SetUp() override {
        EngineDesc d;
        d.buildScenes = {kScene};
        d.keepLog = true;
        engine = std::make_unique<Engine>(game::scriptRegistry(), d);
        engine->loadBuildScene(0);
        engine->services().ui.setScreen(UiScreen{390, 844, {}});
        frames(3);
        engine->services().ui.controls().click(*engine->scene().find("Start"));
        frames(2);
    }
    std::unique_ptr<Engine> engine;
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    SceneObject& obj(const std::string& n) { return *engine->scene().find(n); }
    // The floating texts shown now.
    std::vector<std::string> shownTexts() {
        std::vector<std::string> out;
        for (SceneObject* ch : obj("GeriBildirim").children())
            if (const Text* t = ch->get<Text>(); t && ch->activeInHierarchy()) out.push_back(t->text);
        return out;
    }
    float edge() { return obj("KenarÜst").get<Image>()->color.a; }
};

TEST_F(Feedback, a_barrel_hit_shows_its_points_and_a_flash_and_a_second_later_neither) {
    auto& hud = *obj("HUD").get<game::Göstergeler>();
    SceneObject& vehicle = obj("tankfbx");
    // Steer onto the nearest barrel still standing ahead until one is hit.
    bool hit = false;
    for (int f = 0; f < 60 * 40 && !hit; ++f) {
        const SceneObject* next = nullptr;
        for (const SceneObject* o : engine->scene().objects())
            if (o->tag() == "varil" && o->activeInHierarchy() && o->get<MeshRenderer>()->enabled() &&
                o->position().x < vehicle.position().x && (!next || o->position().x > next->position().x))
                next = o;
        if (next && next->position().x > vehicle.position().x - 60.0f) {
            const Vec3 p = vehicle.position();
            vehicle.setPosition(
                Vec3(p.x, p.y, std::clamp(next->position().z, game::SürüsYap::kMinZ, game::SürüsYap::kMaxZ)));
        }
        const float before = hud.varils;
        frames(1);
        hit = hud.varils > before;
    }
    ASSERT_TRUE(hit) << "no barrel met in 40 s";
    frames(1);
    const auto texts = shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+5"), texts.end())
        << "the barrel's points float up: " << ::testing::PrintToString(texts) << " varils " << hud.varils;
    EXPECT_GT(edge(), 0.2f) << "the edges flash red";
    const Image& can = *obj("CanG").get<Image>();
    const Image& trail = *obj("CanGİz").get<Image>();
    EXPECT_GT(trail.fill(), can.fill()) << "the trailing bar still shows what the hit took";

    frames(60);
    const auto later = shownTexts();
    EXPECT_EQ(std::find(later.begin(), later.end(), "+5"), later.end()) << "gone a second later";
    EXPECT_EQ(edge(), 0.0f);
    frames(60);
    EXPECT_FLOAT_EQ(trail.fill(), can.fill()) << "the trailing bar has caught up";
}

TEST_F(Feedback, a_pickup_names_what_it_gave_and_the_flash_is_only_for_losses) {
    auto& v = *obj("tankfbx").get<game::SürüsYap>();
    v.Can -= 300;  // as a hit would leave it...
    frames(1);
    const float flash = edge();
    EXPECT_GT(flash, 0.2f);
    frames(60);
    v.Can += 300;  // ...and a repair pickup gives back
    v.Cephane -= 1;
    frames(1);
    v.Cephane += 1;  // an ammunition pickup
    frames(1);
    const auto texts = shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "TAMİR +300"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+1 FÜZE"), texts.end());
    EXPECT_EQ(edge(), 0.0f) << "a gain flashes no edge";
}

// What a hit cost floats in red under the health gauge, beside the points it earned: one loss text
// that adds up the losses that come while it shows, never a second one on top of it.
TEST_F(Feedback, a_hit_floats_its_health_loss_in_red_under_the_health_gauge) {
    auto& v = *obj("tankfbx").get<game::SürüsYap>();
    auto& hud = *obj("HUD").get<game::Göstergeler>();
    v.Can -= 25, v.Zırh -= 50, hud.varils += 5;  // what a barrel does
    frames(1);
    const Text& loss = *obj("Kayıp").get<Text>();
    ASSERT_TRUE(loss.shown()) << "the loss floats";
    EXPECT_EQ(loss.text, "\u221225");
    EXPECT_GT(loss.color.r, 2.0f * loss.color.g) << "in red";
    const auto texts = shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+5"), texts.end()) << "beside the points";
    const UiScreen s = engine->services().ui.screen();
    const ScreenRect gauge = obj("CanGÇerçeve").get<Image>()->screenRect(s);
    const ScreenRect r = loss.screenRect(s);
    EXPECT_GE(r.y, gauge.y + gauge.h) << "under the health gauge";
    EXPECT_LT(r.x, gauge.x + gauge.w) << "under the health gauge";
    frames(10);
    v.Can -= 200, v.Zırh -= 400;  // a rocket while it shows
    frames(1);
    EXPECT_EQ(loss.text, "\u2212225") << "one text for losses that come together";
    frames(90);
    EXPECT_FALSE(loss.shown()) << "gone after a while";
}

// The smallest hit (a barrel's 75 of health and armour) flashes the screen's edges plainly: where
// each strip meets the screen's edge, on a phone either way and a desktop window, with and
// without insets, its red covers at least 45 % of what is behind.
TEST_F(Feedback, the_smallest_hit_flashes_the_very_edges_of_the_screen_plainly) {
    auto& v = *obj("tankfbx").get<game::SürüsYap>();
    v.Can -= 25, v.Zırh -= 50;
    frames(1);
    for (const UiScreen s : {UiScreen{390, 844, {}}, UiScreen{844, 390, {}}, UiScreen{1280, 720, {}},
                             UiScreen{390, 844, {47, 0, 34, 0}}, UiScreen{844, 390, {0, 47, 21, 47}}}) {
        for (const char* name : {"KenarÜst", "KenarAlt", "KenarSol", "KenarSağ"}) {
            const Image& im = *obj(name).get<Image>();
            const Bitmap b = rasteriseSprite(im.sprite->recipe());
            const ScreenRect r = im.screenRect(s);
            // The sprite's pixel at the screen's edge, half way along the strip.
            const std::string n = name;
            float fx = 0.5f, fy = 0.5f;
            if (n == "KenarÜst") fy = (0.0f - r.y) / r.h;
            if (n == "KenarAlt") fy = (s.h - 0.5f - r.y) / r.h;
            if (n == "KenarSol") fx = (0.0f - r.x) / r.w;
            if (n == "KenarSağ") fx = (s.w - 0.5f - r.x) / r.w;
            ASSERT_TRUE(fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1) << name << ": the strip reaches the screen's edge";
            const int px = std::min(b.width - 1, static_cast<int>(fx * static_cast<float>(b.width)));
            const int py = std::min(b.height - 1, static_cast<int>(fy * static_cast<float>(b.height)));
            const float alpha = im.color.a * static_cast<float>(b.at(px, py)[3]) / 255.0f;
            EXPECT_GE(alpha, 0.45f) << name << " at " << s.w << "x" << s.h << (s.safe.top > 0 ? " with insets" : "");
        }
    }
}

// Scraping along a barrier (a point of armour a physics step) tints the edges while it lasts,
// lighter than any hit.
TEST_F(Feedback, a_scrape_along_a_barrier_tints_the_edges_lighter_than_a_hit) {
    auto& v = *obj("tankfbx").get<game::SürüsYap>();
    for (int f = 0; f < 30; ++f) {
        v.Zırh -= 2;
        frames(1);
        EXPECT_GT(edge(), 0.1f) << "frame " << f;
        EXPECT_LT(edge(), 0.3f) << "frame " << f;
    }
    v.Can -= 25, v.Zırh -= 50;
    frames(1);
    EXPECT_GE(edge(), 0.5f) << "a hit while scraping";
}

// A pickup that the cap keeps from raising its value still says what happened.
TEST_F(Feedback, a_pickup_at_a_full_gauge_says_the_gauge_is_full) {
    auto& v = *obj("tankfbx").get<game::SürüsYap>();
    ASSERT_EQ(v.Can, game::SürüsYap::kMaxCan);
    ASSERT_EQ(v.Zırh, game::SürüsYap::kMaxZırh);
    ASSERT_EQ(v.Cephane, game::SürüsYap::kMaxCephane);
    for (const char* tag : {"Tamir", "Kalkan", "Füze"}) {
        SceneObject* pickup = nullptr;
        for (SceneObject* o : engine->scene().objects())
            if (o->tag() == tag && o->get<BoxCollider>()) pickup = o;
        ASSERT_NE(pickup, nullptr) << tag;
        pickup->parent()->setActive(true);
        pickup->setActive(true);
        v.onContactBegin(ContactHit{*pickup, *pickup->get<BoxCollider>()});
    }
    frames(1);
    const auto texts = shownTexts();
    for (const char* word : {"CAN DOLU", "ZIRH DOLU", "FÜZE DOLU"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), word), texts.end())
            << word << " in " << ::testing::PrintToString(texts);
}

// However many events come at once, the floating texts never lie on top of one another.
TEST_F(Feedback, floating_texts_shown_together_never_lie_on_top_of_one_another) {
    auto& v = *obj("tankfbx").get<game::SürüsYap>();
    auto& hud = *obj("HUD").get<game::Göstergeler>();
    v.Cephane -= 1, v.Zırh -= 200;
    frames(1);
    v.Cephane += 1, v.Zırh += 150, v.Can -= 40;  // two pickups and a hit in one moment...
    hud.varils += 5, hud.füzes += 15;            // ...with a barrel's and a rocket's points
    for (int f = 0; f < 50; ++f) {
        frames(1);
        if (f == 5) hud.varils += 10;  // two more barrels a moment later
        const UiScreen s = engine->services().ui.screen();
        std::vector<std::pair<std::string, ScreenRect>> shown;
        for (SceneObject* ch : obj("GeriBildirim").children())
            if (const Text* t = ch->get<Text>(); t && t->shown() && !t->text.empty())
                shown.push_back({t->text, t->screenRect(s)});
        if (f == 6) {
            EXPECT_GE(shown.size(), 6u) << "every event is shown";
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const ScreenRect &a = shown[i].second, &b = shown[j].second;
                const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << "frame " << f << ": '" << shown[i].first << "' on '" << shown[j].first << "'";
            }
    }
}

}  // namespace
}  // namespace zy::test
