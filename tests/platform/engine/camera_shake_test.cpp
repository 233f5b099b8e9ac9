// The camera-shake receiver: a script that moves its object by a decaying, noisy offset.
#include "platform/engine/camera_shake.h"

#include <gtest/gtest.h>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Moves its object by `step` in x every frame from where it stands, as the camera flying on
// over a wreck does; or, with `absolute`, writes x = step every frame, as the follow camera does.
struct Drifter : Script {
    float step = 0.0f;
    bool absolute = false;
    static void describe(ClassBuilder<Drifter>& c) {
        c.setting("step", &Drifter::step).setting("absolute", &Drifter::absolute);
    }
    void onFrame() override {
        const Vec3 p = object().localPosition();
        object().setLocalPosition(Vec3(absolute ? step : p.x + step, p.y, p.z));
    }
};

Registry& shakeRegistry() {
    static Registry r = [] {
        Registry reg;
        reg.add<CameraShake>("CameraShake");
        reg.add<Drifter>("Drifter");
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
    shake.addStress(0.6f);
    EXPECT_FLOAT_EQ(shake.trauma(), 1.0f);
    e.services().time.setTimeScale(0.0f);
    e.frame(0.1f);
    EXPECT_FLOAT_EQ(shake.trauma(), 1.0f);  // holds still while game time does
    e.services().time.setTimeScale(1.0f);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        e.frame(0.05f);
        moved = moved || glm::length(cam.localPosition() - Vec3(1, 2, 3)) > 1e-3f;
        const Vec3 off = cam.localPosition() - Vec3(1, 2, 3);
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(off[a]), 0.75f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(shake.trauma(), 0.5f, 1e-4f);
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

// Whoever writes the object in a frame, before or after the receiver in script order, and whether
// from where it stands or to a place of its own: once the shake is over the object is exactly
// where those writes alone put it.
TEST(CameraShake, the_shake_leaves_no_offset_behind_whoever_moves_the_object_and_however) {
    struct Case {
        const char* name;
        bool drifterFirst, absolute;
        float step;
    };
    for (const Case c : {Case{"relative, written before the receiver", true, false, -1.5f},
                         Case{"relative, written after the receiver", false, false, -1.5f},
                         Case{"absolute, written before the receiver", true, true, 7.0f},
                         Case{"absolute, written after the receiver", false, true, 7.0f}}) {
        const json drifter = {{"class", "Drifter"}, {"settings", {{"step", c.step}, {"absolute", c.absolute}}}};
        const json shake = {{"class", "CameraShake"}};
        Engine e(shakeRegistry(), quietDesc());
        e.loadSceneJson({{"objects", json::array({{{"name", "cam"},
                                                   {"position", {1, 2, 3}},
                                                   {"scripts", c.drifterFirst ? json::array({drifter, shake})
                                                                              : json::array({shake, drifter})}}})}},
                        "shake.json");
        SceneObject& cam = *e.scene().find("cam");
        cam.get<CameraShake>()->addStress(1.0f);
        const int frames = 90;  // 1.8 s: the trauma is gone after 1
        bool shaken = false;
        for (int i = 0; i < frames; ++i) {
            e.frame(0.02f);
            const float x = c.absolute ? c.step : 1.0f + c.step * static_cast<float>(i + 1);
            shaken = shaken || std::fabs(cam.localPosition().y - 2.0f) > 1e-3f;
            if (i == frames - 1) {
                EXPECT_NEAR(cam.localPosition().x, x, 1e-3f) << c.name;
            }
        }
        EXPECT_TRUE(shaken) << c.name;
        EXPECT_EQ(cam.get<CameraShake>()->trauma(), 0.0f) << c.name;
        EXPECT_NEAR(cam.localPosition().y, 2.0f, 1e-4f) << c.name;
        EXPECT_NEAR(cam.localPosition().z, 3.0f, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace zy::test
