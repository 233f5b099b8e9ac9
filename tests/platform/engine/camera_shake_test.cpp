// The camera-shake receiver: a script that moves its object by a decaying, noisy offset.
#include "platform/engine/camera_shake.h"

#include <gtest/gtest.h>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Runs CameraShake in an engine whose registry knows that one script, and reads the object's local
// position after each frame. Stress added by a test becomes trauma, which game time wears down
// while the object is displaced. The tests check the limits of that displacement and that the
// position underneath comes back, also when something else has written to it meanwhile.
Registry& shakeRegistry() {
    static Registry r = [] {
        Registry reg;
        reg.add<CameraShake>("CameraShake");
        return reg;
    }();
    return r;
}

TEST(CameraShake, trauma_is_clamped_decays_one_per_game_second_and_leaves_no_offset) {
    Engine e(shakeRegistry(), quietDesc());
    e.loadSceneJson(
        {{"objects",
          json::array(
              {{{"name", "cam"}, {"position", {1, 2, 3}}, {"scripts", json::array({{{"class", "CameraShake"}}})}}})}},
        "shake.json");
    SceneObject& cam = *e.scene().find("cam");
    CameraShake& shake = *cam.get<CameraShake>();
    shake.addStress(0.6f);
    // Two calls add up to 1.2, which is held at 1.
    shake.addStress(0.6f);
    EXPECT_FLOAT_EQ(shake.trauma(), 1.0f);
    e.setTimeScale(0.0f);
    e.frame(0.1f);
    EXPECT_FLOAT_EQ(shake.trauma(), 1.0f);  // holds still while game time does
    e.setTimeScale(1.0f);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        e.frame(0.05f);
        // Gathered over all ten frames, because the noise may pass close to zero in a single one.
        moved = moved || glm::length(cam.localPosition() - Vec3(1, 2, 3)) > 1e-3f;
        const Vec3 off = cam.localPosition() - Vec3(1, 2, 3);
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(off[a]), 0.75f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(shake.trauma(), 0.5f, 1e-4f);
    // Ten frames of 0.05 s left 0.5 of trauma; these 0.6 s go past the rest, so it must stop at
    // exactly zero and not below.
    for (int i = 0; i < 12; ++i) e.frame(0.05f);
    EXPECT_EQ(shake.trauma(), 0.0f);
    EXPECT_NEAR(glm::length(cam.localPosition() - Vec3(1, 2, 3)), 0.0f, 1e-4f);
}

TEST(CameraShake, a_position_written_by_another_script_is_kept_under_the_shake) {
    Engine e(shakeRegistry(), quietDesc());
    e.loadSceneJson(
        {{"objects", json::array({{{"name", "cam"}, {"scripts", json::array({{{"class", "CameraShake"}}})}}})}},
        "shake.json");
    SceneObject& cam = *e.scene().find("cam");
    cam.get<CameraShake>()->addStress(1.0f);
    e.frame(0.02f);
    const Vec3 p = cam.localPosition();
    // The y and z written here still contain the shake's offset. The script must take x as a new
    // base and yet remove its own offset from the other two, or they would not return to 0.
    cam.setLocalPosition(Vec3(50.0f, p.y, p.z));  // a follow camera moves x only
    // 1.2 s in all, longer than a trauma of 1 lasts.
    for (int i = 0; i < 60; ++i) e.frame(0.02f);
    EXPECT_NEAR(cam.localPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(cam.localPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(cam.localPosition().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace zy::test
