// The engine's service components: advertisements, the object pool, the camera-shake receiver.
#include <gtest/gtest.h>

#include "platform/services/ads.h"
#include "platform/services/camera_shake.h"
#include "platform/services/object_pool.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

TEST(AdService, becomes_ready_a_set_real_time_after_initialise_and_again_after_a_show) {
    AdService ads(AdService::Settings{2.0f, 3.0f});
    EXPECT_FALSE(ads.isReady("video"));
    ads.initialise("1234567", false);
    const float dt = 1.0f / 32.0f;  // exact in binary, so the counts below are exact
    for (int i = 0; i < 63; ++i) ads.advance(dt);
    EXPECT_FALSE(ads.isReady("video"));
    ads.advance(dt);
    EXPECT_TRUE(ads.isReady("video"));
    ads.show();
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ads.isReady("video"));
    ads.initialise("1234567", false);  // a reloaded scene initialises again: nothing changes
    for (int i = 0; i < 96; ++i) ads.advance(dt);
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(ads.isReady("video"));
    for (int i = 0; i < 64; ++i) ads.advance(dt);
    EXPECT_TRUE(ads.isReady("video"));
    ads.forceReady(false);
    EXPECT_FALSE(ads.isReady("video"));
}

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
    shake.addStress(0.6f);
    EXPECT_FLOAT_EQ(shake.trauma(), 1.0f);
    e.setTimeScale(0.0f);
    e.frame(0.1f);
    EXPECT_FLOAT_EQ(shake.trauma(), 1.0f);  // holds still while game time does
    e.setTimeScale(1.0f);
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
    cam.setLocalPosition(Vec3(50.0f, p.y, p.z));  // a follow camera moves x only
    for (int i = 0; i < 60; ++i) e.frame(0.02f);
    EXPECT_NEAR(cam.localPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(cam.localPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(cam.localPosition().z, 0.0f, 1e-3f);
}

TEST(ObjectPool, hands_out_free_copies_then_grows_only_when_allowed) {
    for (bool grow : {false, true}) {
        Engine e(testRegistry(), quietDesc());
        json tmpl = {{"name", "piece"}, {"id", "t"}};
        json holder = {{"name", "templates"}, {"active", false}, {"children", json::array({tmpl})}};
        json pool = {
            {"name", "pool"},
            {"components", json::array({{{"type", "ObjectPool"}, {"prefab", "@t"}, {"size", 2}, {"grow", grow}}})}};
        e.loadSceneJson({{"objects", json::array({holder, pool})}}, "pool.json");
        ObjectPool& p = *e.scene().find("pool")->get<ObjectPool>();
        SceneObject* a = p.take(Vec3(0, -18.6f, -15.306f), eulerToQuat(Vec3(-90, 0, 90)));
        SceneObject* b = p.take(Vec3(-70, -18.6f, -15.306f), identityQuat());
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_TRUE(a->activeInHierarchy());
        EXPECT_NEAR(b->position().x, -70.0f, 1e-4f);
        SceneObject* c = p.take(Vec3(-140, 0, 0), identityQuat());
        EXPECT_EQ(c != nullptr, grow);
        a->setActive(false);
        EXPECT_EQ(p.take(Vec3(1, 1, 1), identityQuat()), a);  // a freed member is taken again
    }
}

}  // namespace
}  // namespace zy::test
