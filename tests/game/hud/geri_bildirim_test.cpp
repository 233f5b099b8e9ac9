// The feedback pieces in the shipped scene: a barrel hit floats a "+5" up from the vehicle, flashes
// the screen's edges red and leaves the trailing bars behind the gauges; a second later the text
// and the flash are gone and the bars have caught up. A pickup names what it gave.
#include "game/hud/geri_bildirim.h"

#include <gtest/gtest.h>

#include "game/common/keys.h"
#include "game/hud/gostergeler.h"
#include "game/register_scripts.h"
#include "game/vehicle/surus_yap.h"
#include "platform/engine/engine.h"
#include "platform/foundation/prefs.h"
#include "platform/render/components.h"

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
        engine->setScreen(UiScreen{390, 844, {}});
        frames(3);
        engine->controls().click(*engine->scene().find("Start"));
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

}  // namespace
}  // namespace zy::test
