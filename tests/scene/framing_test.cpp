// How the shipped camera frames a run, by projecting what matters: held upright (390 × 844) the
// horizon stays in the top fifth, the road shows from under a quarter of the height down, and the
// vehicle is wholly in view and clear of the controls at both ends of its steering range; on a
// screen 16:9 and wider the picture is the camera's own.
#include <gtest/gtest.h>

#include "game/register_scripts.h"
#include "game/vehicle/vehicle.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/scene_view.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";
constexpr float kRoadTop = -39.71f;

struct Framing : ::testing::Test {
    void SetUp() override {
        EngineDesc d;
        d.buildScenes = {kScene};
        d.keepLog = true;
        engine = std::make_unique<Engine>(game::scriptRegistry(), d);
        engine->loadBuildScene(0);
        engine->frame(1.0f / 60.0f);
    }
    std::unique_ptr<Engine> engine;
    // Screen position (pixels, y down) of a world point on a w × h screen.
    glm::vec2 screen(Vec3 p, float w, float h) const {
        const glm::vec4 c = viewFor(engine->scene(), w / h).viewProj * glm::vec4(p, 1.0f);
        return {(c.x / c.w * 0.5f + 0.5f) * w, (0.5f - c.y / c.w * 0.5f) * h};
    }
};

TEST_F(Framing, upright_the_road_fills_the_screen_and_the_vehicle_stays_in_view_clear_of_the_controls) {
    const float w = 390, h = 844;
    const SceneObject& cam = *engine->scene().find("Camera");
    // The horizon: far ahead at the camera's height; the ground reaches it, so above it is sky.
    const Vec3 ahead = cam.position() + Vec3(-100000.0f, 0.0f, 0.0f);
    EXPECT_LE(screen(ahead, w, h).y, 0.2f * h) << "the sky takes at most the top fifth";
    // The road's far end: seven segments of 70 ahead of the vehicle's.
    const Vec3 farEnd(-61.0f - 35.0f - 6 * 70.0f, kRoadTop, -15.3f);
    EXPECT_LE(screen(farEnd, w, h).y, 0.25f * h);
    EXPECT_GT(screen(farEnd, w, h).y, 0.0f);

    // The controls' top edge at this size: the highest of the fire and steering controls.
    engine->services().ui.setScreen(UiScreen{w, h, {}});
    float controlsTop = h;
    for (const char* name : {"Ateş", "Sol", "Sag"})
        controlsTop = std::min(controlsTop, engine->scene().find(name)->get<Button>()->screenRect(w, h).y);
    const BoxCollider& body = *engine->scene().find("tankfbx")->get<BoxCollider>();
    for (float z : {game::SürüsYap::kMinZ, game::SürüsYap::kMaxZ}) {
        for (int i = 0; i < 8; ++i) {
            const Vec3 half = 0.5f * body.size();
            const Vec3 corner = Vec3(-61.0f, kRoadTop, z) + body.center() +
                                Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            const glm::vec2 s = screen(corner, w, h);
            EXPECT_TRUE(s.x >= 0 && s.x <= w && s.y >= 0) << "z " << z << " corner " << i << " at " << s.x;
            EXPECT_LT(s.y, controlsTop - 16) << "z " << z << " corner " << i << ": clear of the controls";
        }
    }
}

TEST_F(Framing, a_screen_square_or_wider_keeps_the_cameras_own_view) {
    const SceneObject& cam = *engine->scene().find("Camera");
    for (float aspect : {1.0f, 16.0f / 9.0f, 844.0f / 390.0f}) {
        const ViewSetup v = viewFor(engine->scene(), aspect);
        EXPECT_EQ(v.eye, cam.position()) << aspect;
        EXPECT_NEAR(glm::dot(v.forward, glm::normalize(cam.rotation() * Vec3(0, 0, 1))), 1.0f, 1e-6f) << aspect;
    }
}

}  // namespace
}  // namespace zy::test
