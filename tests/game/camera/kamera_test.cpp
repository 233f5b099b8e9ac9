// The follow camera: 60 behind the vehicle while it lives and rides; holding and shaking once
// health is gone.
#include "game/camera/kamera.h"

#include <gtest/gtest.h>

#include "game/vehicle/surus_yap.h"
#include "platform/engine/camera_shake.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

class CameraTest : public GameTest {
protected:
    CameraTest() : GameTest(kScreenFrame) {}
    void SetUp() override {
        json tank = object("tankfbx", {{"id", "tank"}, {"position", {-61, -39.71, 10}}});
        tank["scripts"] = {{{"class", "SürüsYap"}, {"enabled", false}}};  // only its health is read here
        load({tank,
              withScript(withScript(object("Camera", {{"position", {40, -11.5, -14.5}}, {"rotation", {14, -90, 0}}}),
                                    "Kamera_Sürüş", {{"Tank", "@tank"}}),
                         "CameraShake"),
              withScript(object("Mover", {{"position", {0, 2, 3}}}), "Kamera_Hız")});
        get<game::SürüsYap>("tankfbx").Can = 2000;
    }
    game::SürüsYap& car() { return get<game::SürüsYap>("tankfbx"); }
};

// The vehicle is at x = -61, so the camera goes to -61 + 60 = -1 in one frame, without easing. The
// second frame moves the vehicle sideways to z = -50, and the camera must not go along.
TEST_F(CameraTest, the_camera_keeps_60_behind_the_vehicle_and_its_own_height_side_and_turn) {
    const Quat rot = obj("Camera").rotation();
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position(), Vec3(-1, -11.5f, -14.5f));
    obj("tankfbx").setPosition(Vec3(-61, -39.71f, -50));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position(), Vec3(-1, -11.5f, -14.5f));
    EXPECT_TRUE(sameRotation(obj("Camera").rotation(), rot));
}

// The limit is on the vehicle's height and is strict. At y = -42 the camera stays at x = 40; at
// -41.99 it follows again, to -100 + 60 = -40.
TEST_F(CameraTest, the_camera_holds_while_the_vehicle_is_at_or_below_minus_42) {
    obj("tankfbx").setPosition(Vec3(-100, -42, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position().x, 40.0f);
    obj("tankfbx").setPosition(Vec3(-100, -41.99f, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(obj("Camera").position().x, -40.0f);
}

// The crash's shake: trauma kept at least 0.7 at the crash, falling in a line to 0 by 0.9 of the
// 1.5 game seconds to the results; the camera itself holds where it is.
TEST_F(CameraTest, without_health_the_camera_holds_and_shakes_fading_out_before_the_results) {
    const CameraShake& shake = *obj("Camera").get<CameraShake>();
    car().Can = 0;
    engine.setTimeScale(1.25f);
    const float fade = game::SürüsYap::kStopDelay * game::Kamera_Sürüş::kCrashShakeShare;
    struct Step {
        float gameTime;  // since the crash, after the frame
        float atLeast;   // trauma after the receiver's own fall of this frame
    };
    float t = -0.02f;  // the first frame the crash is seen counts from 0
    for (const Step& s : {Step{0.0f, 0.68f}, Step{0.5f, 0.7f * (1 - 0.5f / fade) - 0.021f},
                          Step{1.0f, 0.7f * (1 - 1.0f / fade) - 0.021f}}) {
        while (t < s.gameTime - 1e-4f) {
            engine.frame(0.016f);  // 0.02 s of scaled time
            t += 0.02f;
        }
        EXPECT_GE(shake.trauma(), s.atLeast) << s.gameTime;
        EXPECT_LE(shake.trauma(), 0.7f) << s.gameTime;
        EXPECT_NEAR(obj("Camera").position().x - shake.offset().x, 40.0f, 1e-4f) << "held";
    }
    while (t < fade + 0.05f) {
        engine.frame(0.016f);
        t += 0.02f;
    }
    EXPECT_EQ(shake.trauma(), 0.0f);
    engine.frame(0.016f);
    EXPECT_EQ(obj("Camera").position(), Vec3(40, -11.5f, -14.5f)) << "no offset left";
    car().Can = -10;
    obj("tankfbx").setPosition(Vec3(-61, -60, 0));  // fallen too: still held
    engine.frame(0.016f);
    EXPECT_EQ(obj("Camera").position(), Vec3(40, -11.5f, -14.5f));
}

// The first frame has time running but no run flag, so nothing moves. With the flag set, 0.02 s
// gives 1.5, the same 75 units a second as the camera but towards positive x; height and side are
// those of the scene.
TEST_F(CameraTest, the_road_speed_mover_moves_only_during_a_run) {
    engine.setTimeScale(1.0f);
    engine.frame(0.02f);
    EXPECT_EQ(obj("Mover").position(), Vec3(0, 2, 3));
    setPref("Yürü", 1);
    engine.frame(0.02f);
    EXPECT_NEAR(obj("Mover").position().x, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace zy::test
