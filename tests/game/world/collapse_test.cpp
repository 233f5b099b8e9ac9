// Collapsing road pieces: collection, release by the vehicle, the fall and the return, the freeze
// of sunk bodies, the K key's look swap and the touch logger.
#include "game/world/collapse.h"

#include "game/common/keys.h"
#include "platform/foundation/prefs.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Builds small scenes in JSON and checks how road pieces drop, return and freeze. A segment holds
// four kinematic pieces beside a detector, which collects their bodies on its first frame and
// releases them when an object tagged as the vehicle enters. While the run flag is 1, a piece that
// has fallen for more than 3 s goes back to its slot and becomes kinematic again, ready for the
// next entry. Slots are relative to the segment: piece 2 sits at local x 20, turned by 10 degrees.
// Frames here last 0.02 s by default, so 50 of them make a second.
json piece(int i) {
    return object(std::string("piece") + std::to_string(i),
                  {{"position", {i * 10.0f, 0, 0}},
                   {"rotation", {0, 0, i * 5.0f}},
                   {"components", json::array({body(true), solid({10, 1, 10})})},
                   {"scripts", json::array({script("sg11dusme")})}});
}
json pieceSegment() {
    json pieces =
        object("pieces", {{"id", "pieces"}, {"children", json::array({piece(0), piece(1), piece(2), piece(3)})}});
    // The detector is a sibling of the pieces and reaches them through the id given as yol, so
    // that id and the one on the group must agree.
    json detector = object("detector", {{"components", json::array({trigger({20, 20, 60})})},
                                        {"scripts", json::array({script("Dedektör", {{"yol", "@pieces"}})})}});
    return object("PY1", {{"position", {-200, -29, -49.3}}, {"children", json::array({pieces, detector})}});
}
json tagged(const std::string& name, const std::string& tag) {
    // Starts high above the segment, so that contact comes from the explicit enter() calls and not
    // from the layout.
    return object(name, {{"tag", tag}, {"position", {0, 500, 0}}, {"components", json::array({body(), solid()})}});
}

class CollapseTest : public GameTest {
protected:
    game::Dedektör& detector() { return get<game::Dedektör>("detector"); }
    RigidBody& bodyOf(int i) { return get<RigidBody>(std::string("piece") + std::to_string(i)); }
    // The flag is set before a test loads its scene, because pieces are put back only while it is
    // 1.
    void SetUp() override { engine.services().prefs.setInt(game::keys::Yürü, 1); }
};

TEST_F(CollapseTest, the_detector_collects_the_pieces_on_its_first_frame_and_the_vehicle_drops_them_all) {
    load(json::array({pieceSegment(), tagged("vehicle", "Tank"), tagged("missile", "Rokett")}));
    EXPECT_EQ(detector().chsay, 0);
    // Collection waits for this frame. An entry before it would find an empty list and drop
    // nothing.
    frames(1);
    ASSERT_EQ(detector().chsay, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(detector().parcalar[static_cast<size_t>(i)].get(), &bodyOf(i));
    enter(obj("detector"), obj("missile"));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(bodyOf(i).isKinematic()) << "only the vehicle drops them";
    enter(obj("detector"), obj("vehicle"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(bodyOf(i).isKinematic());
    frames(5);
    EXPECT_EQ(detector().parcalar.size(), 4u) << "collected once";
}

TEST_F(CollapseTest, each_piece_draws_its_own_drag_between_15_and_17) {
    load(json::array({pieceSegment()}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(bodyOf(i).drag(), 15.0f);
        EXPECT_LE(bodyOf(i).drag(), 17.0f);
    }
    // A single draw shared by the pieces would pass the range checks, so two pieces are compared
    // as well.
    EXPECT_NE(bodyOf(0).drag(), bodyOf(1).drag());
}

TEST_F(CollapseTest, a_dropped_piece_is_back_in_its_slot_on_the_first_frame_past_3_s_of_falling) {
    load(json::array({pieceSegment(), tagged("vehicle", "Tank")}));
    frames(1);
    enter(obj("detector"), obj("vehicle"));
    frames(100);  // the segment scrolls on meanwhile
    // The segment moves from x -200 to -120 during the fall, so a piece that remembered its world
    // position would return to the wrong place.
    obj("PY1").setPosition(Vec3(-120, -29, -49.3f));
    frames(48);  // 2.96 s
    EXPECT_FALSE(bodyOf(2).isKinematic());
    EXPECT_LT(obj("piece2").position().y, -29.0f) << "it fell";
    // 148 frames make 2.96 s and these four bring it to 3.04 s, so the return must happen in
    // between.
    frames(4);  // past 3 s
    EXPECT_TRUE(bodyOf(2).isKinematic());
    EXPECT_EQ(get<game::sg11dusme>("piece2").zaman, 0.0f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(obj("piece2").localPosition(), Vec3(20, 0, 0), 1e-5f)));
    // Segment x -120 plus local x 20 gives -100: the piece comes back to where its slot is now.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(obj("piece2").position(), Vec3(-100, -29, -49.3f), 1e-4f)));
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_GT(std::abs(glm::dot(obj("piece2").localRotation(), eulerToQuat(Vec3(0, 0, 10)))), 0.99999f);
    // Dropped again by the next entry.
    enter(obj("detector"), obj("vehicle"));
    EXPECT_FALSE(bodyOf(2).isKinematic());
}

TEST_F(CollapseTest, a_piece_falling_when_the_run_ends_is_not_put_back) {
    load(json::array({pieceSegment(), tagged("vehicle", "Tank")}));
    frames(1);
    enter(obj("detector"), obj("vehicle"));
    frames(60);
    engine.services().prefs.setInt(game::keys::Yürü, 0);
    // The fall has lasted 1.2 s when the flag drops, and 4 s more make 5.2 s. The timer goes on
    // counting past 3 s, but the return also needs the run flag.
    frames(200);
    EXPECT_FALSE(bodyOf(0).isKinematic());
    EXPECT_GT(get<game::sg11dusme>("piece0").zaman, 5.0f);
}

TEST_F(CollapseTest, the_fall_timer_stands_still_while_the_segment_is_off_the_road) {
    load(json::array({pieceSegment(), tagged("vehicle", "Tank")}));
    frames(1);
    enter(obj("detector"), obj("vehicle"));
    frames(100);  // 2 s
    obj("PY1").setActive(false);
    // These 10 s must not count: the 2 s from before plus 48 frames give 2.96 s, still short of
    // the limit, and four more frames pass it.
    frames(500);
    obj("PY1").setActive(true);
    frames(48);
    EXPECT_FALSE(bodyOf(1).isKinematic());
    frames(4);
    EXPECT_TRUE(bodyOf(1).isKinematic());
}

TEST_F(CollapseTest, YolCokme_freezes_a_body_below_y_minus_5_but_not_at_it) {
    auto sinker = [](const std::string& n, float y) {
        return object(n, {{"position", {0, y, 0}},
                          {"components", json::array({body(false)})},
                          {"scripts", json::array({script("YolCokme")})}});
    };
    load(json::array({sinker("at", -5.0f), sinker("below", -5.001f)}));
    // Gravity would pull the body at exactly -5 under the limit. Without physics steps the heights
    // stay as given, and the freeze still works because it runs per frame.
    engine.services().time.setTimeScale(0.0f);
    frames(1);
    EXPECT_FALSE(get<RigidBody>("at").isKinematic());
    EXPECT_TRUE(get<RigidBody>("at").useGravity());
    EXPECT_TRUE(get<RigidBody>("below").isKinematic());
    EXPECT_FALSE(get<RigidBody>("below").useGravity());
}

TEST_F(CollapseTest, K_swaps_the_look_only_while_the_segment_is_at_x_70_or_beyond) {
    auto part = [](const std::string& n) { return object(n, {{"id", n}}); };
    json seg =
        object("PY2", {{"position", {80, 0, 0}},
                       {"scripts", json::array({script("Parça_Yol_Reset", {{"g", "@g"}, {"p", "@p"}, {"y", "@y"}})})},
                       {"children", json::array({part("g"), part("p"), part("y")})}});
    load(json::array({seg}));
    // This part is scaled to nothing from the start, so all three looks exist at once and only
    // their scales decide which one shows.
    EXPECT_EQ(obj("y").localScale(), Vec3(0.0f));
    engine.services().input.setKey(Key::K, true);
    frames(1);
    EXPECT_EQ(obj("g").localScale(), Vec3(0.0f));
    EXPECT_EQ(obj("y").localScale(), Vec3(20.45771f, 12.15156f, 10.0f));
    engine.services().input.setKey(Key::K, false);
    // Just under 70 and with K up, one frame brings the first look back, with fixed scales for g
    // and p.
    obj("PY2").setPosition(Vec3(69, 0, 0));
    frames(1);
    EXPECT_EQ(obj("g").localScale(), Vec3(1.0f));
    EXPECT_EQ(obj("p").localScale(), Vec3(47, 50, 85));
    EXPECT_EQ(obj("y").localScale(), Vec3(0.0f));
    EXPECT_TRUE(get<game::Parça_Yol_Reset>("PY2").kapan);
}

TEST_F(CollapseTest, Deymedeneme_logs_OOOO_for_each_missile_entry) {
    load(json::array(
        {object("probe", {{"components", json::array({trigger()})}, {"scripts", json::array({script("Deymedeneme")})}}),
         tagged("missile", "Rokett"), tagged("vehicle", "Tank")}));
    enter(obj("probe"), obj("missile"));
    // An entry by the vehicle between the two missile entries must not log, so the count is 2 and
    // not 3.
    enter(obj("probe"), obj("vehicle"));
    enter(obj("probe"), obj("missile"));
    EXPECT_EQ(logCount("OOOO"), 2);
}

}  // namespace
}  // namespace zy::test
