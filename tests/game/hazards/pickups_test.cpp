// Pickups come back 3 s of game time after the vehicle's touch; coins go for good; spinners spin.
#include "game/hazards/pickups.h"

#include "platform/render/components.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Pickups, coins, spinners and hideable meshes are put into small scenes and driven by contacts, a
// key press and counted frames. At time scale 1 a frame holds one step of 0.02 s, so 150 frames
// make the 3 s a pickup stays away. Setting the time scale to 0 separates what turns per step from
// what turns per frame. The return of a pickup has to outlive its own deactivation, since the
// vehicle switches the object off in the very contact that starts the wait.
json pickup(const std::string& name, const std::string& tag) {
    return object(name, {{"tag", tag},
                         {"components", json::array({solid({4, 4, 4})})},
                         {"scripts", json::array({script("İtem_Reset")})}});
}
// The object is named "vehicle" whatever the tag, so a scene holding two of them must tell them
// apart by tag.
json vehicle(const std::string& tag = "Tank") {
    return object("vehicle", {{"tag", tag}, {"position", {0, 100, 0}}, {"components", json::array({body(), solid()})}});
}

class PickupTest : public GameTest {};

TEST_F(PickupTest, a_collected_pickup_is_back_3_s_of_game_time_later_and_logs_it) {
    for (const char* tag : {"Füze", "Tamir", "Kalkan"}) {
        load(json::array({pickup("p", tag), vehicle()}));
        // The log is emptied in each round, so the counts below belong to the current tag alone.
        engine.services().log.clear();
        // The vehicle's handler deactivates the pickup within the same contact.
        touch(obj("p"), obj("vehicle"));
        obj("p").setActive(false);
        // 149 steps of 0.02 s make 2.98 s, one step short; the single frame further down completes
        // the 3 s.
        frames(149);
        EXPECT_FALSE(obj("p").activeSelf()) << tag;
        EXPECT_EQ(logCount("İtem Reset"), 0);
        frames(1);
        EXPECT_TRUE(obj("p").activeSelf()) << tag;
        EXPECT_EQ(logCount("İtem Reset"), 1);
    }
}

TEST_F(PickupTest, the_hook_runs_even_when_the_vehicle_deactivated_the_pickup_first) {
    load(json::array({pickup("p", "Füze"), vehicle()}));
    // The same contact as the engine hands it out: receivers are chosen before any hook runs.
    std::vector<Script*> scripts;
    // The scripts are gathered while the pickup is still active, and the hook is then run on them
    // after it went inactive. A normal delivery after setActive(false) would not reproduce that
    // order.
    for (auto& c : obj("p").components())
        if (auto* s = dynamic_cast<Script*>(c.get())) scripts.push_back(s);
    obj("p").setActive(false);
    for (Script* s : scripts)
        engine.runHook(*s, "onContactBegin", [&] {
            s->onContactBegin(ContactHit{obj("vehicle"), get<BoxCollider>("vehicle")});
        });
    frames(150);
    EXPECT_TRUE(obj("p").activeSelf());
}

TEST_F(PickupTest, two_touches_bring_two_returns_and_other_objects_none) {
    load(json::array({pickup("p", "Tamir"), vehicle(),
                      object("stone", {{"tag", "bariyer"}, {"components", json::array({solid()})}})}));
    touch(obj("p"), obj("vehicle"));
    // The first return is due at frame 150 and the second at frame 200. The 50 + 150 frames run
    // here cover both, and a third log line would mean the stone had started one too.
    frames(50);
    touch(obj("p"), obj("vehicle"));
    touch(obj("p"), obj("stone"));
    frames(150);
    EXPECT_EQ(logCount("İtem Reset"), 2);
}

TEST_F(PickupTest, coins_spin_5_degrees_per_step_and_vanish_only_for_the_vehicle) {
    auto coin = [](const std::string& n) {
        return object(n, {{"components", json::array({trigger()})}, {"scripts", json::array({script("Coin_Dönme")})}});
    };
    load(json::array({coin("c1"), coin("c2"), vehicle(), vehicle("Rokett")}));
    frames(3);
    EXPECT_NEAR(glm::angle(obj("c1").rotation()), glm::radians(15.0f), 1e-4f);
    EXPECT_NEAR(glm::axis(obj("c1").rotation()).y, 1.0f, 1e-4f);
    SceneObject* rokett = nullptr;
    // Both candidates are called "vehicle", so the one tagged "Rokett" is picked by its tag.
    for (SceneObject* o : engine.scene().objects())
        if (o->tag() == "Rokett") rokett = o;
    enter(obj("c2"), *rokett);
    enter(obj("c1"), obj("vehicle"));
    // The entry is followed by a frame before the lookup, so the coin need not vanish inside the
    // contact.
    frames(1);
    EXPECT_EQ(engine.scene().find("c1"), nullptr);
    EXPECT_NE(engine.scene().find("c2"), nullptr);
    engine.services().time.setTimeScale(0.0f);
    const Quat before = obj("c2").rotation();
    // At time scale 0 these frames contain no fixed step, so a coin that turns per step keeps
    // exactly the same rotation.
    frames(5);
    EXPECT_EQ(obj("c2").rotation(), before) << "no spin while the game stands still";
}

TEST_F(PickupTest, Kalkan_Dönme_turns_3_degrees_per_frame_even_at_time_scale_0) {
    load(json::array({object("shield", {{"scripts", json::array({script("Kalkan_Dönme")})}})}));
    engine.services().time.setTimeScale(0.0f);
    // 10 frames at 3 degrees give 30, although no game time passes: this spinner turns with the
    // frame, not the step.
    frames(10);
    EXPECT_NEAR(glm::angle(obj("shield").rotation()), glm::radians(30.0f), 1e-4f);
    EXPECT_NEAR(glm::axis(obj("shield").rotation()).x, 1.0f, 1e-4f);
}

TEST_F(PickupTest, G_hides_every_mesh_with_Görünmez_Ol_once) {
    auto ghost = [](const std::string& n) {
        return object(n, {{"components", json::array({{{"type", "MeshRenderer"}}})},
                          {"scripts", json::array({script("Görünmez_Ol")})}});
    };
    // "keep" has the same renderer but no script, and shows that the key reaches meshes through
    // Görünmez_Ol alone.
    load(json::array(
        {ghost("a"), ghost("b"), object("keep", {{"components", json::array({{{"type", "MeshRenderer"}}})}})}));
    frames(2);
    EXPECT_TRUE(get<MeshRenderer>("a").enabled());
    engine.services().input.setKey(Key::G, true);
    frames(3);  // held: pressed only on the first frame
    EXPECT_FALSE(get<MeshRenderer>("a").enabled());
    EXPECT_FALSE(get<MeshRenderer>("b").enabled());
    EXPECT_TRUE(get<MeshRenderer>("keep").enabled());
}

}  // namespace
}  // namespace zy::test
