// Barrels vanish when hit and come back 3 s of game time later only while the run goes on;
// barriers go back to their place once per pass of their segment.
#include "game/hazards/barrels.h"

#include "game/common/keys.h"
#include "platform/foundation/prefs.h"
#include "platform/render/components.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Builds small scenes for two hazard scripts and steps game time or the segment's position past
// their limits. A touch hides the barrel and puts off a call that shows it again if the run still
// goes on, so those tests count frames and pending calls. The barrier script watches the x of its
// segment root: below -400 makes a reset pending, and beyond 60 carries it out once. A frame has
// to run after each move of the root for the script to see it.
json barrel() {
    return object("barrel",
                  {{"tag", "varil"},
                   {"components", json::array({trigger(), {{"type", "MeshRenderer"}, {"shape", "cylinder"}}})},
                   {"scripts", json::array({script("Varil_Yokol")})}});
}
// It stands 100 units up, away from the barrel, so the touches are the ones the tests send with
// enter. The tag is a parameter because it decides whether the barrel reacts.
json vehicle(const std::string& tag = "Tank") {
    return object("vehicle", {{"tag", tag}, {"position", {0, 100, 0}}, {"components", json::array({body(), solid()})}});
}

class BarrelTest : public GameTest {
protected:
    // Only the drawing tells whether a barrel is hidden; the object and its trigger stay on.
    bool shown() { return get<MeshRenderer>("barrel").enabled(); }
    // The run has to be going when the delayed call comes due, or the barrel stays hidden.
    void SetUp() override { engine.services().prefs.setInt(game::keys::Yürü, 1); }
};

TEST_F(BarrelTest, a_hit_barrel_vanishes_at_once_and_is_back_3_s_of_game_time_later) {
    load(json::array({barrel(), vehicle()}));
    enter(obj("barrel"), obj("vehicle"));
    EXPECT_FALSE(shown());
    EXPECT_TRUE(get<BoxCollider>("barrel").enabled()) << "the trigger keeps working";
    frames(149);  // 2.98 s
    EXPECT_FALSE(shown());
    frames(1);  // 3 s
    EXPECT_TRUE(shown());
}

TEST_F(BarrelTest, the_delay_counts_game_time) {
    load(json::array({barrel(), vehicle()}));
    engine.services().time.setTimeScale(0.5f);
    enter(obj("barrel"), obj("vehicle"));
    // At half speed a frame of 0.02 s brings 0.01 s of game time, so 3 s take 300 frames: still
    // hidden after 299, shown on the next.
    frames(299);
    EXPECT_FALSE(shown());
    frames(1);
    EXPECT_TRUE(shown());
    engine.services().time.setTimeScale(0.0f);
    enter(obj("barrel"), obj("vehicle"));
    frames(600);
    EXPECT_FALSE(shown()) << "nothing comes due while the game stands still";
}

TEST_F(BarrelTest, only_the_vehicle_hides_a_barrel) {
    load(json::array({barrel(), vehicle("Rokett")}));
    enter(obj("barrel"), obj("vehicle"));
    EXPECT_TRUE(shown());
    // No call was put off either, so the touch was ignored and not merely undone later.
    EXPECT_EQ(engine.pendingCalls(), 0u);
}

TEST_F(BarrelTest, a_barrel_hit_shortly_before_the_run_stops_stays_hidden) {
    load(json::array({barrel(), vehicle()}));
    enter(obj("barrel"), obj("vehicle"));
    frames(100);
    // The run stops 2 s after the touch; the call comes due at 3 s, inside the next 100 frames.
    engine.services().prefs.setInt(game::keys::Yürü, 0);
    frames(100);
    EXPECT_FALSE(shown());
    EXPECT_EQ(engine.pendingCalls(), 0u) << "the call ran and did nothing";
}

TEST_F(BarrelTest, a_second_touch_while_hidden_brings_the_barrel_back_at_the_first_call) {
    load(json::array({barrel(), vehicle()}));
    enter(obj("barrel"), obj("vehicle"));
    frames(50);  // 1 s
    // This touch puts off a call of its own, due at 4 s, and leaves the first one due at 3 s.
    enter(obj("barrel"), obj("vehicle"));
    EXPECT_FALSE(shown());
    frames(100);  // 3 s after the first touch
    EXPECT_TRUE(shown());
    // Hidden by hand, as the second call would otherwise have nothing visible to change.
    get<MeshRenderer>("barrel").setEnabled(false);
    frames(50);  // the second call shows it too
    EXPECT_TRUE(shown());
}

// A barrier three levels below its segment root, as the scene nests it.
json segment(float x) {
    json barrier = object("barrier", {{"tag", "bariyer"},
                                      {"position", {3, 0, 4}},
                                      {"rotation", {0, 30, 0}},
                                      {"components", json::array({solid()})},
                                      {"scripts", json::array({script("Bariyer_Reset")})}});
    // Counting up from the barrier, row is the first ancestor, hazards the second and root the
    // third, which is the one whose x the script follows.
    return object(
        "root",
        {{"position", {x, 0, 0}},
         {"children",
          json::array({object(
              "hazards", {{"children", json::array({object("row", {{"children", json::array({barrier})}})})}})})}});
}

class BarrierTest : public GameTest {
protected:
    SceneObject& barrier() { return obj("barrier"); }
    // Sets the root and runs one frame, so each position a test names is seen by the script once.
    void rootAt(float x) {
        obj("root").setPosition(Vec3(x, 0, 0));
        frames(1);
    }
    // Changes both position and rotation, so a reset that restores just one of them fails inPlace.
    void knock() {
        barrier().setLocalPosition(Vec3(9, 1, -2));
        barrier().setLocalRotation(eulerToQuat(Vec3(0, 90, 12)));
    }
    bool inPlace() {
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        return glm::all(glm::epsilonEqual(barrier().localPosition(), Vec3(3, 0, 4), 1e-5f)) &&
               std::abs(glm::dot(barrier().localRotation(), eulerToQuat(Vec3(0, 30, 0)))) > 0.99999f;
    }
};

TEST_F(BarrierTest, a_barrier_goes_back_once_per_pass_of_its_segment) {
    load(json::array({segment(-420)}));
    frames(1);  // root seen below -400: a reset is pending
    knock();
    rootAt(0);
    EXPECT_FALSE(inPlace()) << "not yet past x = 60";
    rootAt(60);
    EXPECT_FALSE(inPlace()) << "exactly 60 is not past it";
    rootAt(61);
    EXPECT_TRUE(inPlace());
    knock();
    rootAt(65);
    EXPECT_FALSE(inPlace()) << "once per pass";
    // Going below -400 again makes a new reset pending, which 62 then carries out.
    rootAt(-401);
    rootAt(62);
    EXPECT_TRUE(inPlace()) << "the next pass resets it again";
}

TEST_F(BarrierTest, a_segment_never_seen_below_minus_400_never_resets_its_barriers) {
    // Exactly -400 is not below the limit, so nothing is pending when the root later passes 60.
    load(json::array({segment(-400)}));
    frames(1);
    knock();
    rootAt(70);
    EXPECT_FALSE(inPlace());
}

TEST_F(BarrierTest, a_barrier_without_a_third_ancestor_reports_it) {
    load(json::array({object("lone", {{"scripts", json::array({script("Bariyer_Reset")})}})}));
    frames(1);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors()[0].find("third ancestor"), std::string::npos) << errors()[0];
}

}  // namespace
}  // namespace zy::test
