// Rockets: the detector, the fixed-step mover, removal behind the vehicle, the ramp's reset and
// the flight sound.
#include "game/hazards/rockets.h"

#include "game/common/keys.h"
#include "platform/audio/audio.h"
#include "platform/foundation/prefs.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// A vehicle at x = -61 and a segment with a detector, a ramp and five inactive rockets form the
// stage. Entering the detector enables the ramp's mover and, for the vehicle, activates the
// rockets; after that, frames let the per-frame rules take them out again. Those rules compare x
// with the vehicle's, so the tests place objects right at the limit and just past it: 300 for a
// rocket, 500 for the ramp. The preference keys RESET and Yürü switch the forced removal and the
// flight sound.
json vehicle() {
    return object("tankfbx",
                  {{"tag", "Tank"}, {"position", {-61, -39.71, 0}}, {"components", json::array({body(), solid()})}});
}
// Rockets start inactive, as the detector is what brings them into play; tests without a detector
// must activate them by hand. The "id" equals the name so that RoketSes can point at the rocket's
// own AudioSource.
json rocket(const std::string& name, json pos = {-200, -30, 0}) {
    return object(name,
                  {{"id", name},
                   {"tag", "Roket"},
                   {"active", false},
                   {"position", pos},
                   {"components", json::array({trigger(), {{"type", "AudioSource"}, {"clip", "whoosh"}}})},
                   {"scripts", json::array({script("Roket_Yokol"), script("Roket_Ses", {{"RoketSes", "@" + name}})})}});
}
json assets() { return {{"clips", {{"whoosh", {{"seconds", 0.5}, {"layers", json::array()}}}}}}; }

json rocketSegment() {
    json rockets = json::array();
    json settings = {{"Rampa", "@ramp"}};
    for (int i = 1; i <= 5; ++i) {
        // R1 to R5 stand 10 units apart from x = -210 to x = -250. Their ids must match the "@R1"
        // to "@R5" references handed to the detector.
        json r = rocket(std::string("R") + std::to_string(i), {-200 - i * 10, -30, 0});
        rockets.push_back(r);
        settings[std::string("R") + std::to_string(i)] = std::string("@R") + std::to_string(i);
    }
    // The mover on the ramp is loaded disabled, so the ramp stands still until an entry at the
    // detector enables it. Roket_Reset sits beside it and later undoes that.
    json ramp = object(
        "ramp", {{"id", "ramp"},
                 {"position", {-200, -35, 0}},
                 {"rotation", {0, 0, 90}},
                 {"scripts", json::array({{{"class", "Roket_Hız"}, {"enabled", false}}, script("Roket_Reset")})}});
    json detector = object("detector", {{"components", json::array({trigger()})},
                                        {"scripts", json::array({script("Roket_Dedektör", settings)})}});
    json seg = object("F1", {{"children", json::array({ramp, detector})}});
    // The rockets become siblings of ramp and detector, so moving F1 carries the whole group
    // along.
    for (auto& r : rockets) seg["children"].push_back(r);
    return seg;
}
json stranger(const std::string& tag) {
    return object("stranger", {{"tag", tag}, {"components", json::array({solid()})}});
}

class RocketTest : public GameTest {
protected:
    int activeRockets() {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += obj(std::string("R") + std::to_string(i)).activeSelf();
        return n;
    }
    bool rampMoving() {
        // Looks for the mover among the ramp's components and reports its enabled flag; a ramp
        // without one counts as not moving.
        for (auto& c : obj("ramp").components())
            if (auto* s = dynamic_cast<game::Roket_Hız*>(c.get())) return s->enabled();
        return false;
    }
};

TEST_F(RocketTest, any_entry_starts_the_ramp_but_only_the_vehicle_brings_the_rockets) {
    load(json::array({vehicle(), rocketSegment(), stranger("Rokett")}), assets());
    EXPECT_FALSE(rampMoving());
    // The stranger's entry starts the ramp but leaves all five rockets inactive, so the two
    // effects have separate conditions.
    enter(obj("detector"), obj("stranger"));
    EXPECT_TRUE(rampMoving());
    EXPECT_EQ(activeRockets(), 0);
    enter(obj("detector"), obj("tankfbx"));
    EXPECT_EQ(activeRockets(), 5);
    // A touched rocket goes; the others stay; the vehicle's next entry brings it back.
    enter(obj("R3"), obj("tankfbx"));
    EXPECT_EQ(activeRockets(), 4);
    EXPECT_FALSE(obj("R3").activeSelf());
    // A second entry while four rockets are already active restores R3 and leaves the others
    // active.
    enter(obj("detector"), obj("tankfbx"));
    EXPECT_EQ(activeRockets(), 5);
    EXPECT_TRUE(rampMoving());
}

TEST_F(RocketTest, the_mover_takes_a_fixed_step_along_its_own_axis_whatever_the_step_length) {
    auto mover = [](const std::string& name, const std::string& tag, json rot) {
        return object(name, {{"tag", tag}, {"rotation", rot}, {"scripts", json::array({script("Roket_Hız")})}});
    };
    load(json::array({mover("missile", "Rokett", {0, 180, 0}), mover("rocket", "Roket", {0, 0, 0}),
                      mover("tilted", "Roket", {0, 0, 90})}));
    // 2.5 units per step make 10 in 4 steps. The "Rokett" goes along its own +x, which the yaw of
    // 180 turns to world -x. A "Roket" goes along its own -y, which a roll of 90 turns to world
    // +x.
    frames(4);  // 4 steps
    auto near = [](Vec3 a, Vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); };
    EXPECT_TRUE(near(obj("missile").position(), Vec3(-10, 0, 0))) << formatVec3(obj("missile").position());
    EXPECT_TRUE(near(obj("rocket").position(), Vec3(0, -10, 0))) << formatVec3(obj("rocket").position());
    EXPECT_TRUE(near(obj("tilted").position(), Vec3(10, 0, 0))) << formatVec3(obj("tilted").position());
    engine.services().time.setTimeScale(2.0f);
    // Two more steps add 5 to the 10 already flown. The count of steps decides the distance, not
    // the count of frames.
    frames(1);  // 2 steps in one frame
    EXPECT_TRUE(near(obj("rocket").position(), Vec3(0, -15, 0))) << formatVec3(obj("rocket").position());
}

TEST_F(RocketTest, a_rocket_lying_more_than_300_beyond_the_vehicle_is_out_of_play) {
    // 239 - (-61) is exactly 300, which is not yet beyond the limit; 239.5 gives 300.5 and is.
    load(json::array({vehicle(), rocket("at", {239, -30, 0}), rocket("past", {239.5, -30, 0})}), assets());
    obj("at").setActive(true);
    obj("past").setActive(true);
    frames(1);
    EXPECT_TRUE(obj("at").activeSelf());
    EXPECT_FALSE(obj("past").activeSelf());
}

TEST_F(RocketTest, RESET_1_takes_every_live_rocket_out_of_play) {
    engine.services().prefs.setInt(game::keys::RESET, 1);
    // At x = -200 the rocket is nowhere near 300 beyond the vehicle, so the distance rule cannot
    // be what removes it.
    load(json::array({vehicle(), rocket("r", {-200, -30, 0})}), assets());
    obj("r").setActive(true);
    frames(1);
    EXPECT_FALSE(obj("r").activeSelf());
    engine.services().prefs.setInt(game::keys::RESET, 0);
}

TEST_F(RocketTest, the_ramp_stops_and_goes_home_once_it_lies_more_than_500_beyond_the_vehicle) {
    engine.services().prefs.setInt(game::keys::Yürü, 1);
    load(json::array({vehicle(), rocketSegment()}), assets());
    enter(obj("detector"), obj("tankfbx"));
    frames(3);
    EXPECT_NE(obj("ramp").localPosition(), Vec3(-200, -35, 0));
    engine.services().time.setTimeScale(0.0f);  // frames without steps: only the frame hook acts
    // The ramp has moved inside F1 by an amount the test does not fix, so its local x is read
    // back. F1 at 439 - local puts the ramp at world x = 439, which is -61 + 500; 440 is the first
    // value tried past the limit.
    const float local = obj("ramp").localPosition().x;
    obj("F1").setPosition(Vec3(439 - local, 0, 0));  // the ramp exactly 500 beyond the vehicle
    frames(1);
    EXPECT_EQ(logCount("Roket Reset"), 0);
    EXPECT_TRUE(rampMoving());
    obj("F1").setPosition(Vec3(440 - local, 0, 0));
    frames(1);
    // At least two lines must exist before the last two are indexed; their order is part of the
    // check.
    ASSERT_GE(logLines().size(), 2u);
    EXPECT_EQ(logLines()[logLines().size() - 2], "Roket Reset");
    EXPECT_EQ(logLines().back(), "pos reset");
    EXPECT_FALSE(rampMoving());
    // Home is a local position: F1 has been shifted, so the ramp's world position differs from the
    // one it was loaded with.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(obj("ramp").localPosition(), Vec3(-200, -35, 0), 1e-4f)));
}

TEST_F(RocketTest, the_flight_sound_plays_only_for_a_live_rocket_while_the_run_goes_on) {
    engine.services().prefs.setInt(game::keys::Yürü, 0);
    load(json::array({vehicle(), rocket("r")}), assets());
    obj("r").setActive(true);
    frames(1);
    EXPECT_FALSE(get<AudioSource>("r").isPlaying()) << "silent before the start and after a stop";
    engine.services().prefs.setInt(game::keys::Yürü, 1);
    frames(1);
    EXPECT_TRUE(get<AudioSource>("r").isPlaying());
    // 40 frames of 0.02 s make 0.8 s, longer than the clip. A play serial of at least 2 proves a
    // new start instead of one long playback.
    frames(40);  // the 0.5 s clip ended and was started again
    EXPECT_TRUE(get<AudioSource>("r").isPlaying());
    EXPECT_GE(get<AudioSource>("r").playSerial(), 2u);
}

}  // namespace
}  // namespace zy::test
