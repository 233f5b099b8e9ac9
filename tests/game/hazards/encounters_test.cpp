// Encounters through the real physics: hazards scroll into the vehicle (or a missile flies into
// them) and the trigger and contact events of the physics world do the rest.
#include "game/common/keys.h"
#include "game/hazards/tanks.h"
#include "game/hud/gauges.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/prefs.h"
#include "platform/render/components.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// A stretch of road carrying hazards towards the vehicle at the road speed.
json stretch(const std::string& name, float x, json hazards) {
    // Hazards are children with positions relative to the stretch, so they ride along with it. The
    // vehicle is met by letting x grow from a negative start: a hazard at 20 on a stretch at -120
    // starts at -100 and arrives before one at 0.
    return object(name,
                  {{"position", {x, 0, 0}}, {"scripts", json::array({script("Tank_Hız")})}, {"children", hazards}});
}
// The four pieces sit side by side at x -3, -1, 1 and 3 and start kinematic, so they hold together
// until the tank breaks. The script finds them through the id model. Names and ids are fixed, so a
// scene can hold one such tank if loose is to count properly; z moves it across the road.
json enemyTank(float z = 0) {
    json pieces = json::array();
    for (int i = 0; i < 4; ++i)
        pieces.push_back(object(std::string("parça") + std::to_string(i),
                                {{"position", {i * 2.0f - 3, 0, 0}},
                                 {"components", json::array({body(true), solid({2, 2, 6})})},
                                 {"scripts", json::array({script("Tank_Reset")})}}));
    json model = object("model", {{"id", "model"}, {"children", pieces}});
    json enemy = object("enemy", {{"tag", "Dus Tank"},
                                  {"position", {0, -39.71, z}},
                                  {"components", json::array({trigger({10, 6, 8})})},
                                  {"scripts", json::array({script("Tank_Patla", {{"Tank", "@model"}})})},
                                  {"children", json::array({model})}});
    return object("row", {{"children", json::array({enemy})}});
}

class EncounterTest : public GameTest {
protected:
    // The array comes by value, so adding the ground leaves the caller's alone. The ground box is
    // 4 high and centred at -41.71, which puts its top at -39.71, the height the enemy tank and
    // the ammunition use too. The run and the time scale are set after the load, on the scene the
    // test will use.
    void start(json more) {
        // The road the vehicle rests on (its top at the ride height).
        more.push_back(object(
            "Zemin", {{"position", {-300, -41.71, -15.3}}, {"components", json::array({solid({1400, 4, 130})})}}));
        load(rigWith(more));
        engine.services().prefs.setInt(game::keys::Yürü, 1);
        engine.services().time.setTimeScale(1.25f);  // full speed: the vehicle's ramp stands still
    }
    game::SürüsYap& vehicle() { return get<game::SürüsYap>("tankfbx"); }
    game::Göstergeler& hud() { return get<game::Göstergeler>("HUD"); }
    // Each comparison adds 0 or 1. Missiles already marked as destroyed are left out, so a removal
    // counts even if the object is still among the roots.
    int missiles() {
        int n = 0;
        for (SceneObject* o : engine.scene().roots()) n += o->name() == "Füze Şablon" && !o->destroyed();
        return n;
    }
    // The key is down for exactly one frame and then released, so calling this again after some
    // frames is a new press and not a held key.
    void fire() {
        engine.services().input.setKey(Key::Space, true);
        frames(1);
        engine.services().input.setKey(Key::Space, false);
    }
    // A piece counts as loose once it is no longer kinematic: 0 for a whole tank, 4 for a broken
    // one.
    int loose() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += !get<RigidBody>(std::string("parça") + std::to_string(i)).isKinematic();
        return n;
    }
};

TEST_F(EncounterTest, a_missile_breaks_an_enemy_tank_ahead_and_is_removed_with_it) {
    start(json::array({stretch("T1", -300, json::array({enemyTank()}))}));
    fire();
    EXPECT_EQ(missiles(), 1);
    frames(60);
    EXPECT_EQ(loose(), 4);
    EXPECT_FLOAT_EQ(hud().tanks, 25);
    EXPECT_EQ(missiles(), 0) << "removed on the same entry";
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Yürü), 1) << "a missile never ends the run";
    // The broken tank scrolls past the vehicle: its trigger is off, nothing happens.
    frames(150);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Yürü), 1);
    // The health is still the full 2000, whereas ramming an unbroken tank takes it to 0.
    EXPECT_EQ(vehicle().Can, 2000);
}

TEST_F(EncounterTest, a_second_missile_flies_through_a_broken_tank) {
    // The tank starts further off than in the test before, which leaves time for a second shot 10
    // frames behind the first.
    start(json::array({stretch("T1", -400, json::array({enemyTank()}))}));
    fire();
    frames(10);
    fire();
    frames(60);
    // 25 is the award for one tank; a second hit that counted would have made it 50.
    EXPECT_FLOAT_EQ(hud().tanks, 25);
    EXPECT_EQ(missiles(), 1) << "the second one keeps flying";
}

TEST_F(EncounterTest, ramming_an_enemy_tank_ends_the_run_and_the_results_come_up) {
    // Nothing is fired here, so the tank's trigger is met by the vehicle itself.
    start(json::array({stretch("T1", -120, json::array({enemyTank()}))}));
    frames(60);
    EXPECT_EQ(loose(), 4);
    // A rammed tank earns the same 25 as one that was shot, even though the run ends.
    EXPECT_FLOAT_EQ(hud().tanks, 25);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Yürü), 0);
    EXPECT_EQ(vehicle().Can, 0);
    frames(80);  // 1.5 s of game time at 1.25
    EXPECT_TRUE(get<Canvas>("Results").enabled());
    // The game stands still once the results are up, so anything that counts game time stops here.
    EXPECT_EQ(engine.services().time.timeScale(), 0.0f);
}

TEST_F(EncounterTest, a_barrel_costs_its_damage_vanishes_and_is_back_3_s_later) {
    json barrel = object(
        "barrel", {{"tag", "varil"},
                   {"position", {0, -39, 0}},
                   {"components", json::array({trigger({3, 4, 3}), {{"type", "MeshRenderer"}, {"shape", "cylinder"}}})},
                   {"scripts", json::array({script("Varil_Yokol")})}});
    start(json::array({stretch("S", -100, json::array({barrel}))}));
    frames(40);
    // One barrel takes 25 from the full 2000. The armour and the barrel score change on the same
    // touch.
    EXPECT_EQ(vehicle().Can, 1975);
    EXPECT_EQ(vehicle().Zırh, 950);
    EXPECT_FLOAT_EQ(hud().varils, 5);
    EXPECT_FALSE(get<MeshRenderer>("barrel").enabled());
    // 2.4 s of real time fit into 160 frames with some to spare, so the exact frame of the return
    // is not checked here.
    frames(160);  // 3 s of game time at 1.25 is 2.4 s of real time
    EXPECT_TRUE(get<MeshRenderer>("barrel").enabled());
    EXPECT_EQ(vehicle().Can, 1975) << "one touch, one hit";
}

TEST_F(EncounterTest, an_ammunition_pickup_refills_vanishes_and_comes_back) {
    // The pickup has a solid collider and not a trigger, so this goes through the contact events
    // of the physics world.
    json ammo = object("ammo", {{"tag", "Füze"},
                                {"position", {0, -39.71, 0}},
                                {"components", json::array({solid({3, 3, 3})})},
                                {"scripts", json::array({script("İtem_Reset")})}});
    start(json::array({stretch("İtemler", -100, json::array({ammo}))}));
    // Lowered first, so that the pickup has something to add: 3 becomes 4.
    vehicle().Cephane = 3;
    frames(40);
    EXPECT_EQ(vehicle().Cephane, 4);
    EXPECT_FALSE(obj("ammo").activeSelf());
    // Exactly one line in the log means that one contact was taken once, although the two bodies
    // may touch for several frames.
    EXPECT_EQ(logCount("Cephane Alındı: 4"), 1);
    frames(160);
    EXPECT_TRUE(obj("ammo").activeSelf());
    EXPECT_EQ(logCount("İtem Reset"), 1);
}

TEST_F(EncounterTest, the_vehicle_entering_a_rocket_detector_brings_the_rockets) {
    json rockets = json::array();
    // Collects the detector's fields while the rockets are made: Rampa refers to the ramp, and R1
    // to R5 each refer to the rocket whose id is the same as the field's name.
    json settings = {{"Rampa", "@ramp"}};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::string("R") + std::to_string(i);
        rockets.push_back(object(n, {{"id", n},
                                     {"tag", "Roket"},
                                     {"active", false},
                                     {"position", {-300, -30, i * 10.0f}},
                                     {"components", json::array({trigger({3, 3, 3})})},
                                     {"scripts", json::array({script("Roket_Yokol")})}}));
        settings[n] = "@" + n;
    }
    // The ramp's script starts disabled and the rockets start inactive, so nothing moves before
    // the detector is entered.
    rockets.push_back(object("ramp", {{"id", "ramp"},
                                      {"position", {-300, -30, -40}},
                                      {"scripts", json::array({{{"class", "Roket_Hız"}, {"enabled", false}}})}}));
    // The trigger is 200 long across the road, so the vehicle enters it wherever it drives.
    rockets.push_back(object("detector", {{"position", {0, -39, 0}},
                                          {"components", json::array({trigger({4, 10, 200})})},
                                          {"scripts", json::array({script("Roket_Dedektör", settings)})}}));
    start(json::array({stretch("F1", -100, rockets)}));
    frames(40);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(obj(std::string("R") + std::to_string(i)).activeSelf()) << i;
}

TEST_F(EncounterTest, the_vehicle_drops_the_pieces_of_a_collapsing_segment) {
    json pieces = object("pieces", {{"id", "pieces"}, {"children", json::array()}});
    // The three pieces lie across the road at z -40, -10 and 20. They are kinematic, so they stay
    // with the stretch until they are dropped.
    for (int i = 0; i < 3; ++i)
        pieces["children"].push_back(object(std::string("piece") + std::to_string(i),
                                            {{"position", {0, -44, -40 + i * 30.0f}},
                                             {"components", json::array({body(true), solid({30, 2, 28})})},
                                             {"scripts", json::array({script("sg11dusme")})}}));
    // Placed 20 ahead of the pieces on the stretch, so the vehicle reaches the detector first. The
    // detector is given the parent object, and the check below expects every child of it to fall.
    json detector = object("detector", {{"position", {20, -39, 0}},
                                        {"components", json::array({trigger({4, 10, 200})})},
                                        {"scripts", json::array({script("Dedektör", {{"yol", "@pieces"}})})}});
    start(json::array({stretch("PY1", -120, json::array({pieces, detector}))}));
    frames(40);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(get<RigidBody>(std::string("piece") + std::to_string(i)).isKinematic()) << i;
}

}  // namespace
}  // namespace zy::test
