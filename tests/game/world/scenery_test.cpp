// Scenery movers and the position-reset watchers.
#include "game/world/scenery.h"

#include <gtest/gtest.h>

#include "game/world/position_reset.h"
#include "platform/foundation/input.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Checks the scripts that move scenery once per physics step, and those that put objects back when
// the RESET preference reads 1. The terrain moves whatever the run flag says, the backdrop needs
// the flag at 1, and the characters drift when it is 0 or the L key is down. Frames of 0.02 s at
// time scale 1 give one step each, so the expected positions are whole multiples of a step. The
// reset watchers remember their pose from loading and compare nothing else: one value of one
// preference sets them off.
class SceneryTest : public GameTest {
protected:
    SceneryTest() : GameTest(kScreenFrame) {}
    void SetUp() override {
        load({withScript(object("Arazi", {{"position", {0, -42, 0}}}), "Arazi_Hız"),
              withScript(object("Dağ", {{"position", {-100, -60, -700}}}), "DagYuru"),
              withScript(object("K1", {{"rotation", {0, 30, 0}}}), "a1"),
              withScript(object("K2", {{"rotation", {0, 160, 0}}}), "a2"),
              withScript(object("K3", {{"rotation", {20, -40, 0}}}), "Karakter_Yokol")});
    }
};

TEST_F(SceneryTest, terrain_moves_whatever_the_run_flag_and_the_backdrop_only_during_a_run) {
    setPref("Yürü", 0);
    engine.frame(0.02f);  // time scale 1: one step
    // 75 units per second for one step of 0.02 s is 1.5, the same pace at which the road scrolls.
    EXPECT_FLOAT_EQ(obj("Arazi").position().x, 1.5f);
    EXPECT_FLOAT_EQ(obj("Dağ").position().x, -100.0f);
    setPref("Yürü", 1);
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(obj("Arazi").position().x, 3.0f);
    // One step adds 4 units, which is 200 per second. The first step left x at -100 because the
    // flag was 0.
    EXPECT_FLOAT_EQ(obj("Dağ").position().x, -96.0f);
    EXPECT_FLOAT_EQ(obj("Dağ").position().y, -60.0f);
    EXPECT_FLOAT_EQ(obj("Dağ").position().z, -700.0f);
}

TEST_F(SceneryTest, the_backdrop_wraps_back_5050_once_beyond_400) {
    setPref("Yürü", 1);
    obj("Dağ").setPosition(Vec3(399, -60, -700));
    engine.frame(0.02f);
    // The step moves first and then checks: 399 + 4 = 403 is beyond 400, so 5050 is taken off at
    // once and x ends at -4647.
    EXPECT_FLOAT_EQ(obj("Dağ").position().x, 403.0f - 5050.0f);
    obj("Dağ").setPosition(Vec3(396, -60, -700));
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(obj("Dağ").position().x, 400.0f);  // exactly 400 stays
}

TEST_F(SceneryTest, characters_drift_along_their_own_axes_while_no_run_goes_on_or_l_is_held) {
    // One step moves a character by 1 along each of its three local axes, so the expected offset
    // is (1, 1, 1) turned by its own rotation.
    auto drift = [this](const char* n) { return obj(n).rotation() * Vec3(1.0f); };
    const Vec3 start[] = {obj("K1").position(), obj("K2").position(), obj("K3").position()};
    const char* names[] = {"K1", "K2", "K3"};
    setPref("Yürü", 1);
    frames(3, 0.02f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(obj(names[i]).position(), start[i]) << names[i];
    // The run flag is still 1 here, so the key alone must be enough to let the characters drift.
    engine.services().input.setKey(Key::L, true);
    frames(2, 0.02f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(near3(obj(names[i]).position(), start[i] + 2.0f * drift(names[i]))) << names[i];
    engine.services().input.setKey(Key::L, false);
    // With the key up and the flag at 0 the third step adds to the two from before, hence the
    // factor of 3 from the same start.
    setPref("Yürü", 0);
    frames(1, 0.02f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(near3(obj(names[i]).position(), start[i] + 3.0f * drift(names[i]))) << names[i];
    EXPECT_EQ(get<game::a2>("K2").x, 1.0f);
    EXPECT_EQ(get<game::Karakter_Yokol>("K3").z, 1.0f);
    // Time scale 0: no physics steps, no drift.
    engine.services().time.setTimeScale(0.0f);
    const Vec3 before = obj("K1").position();
    frames(5);
    EXPECT_EQ(obj("K1").position(), before);
}

class ResetWatcherTest : public GameTest {
protected:
    ResetWatcherTest() : GameTest(kScreenFrame) {}
    void SetUp() override {
        json settings = json::object();
        json objects = json::array();
        for (int i = 0; i < 7; ++i) {
            // Segments begin 100 apart and only s2 is active, so a correct start road afterwards
            // can't be left over from the load.
            objects.push_back(
                object(num("s", i), {{"id", num("s", i)}, {"active", i == 2}, {"position", {100.0 * i, 3, 4}}}));
            // The watcher receives the segments as y0 to y6, and this order decides which one
            // lands at which place.
            settings[num("y", i)] = num("@s", i);
        }
        objects.push_back(withScript(object("Başlangıç"), "Yol_Reset_Baslangıc", settings));
        objects.push_back(
            withScript(object("İşaret", {{"position", {5, 6, 7}}, {"rotation", {0, 45, 0}}}), "Yol_Reset"));
        objects.push_back(withScript(object("Y0", {{"position", {-1, -2, -3}}, {"rotation", {0, 0, 30}}}), "Y0_Reset"));
        load(objects);
    }
};

TEST_F(ResetWatcherTest, nothing_happens_unless_reset_reads_1) {
    // Neighbours of 1 and a negative value are tried, so neither a test for non-zero nor one for
    // positive values would pass.
    for (int v : {0, 2, -1}) {
        setPref("RESET", v);
        obj("İşaret").setPosition(Vec3(50, 50, 50));
        frames(2);
        EXPECT_TRUE(obj("İşaret").activeSelf()) << v;
        EXPECT_EQ(obj("İşaret").position(), Vec3(50, 50, 50));
        EXPECT_FALSE(obj("s0").activeSelf());
    }
    EXPECT_TRUE(near3(get<game::Y0_Reset>("Y0").pos, Vec3(-1, -2, -3)));
    EXPECT_TRUE(sameRotation(get<game::Y0_Reset>("Y0").rot, eulerToQuat(Vec3(0, 0, 30))));
}

TEST_F(ResetWatcherTest, reset_1_puts_objects_back_and_lays_the_start_road_once) {
    // Moved after the load but before the first frame. The watcher must return it to (5, 6, 7), so
    // the pose has to be remembered by then.
    obj("İşaret").setPosition(Vec3(50, 50, 50));
    obj("İşaret").setRotation(identityQuat());
    setPref("RESET", 1);
    frames(1);
    // The object switches itself off once it is back, which also ends its own watching until
    // something activates it again.
    EXPECT_FALSE(obj("İşaret").activeSelf());
    EXPECT_TRUE(near3(obj("İşaret").position(), Vec3(5, 6, 7)));
    EXPECT_TRUE(sameRotation(obj("İşaret").rotation(), eulerToQuat(Vec3(0, 45, 0))));
    for (int i = 0; i < 7; ++i) {
        SceneObject& s = obj(num("s", i));
        EXPECT_TRUE(s.activeSelf()) << i;
        // The seven segments run from x 0 to x -420 at a pitch of 70, in the pose of standard road
        // segments.
        EXPECT_TRUE(near3(s.position(), Vec3(-70.0f * i, -18.6f, -15.306f))) << i;
        EXPECT_TRUE(sameRotation(s.rotation(), eulerToQuat(Vec3(-90, 0, 90)))) << i;
    }
    // RESET still reads 1 in the next two frames, so s3 would jump back to -210 if the start road
    // were laid again.
    obj("s3").setPosition(Vec3(9, 9, 9));
    frames(2);
    EXPECT_EQ(obj("s3").position(), Vec3(9, 9, 9));  // once per scene
    // Reactivated while RESET is still 1: back and inactive again on its first frame.
    obj("İşaret").setActive(true);
    // The remembered pose outlasts the first reset: the object returns to the place from loading,
    // not to the one it had when reactivated.
    obj("İşaret").setPosition(Vec3(1, 1, 1));
    frames(1);
    EXPECT_FALSE(obj("İşaret").activeSelf());
    EXPECT_TRUE(near3(obj("İşaret").position(), Vec3(5, 6, 7)));
}

}  // namespace
}  // namespace zy::test
