// The follow camera: 60 behind the vehicle while it lives and rides; flying on once health is gone.
#include "game/camera/follow_camera.h"

#include <gtest/gtest.h>

#include "game/vehicle/vehicle.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Loads a small scene of a tank, a camera that follows it and a mover, then places the tank or
// changes its health, steps a frame and reads positions. Health above 0 selects following; at 0 or
// below the camera moves by scaled time instead. The tank's own script is disabled, so its
// position and health stay as a test sets them.
class CameraTest : public GameTest {
protected:
    CameraTest() : GameTest(kScreenFrame) {}
    void SetUp() override {
        json tank = object("tankfbx", {{"id", "tank"}, {"position", {-61, -39.71, 10}}});
        tank["scripts"] = {{{"class", "SürüsYap"}, {"enabled", false}}};  // only its health is read here
        load({tank,
              withScript(object("Camera", {{"position", {40, -11.5, -14.5}}, {"rotation", {14, -90, 0}}}),
                         "Kamera_Sürüş", {{"Tank", "@tank"}}),
              withScript(object("Mover", {{"position", {0, 2, 3}}}), "Kamera_Hız")});
        // Set after the load, since the camera would otherwise start from whatever health the
        // disabled script holds.
        get<game::SürüsYap>("tankfbx").Can = 2000;
    }
    game::SürüsYap& car() { return get<game::SürüsYap>("tankfbx"); }
};

// Following touches x alone: -61 + 60 = -1, and moving the tank from z 10 to -50 changes nothing.
TEST_F(CameraTest, the_camera_keeps_60_behind_the_vehicle_and_its_own_height_side_and_turn) {
    const Quat rot = obj("Camera").rotation();
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position(), Vec3(-1, -11.5f, -14.5f));
    obj("tankfbx").setPosition(Vec3(-61, -39.71f, -50));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position(), Vec3(-1, -11.5f, -14.5f));
    EXPECT_TRUE(sameRotation(obj("Camera").rotation(), rot));
}

// The limit itself counts as fallen: at -42 x stays 40, at -41.99 it becomes -100 + 60 = -40.
TEST_F(CameraTest, the_camera_holds_while_the_vehicle_is_at_or_below_minus_42) {
    obj("tankfbx").setPosition(Vec3(-100, -42, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position().x, 40.0f);
    obj("tankfbx").setPosition(Vec3(-100, -41.99f, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position().x, -40.0f);
}

// The speed is 75 a second: 0.016 * 1.25 = 0.02 s moves x by 1.5. The last step shows that lost
// health is decided before the height limit.
TEST_F(CameraTest, without_health_the_camera_flies_on_at_the_road_speed_while_scaled_time_runs) {
    car().Can = 0;
    engine.services().time.setTimeScale(1.25f);
    engine.frame(0.016f);  // 0.02 s of scaled time
    EXPECT_NEAR(obj("Camera").position().x, 40.0f - 1.5f, 1e-4f);
    engine.services().time.setTimeScale(0.0f);
    engine.frame(0.016f);
    EXPECT_NEAR(obj("Camera").position().x, 38.5f, 1e-4f);
    car().Can = -10;
    obj("tankfbx").setPosition(Vec3(-61, -60, 0));  // fallen too: still flies on
    engine.services().time.setTimeScale(1.0f);
    engine.frame(0.02f);
    EXPECT_NEAR(obj("Camera").position().x, 37.0f, 1e-4f);
}

// Running time is not enough; with Yürü at 1 the mover goes 75 * 0.02 = 1.5 towards +x.
TEST_F(CameraTest, the_road_speed_mover_moves_only_during_a_run) {
    engine.services().time.setTimeScale(1.0f);
    engine.frame(0.02f);
    EXPECT_EQ(obj("Mover").position(), Vec3(0, 2, 3));
    setPref("Yürü", 1);
    engine.frame(0.02f);
    EXPECT_NEAR(obj("Mover").position().x, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace zy::test
