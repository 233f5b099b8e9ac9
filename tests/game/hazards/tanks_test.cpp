// Enemy tanks: broken by a missile or the vehicle, scored, ending the run when rammed outside
// shield mode, re-armed past x = 60; debris back in place once per pass; the tank-road helpers.
#include "game/hazards/tanks.h"

#include "game/common/keys.h"
#include "game/hud/gauges.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/prefs.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// A rig with vehicle and HUD gets one road segment, T1, whose enemy tank holds four kinematic
// debris pieces. An entry at the enemy breaks it, and the outcome is read from the pieces' bodies,
// the enemy's trigger, the HUD score, the vehicle's values and the key Yürü. Moving T1 by hand
// stands in for the road: its x decides when the trigger is armed again and when the debris
// returns, and a frame must run after each move for that to happen. The second fixture tests the
// small tank-road scripts without the rig.
json debris(int i) {
    return object(std::string("parça") + std::to_string(i),
                  {{"position", {i * 2.0f - 3, 1, 0}},
                   {"rotation", {0, i * 20.0f, 0}},
                   {"components", json::array({body(true), solid({2, 2, 2})})},
                   {"scripts", json::array({script("Tank_Reset")})}});
}
// Segment root > hazards > enemy (trigger, Tank_Patla) > model > debris pieces.
json tankSegment(float x, json patla = json::object()) {
    // "Tank" points at the model, the parent of the debris, through the id given below. Settings
    // passed in by the caller are kept, apart from this one.
    patla["Tank"] = "@model";
    json model =
        object("model", {{"id", "model"}, {"children", json::array({debris(0), debris(1), debris(2), debris(3)})}});
    json enemy = object("enemy", {{"tag", "Dus Tank"},
                                  {"position", {0, -38, 0}},
                                  {"components", json::array({trigger({12, 6, 8})})},
                                  {"scripts", json::array({script("Tank_Patla", patla)})},
                                  {"children", json::array({model})}});
    // Enemy and hazards sit at local x = 0, so the enemy's world x equals the x given to T1.
    return object("T1", {{"position", {x, 0, 0}},
                         {"children", json::array({object("hazards", {{"children", json::array({enemy})}})})}});
}
json missile() {
    return object("missile", {{"tag", "Rokett"}, {"position", {0, 300, 0}}, {"components", json::array({solid()})}});
}

class TankTest : public GameTest {
protected:
    void SetUp() override {
        load(rigWith(json::array({tankSegment(-300), missile()})));
        // Run state and time scale are set after load(), so they hold whatever the rig's scripts
        // wrote while loading.
        engine.services().prefs.setInt(game::keys::Yürü, 1);
        engine.services().time.setTimeScale(1.0f);
    }
    game::Tank_Patla& tank() { return get<game::Tank_Patla>("enemy"); }
    game::SürüsYap& vehicle() { return get<game::SürüsYap>("tankfbx"); }
    game::Göstergeler& hud() { return get<game::Göstergeler>("HUD"); }
    // A released piece is one whose body is no longer kinematic, so 4 means fully broken and 0
    // means intact or restored.
    int loose() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += !get<RigidBody>(std::string("parça") + std::to_string(i)).isKinematic();
        return n;
    }
    // Breaking the tank switches off its trigger collider, and re-arming switches it on again.
    bool armed() { return get<BoxCollider>("enemy").enabled(); }
};

TEST_F(TankTest, the_debris_pieces_are_collected_in_child_order_at_creation) {
    ASSERT_EQ(tank().chsay, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tank().parcalar[static_cast<size_t>(i)].get(),
                  &get<RigidBody>(std::string("parça") + std::to_string(i)));
    // No setting names the vehicle, so this reference must have been found by the script itself.
    EXPECT_EQ(tank().TankAsıl.get(), &obj("tankfbx"));
}

TEST_F(TankTest, a_missile_breaks_the_tank_scores_25_and_the_run_goes_on) {
    enter(obj("enemy"), obj("missile"));
    EXPECT_EQ(loose(), 4);
    EXPECT_FALSE(armed());
    // One tank is worth 25 in both HUD values. The vehicle's 2000 and the running state stay
    // untouched, unlike after ramming.
    EXPECT_FLOAT_EQ(hud().tanks, 25);
    EXPECT_FLOAT_EQ(hud().GelenPuan, 25);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Yürü), 1);
    EXPECT_EQ(vehicle().Can, 2000);
}

TEST_F(TankTest, ramming_a_tank_breaks_it_scores_it_and_ends_the_run_unless_shielded) {
    for (int shield : {0, 1}) {
        // The shield key is set before loading, and the whole rig is rebuilt for each value, so
        // the score of 25 is not a sum over both rounds.
        engine.services().prefs.setInt(game::keys::Koruma, shield);
        load(rigWith(json::array({tankSegment(-300), missile()})));
        engine.services().prefs.setInt(game::keys::Yürü, 1);
        engine.services().log.clear();
        enter(obj("enemy"), obj("tankfbx"));
        EXPECT_EQ(loose(), 4) << shield;
        EXPECT_FLOAT_EQ(hud().tanks, 25) << shield;
        if (shield == 0) {
            EXPECT_EQ(engine.services().prefs.getInt(game::keys::Yürü), 0);
            // Without the shield both values drop to 0 at once; the log line is checked to appear
            // exactly once.
            EXPECT_EQ(vehicle().Can, 0);
            EXPECT_EQ(vehicle().Zırh, 0);
            EXPECT_EQ(logCount("Tanka Çarptı Can : 0 Zırh : 0"), 1);
        } else {
            EXPECT_EQ(engine.services().prefs.getInt(game::keys::Yürü), 1);
            EXPECT_EQ(vehicle().Can, 2000);
            EXPECT_EQ(logCount("Tanka Çarptı Can : 0 Zırh : 0"), 0);
        }
    }
    // Sets the shield key back to 0 after the round that ran with 1.
    engine.services().prefs.setInt(game::keys::Koruma, 0);
}

TEST_F(TankTest, other_tags_leave_the_tank_alone) {
    // The scene is reloaded with a "varil" trigger, a tag that belongs to neither a missile nor
    // the vehicle.
    load(rigWith(json::array(
        {tankSegment(-300), object("barrel", {{"tag", "varil"}, {"components", json::array({trigger()})}})})));
    enter(obj("enemy"), obj("barrel"));
    EXPECT_EQ(loose(), 0);
    EXPECT_TRUE(armed());
    EXPECT_FLOAT_EQ(hud().tanks, 0);
}

TEST_F(TankTest, a_destroyed_tank_re_arms_in_the_first_step_past_x_60) {
    enter(obj("enemy"), obj("missile"));
    obj("T1").setPosition(Vec3(60, 0, 0));
    frames(1);
    EXPECT_FALSE(armed()) << "exactly 60 is not past it";
    // Half a unit past the limit is enough, and a single frame does it.
    obj("T1").setPosition(Vec3(60.5f, 0, 0));
    frames(1);
    EXPECT_TRUE(armed());
    EXPECT_FALSE(tank().izin);
    // Destroyed while already past 60: re-armed in the next step.
    enter(obj("enemy"), obj("missile"));
    EXPECT_FALSE(armed());
    // The rule looks at where the segment is, not at the moment of crossing, so a tank broken
    // beyond 60 does not wait for another pass.
    frames(1);
    EXPECT_TRUE(armed());
}

TEST_F(TankTest, loose_debris_is_back_in_place_once_per_pass_of_the_segment) {
    obj("T1").setPosition(Vec3(-420, 0, 0));
    // Being seen below -400 is what permits one return of the debris; without this frame the
    // pieces would stay loose at 61.
    frames(1);  // root seen below -400
    enter(obj("enemy"), obj("missile"));
    frames(20);  // the pieces fall
    EXPECT_LT(obj("parça2").localPosition().y, 0.0f);
    obj("T1").setPosition(Vec3(61, 0, 0));
    // This one frame restores the pieces and also re-arms the tank, as 61 is past 60.
    frames(1);
    EXPECT_EQ(loose(), 0);
    // Piece 2 was built at x = 2 * 2 - 3 = 1, y = 1 and turned by 2 * 20 = 40 degrees. Position
    // and rotation are compared in local space because the segment has moved.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(obj("parça2").localPosition(), Vec3(1, 1, 0), 1e-5f)));
    // The absolute value is needed since a quaternion and its negative describe the same rotation.
    EXPECT_GT(std::abs(glm::dot(obj("parça2").localRotation(), eulerToQuat(Vec3(0, 40, 0)))), 0.99999f);
    // Broken again on the same pass: stays loose until the next pass.
    enter(obj("enemy"), obj("missile"));
    frames(5);
    // The return for this pass is used up, so the pieces stay loose although the segment is still
    // past 60.
    EXPECT_EQ(loose(), 4);
    obj("T1").setPosition(Vec3(-300, 0, 0));  // reused without going below -400
    // The frame lets the scripts see -300, which is not below -400, so the later move to 65 counts
    // as the same pass.
    frames(1);
    obj("T1").setPosition(Vec3(65, 0, 0));
    frames(1);
    EXPECT_EQ(loose(), 4);
}

TEST_F(TankTest, a_preset_piece_count_is_used_as_it_is) {
    load(rigWith(json::array({[] {
                                  json seg = tankSegment(-300);
                                  // Follows the tree built by tankSegment(): hazards is the first
                                  // child of the segment, and the enemy is the first child of
                                  // hazards.
                                  auto& enemy = seg["children"][0]["children"][0];
                                  enemy["scripts"][0]["settings"]["chsay"] = 2;
                                  // Two plain strings make a JSON array here. They are given out
                                  // of child order, and the references need the ids set below, as
                                  // debris() gives its pieces none.
                                  enemy["scripts"][0]["settings"]["parcalar"] = {"@p3", "@p1"};
                                  auto& pieces = enemy["children"][0]["children"];
                                  pieces[3]["id"] = "p3";
                                  pieces[1]["id"] = "p1";
                                  return seg;
                              }(),
                              missile()})));
    EXPECT_EQ(tank().chsay, 2);
    ASSERT_EQ(tank().parcalar.size(), 2u);
    enter(obj("enemy"), obj("missile"));
    // Piece 0 would be collected by the automatic search, so its staying kinematic shows that the
    // preset list was not replaced or extended.
    EXPECT_TRUE(get<RigidBody>("parça0").isKinematic());
    EXPECT_FALSE(get<RigidBody>("parça1").isKinematic());
    EXPECT_FALSE(get<RigidBody>("parça3").isKinematic());
}

class TankHelpersTest : public GameTest {};

TEST_F(TankHelpersTest, Tank_Süre_counts_game_time_per_step_while_the_run_goes_on) {
    // The label starts with "x" so that a script writing before the run begins would be noticed.
    load(json::array(
        {object("label", {{"id", "label"}, {"components", json::array({{{"type", "Text"}, {"text", "x"}}})}}),
         object("clock", {{"scripts", json::array({script("Tank_Süre", {{"YolTxt", "@label"}})})}})}));
    frames(3);
    EXPECT_EQ(get<Text>("label").text, "x") << "no run yet";
    engine.services().prefs.setInt(game::keys::Yürü, 1);
    // The sum is 0.201, cut to "0.20". The extra 0.001 matters: a float sum ending just below 0.2
    // would otherwise be cut to "0.19".
    frames(10);  // 0.001 + 10 x 0.02
    EXPECT_EQ(get<Text>("label").text, "0.20");
    // 50 steps in total give 0.001 + 50 * 0.02 = 1.001, shown as "1.00".
    frames(40);
    EXPECT_EQ(get<Text>("label").text, "1.00");
    engine.services().prefs.setInt(game::keys::Yürü, 0);
    frames(20);
    EXPECT_EQ(get<Text>("label").text, "1.00") << "frozen when the run stops";
}

TEST_F(TankHelpersTest, the_Tank_Süre_label_cuts_to_two_decimals_and_uses_a_point) {
    struct Case {
        std::string general;
        char sep;
        std::string label;
    };
    // 12.3456 becomes 12.34 and 7,899 becomes 7.89, so digits are dropped, not rounded. A missing
    // fraction is filled up with zeros, and a decimal comma comes out as a point.
    for (const Case& c : {Case{"12.3456", '.', "12.34"}, Case{"0.201", '.', "0.20"}, Case{"7,899", ',', "7.89"},
                          Case{"3", '.', "3.00"}, Case{"2.5", '.', "2.50"}})
        EXPECT_EQ(game::Tank_Süre::label(c.general, c.sep), c.label) << c.general;
}

TEST_F(TankHelpersTest, Tank_Giriş_pulls_at_500_per_second_and_holds_the_point) {
    // The way from z = 36.1 to z = -63.9 is 100 units; at 500 per second a step of 0.02 s covers
    // 10, so it takes 10 frames.
    load(json::array({object("target", {{"id", "target"}, {"position", {-127.9, -39.64, 36.1}}}),
                      object("puller", {{"scripts", json::array({script("Tank_Giriş", {{"Tank", "@target"}})})}})}));
    frames(1);  // 10 units of the 100
    EXPECT_NEAR(obj("target").position().z, 26.1f, 1e-3f);
    frames(9);
    // Compared exactly, without tolerance: the target must land on the point itself, and the
    // frames after it must neither overshoot nor jitter.
    EXPECT_EQ(obj("target").position(), Vec3(-127.9f, -39.64f, -63.9f));
    frames(3);
    EXPECT_EQ(obj("target").position(), Vec3(-127.9f, -39.64f, -63.9f));
}

TEST_F(TankHelpersTest, Asıl_Tank_Reset_returns_a_moved_object_only_while_RESET_is_1) {
    load(json::array(
        {object("main", {{"position", {-61, -39.71, 5}}, {"scripts", json::array({script("Asıl_Tank_Reset")})}})}));
    obj("main").setPosition(Vec3(-61, -39.71f, 20));
    // With RESET not at 1 the moved object keeps z = 20; the first frame with RESET at 1 brings
    // back the z = 5 it was loaded with.
    frames(2);
    EXPECT_EQ(obj("main").position().z, 20);
    engine.services().prefs.setInt(game::keys::RESET, 1);
    frames(1);
    EXPECT_EQ(obj("main").position(), Vec3(-61, -39.71f, 5));
    engine.services().prefs.setInt(game::keys::RESET, 0);
}

TEST_F(TankHelpersTest, Tank_Hız_carries_its_object_with_the_road) {
    load(json::array({object("mover", {{"position", {-10, 2, 3}}, {"scripts", json::array({script("Tank_Hız")})}})}));
    // From -10 to -4 is 6 units in 0.08 s, or 75 per second and 1.5 per step, along +x with the
    // height unchanged.
    frames(4);  // 4 steps of 0.02 s
    EXPECT_NEAR(obj("mover").position().x, -4.0f, 1e-4f);
    EXPECT_EQ(obj("mover").position().y, 2);
}

}  // namespace
}  // namespace zy::test
