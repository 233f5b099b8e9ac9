// The launcher: one missile per Space press, only while a run goes on above time scale 1.0 and
// with ammunition left; each shot costs one missile and the indicator follows.
#include "game/vehicle/launcher.h"

#include "game/common/keys.h"
#include "game/hud/gauges.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/prefs.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

class LauncherTest : public GameTest {
protected:
    void SetUp() override {
        load(rigWith(json::array(
            {object("ammo", {{"tag", "Füze"}, {"position", {0, 300, 0}}, {"components", json::array({solid()})}})})));
        engine.services().prefs.setInt(game::keys::Yürü, 1);
    }
    game::SürüsYap& vehicle() { return get<game::SürüsYap>("tankfbx"); }
    int missiles() {
        int n = 0;
        for (SceneObject* o : engine.scene().roots()) n += o->name() == "Füze Şablon" && !o->destroyed();
        return n;
    }
    // Holds the time scale where the test wants it (the vehicle ramps it every frame).
    void at(float scale) {
        engine.services().time.setTimeScale(scale);
        vehicle().setEnabled(false);
        get<RigidBody>("tankfbx").setKinematic(true);  // and without its height lock it would fall
    }
    void press() {
        engine.services().input.setKey(Key::Space, true);
        frames(1);
        engine.services().input.setKey(Key::Space, false);
        frames(1);
    }
};

TEST_F(LauncherTest, nothing_fires_at_or_below_time_scale_1) {
    at(1.0f);
    press();
    EXPECT_EQ(missiles(), 0);
    EXPECT_EQ(vehicle().Cephane, 5);
    // Called directly (as a control could) at exactly 1.0: refused too.
    auto& launcher = get<game::Tank_Ates>("Fırlatıcı");
    engine.runHook(launcher, "Füze_Ateş", [&] { launcher.Füze_Ateş(); });
    EXPECT_EQ(missiles(), 0);
    at(1.0025f);
    press();
    EXPECT_EQ(missiles(), 1);
    EXPECT_EQ(vehicle().Cephane, 4);
}

TEST_F(LauncherTest, a_held_key_fires_once_and_each_shot_needs_a_new_press) {
    at(1.1f);
    engine.services().input.setKey(Key::Space, true);
    frames(30);
    EXPECT_EQ(missiles(), 1);
    engine.services().input.setKey(Key::Space, false);
    frames(1);
    press();
    EXPECT_EQ(missiles(), 2);
}

TEST_F(LauncherTest, five_shots_empty_the_launcher_and_a_pickup_allows_one_more) {
    at(1.2f);
    for (int i = 0; i < 5; ++i) press();
    EXPECT_EQ(missiles(), 5);
    EXPECT_EQ(vehicle().Cephane, 0);
    EXPECT_FALSE(get<Image>("fuzeg").enabled()) << "the indicator hides with the last missile";
    press();
    EXPECT_EQ(missiles(), 5);
    EXPECT_EQ(vehicle().Cephane, 0);
    vehicle().setEnabled(true);  // its pickup handler
    touch(obj("tankfbx"), obj("ammo"));
    EXPECT_EQ(vehicle().Cephane, 1);
    EXPECT_EQ(get<Image>("fuzeg").sprite->name(), "R1");
    press();
    EXPECT_EQ(missiles(), 6);
    EXPECT_EQ(vehicle().Cephane, 0);
}

TEST_F(LauncherTest, no_shot_after_the_run_stops) {
    at(1.25f);
    engine.services().prefs.setInt(game::keys::Yürü, 0);
    press();
    EXPECT_EQ(missiles(), 0);
}

TEST_F(LauncherTest, the_missile_starts_at_the_launcher_turned_to_fly_ahead_whatever_the_vehicle_does) {
    at(1.25f);
    obj("tankfbx").setRotation(eulerToQuat(Vec3(0, 0, -20)));  // a tumbling vehicle
    const Vec3 from = obj("Fırlatıcı").position();
    engine.services().input.setKey(Key::Space, true);
    frames(1);
    SceneObject* m = nullptr;
    for (SceneObject* o : engine.scene().roots())
        if (o->name() == "Füze Şablon") m = o;
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(m->position(), from, 1e-4f)));
    EXPECT_GT(std::abs(glm::dot(m->rotation(), eulerToQuat(Vec3(0, 180, 0)))), 0.99999f);
    const float x0 = m->position().x;
    frames(10);
    EXPECT_LT(m->position().x, x0 - 20) << "ahead is -x";
    EXPECT_NEAR(m->position().z, from.z, 1e-3f);
}

}  // namespace
}  // namespace zy::test
