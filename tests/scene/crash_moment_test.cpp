// The crash's moment in the shipped scene: when a ram takes the last of the vehicle's health, the
// wreck's explosion goes off where the vehicle stands and shakes the camera, which flies on towards
// the wreck at the road speed: the wreck and the burst are in view, held either way, until the
// camera comes over them. The results still come 1.5 game seconds after the crash. A
// fall holds the camera, and the vehicle drops out of the view into the hole, whose dark floor
// lies over the ground; the fall's own moment is dust, a sound, a short shake and a vibration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hazards/tanks.h"
#include "game/vehicle/vehicle.h"
#include "platform/audio/audio.h"
#include "platform/engine/camera_shake.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"
#include "platform/render/scene_view.h"
#include "platform/ui/ui.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

class CrashMoment : public GameTest {
protected:
    CrashMoment() : GameTest(kScreenFrame) {}
    void SetUp() override {
        engine.loadSceneFile(kScene);
        engine.services().ui.controls().click(obj("Start"));
        frames(500);  // the start of the road is empty; the time scale is at its top by now
        ASSERT_EQ(prefInt("Yürü"), 1);
    }
    bool resultsUp() { return obj("Results").get<Canvas>()->enabled(); }
    // Where a world point lands on a w × h screen (pixels, y down), and whether it is in front.
    glm::vec2 onScreen(Vec3 p, float w, float h, bool& inFront) {
        const glm::vec4 c = viewFor(engine.scene(), w / h).viewProj * glm::vec4(p, 1.0f);
        inFront = c.w > 0.0f;
        return {(c.x / c.w * 0.5f + 0.5f) * w, (0.5f - c.y / c.w * 0.5f) * h};
    }
    bool inView(Vec3 p, float w, float h) {
        bool front = false;
        const glm::vec2 s = onScreen(p, w, h, front);
        return front && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h;
    }
    // The eight corners of the vehicle's collider in the world.
    std::vector<Vec3> vehicleCorners() {
        const SceneObject& v = obj("tankfbx");
        const BoxCollider& box = *v.get<BoxCollider>();
        std::vector<Vec3> out;
        for (int i = 0; i < 8; ++i) {
            const Vec3 half = 0.5f * box.size();
            out.push_back(v.toWorld(
                box.center() + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z)));
        }
        return out;
    }
};

TEST_F(CrashMoment, a_ram_that_ends_the_health_sets_off_the_wreck_in_view_of_the_camera_flying_on_to_it) {
    // The first enemy tank's segment laid 80 ahead of the vehicle, the vehicle in the tank's lane.
    game::Tank_Patla* tank = nullptr;
    for (SceneObject* o : engine.scene().objects())
        if ((tank = o->get<game::Tank_Patla>())) break;
    ASSERT_NE(tank, nullptr);
    SceneObject& segment = *tank->object().parent();
    segment.setActive(true);
    const float dx = tank->object().position().x - segment.position().x;
    segment.setPosition(Vec3(-61.0f - 80.0f - dx, segment.position().y, segment.position().z));
    SceneObject& vehicle = obj("tankfbx");
    vehicle.setPosition(Vec3(-61.0f, vehicle.position().y, tank->object().position().z));
    auto& drive = *vehicle.get<game::SürüsYap>();
    for (int f = 0; f < 300 && drive.Can > 0; ++f) frames(1);
    ASSERT_EQ(drive.Can, 0) << "the ram did not end the health";
    frames(1);  // the frame the crash is seen: the explosion goes off

    SceneObject& camera = obj("Camera");
    const CameraShake& shake = *camera.get<CameraShake>();
    const ParticleSystem& burst = *obj("Kaza Patlaması").get<ParticleSystem>();
    const unsigned plays = burst.playCount();
    EXPECT_GT(plays, 0u) << "the explosion went off";
    EXPECT_LT(distance(burst.origin(), vehicle.position()), 10.0f) << "the explosion goes off at the wreck";

    const double crashTime = engine.services().time.time();
    // From the crash on, as long as the wreck and its burst are in view (held either way), the
    // camera shakes; it flies on in -x all the time, towards the wreck and over it.
    int inSight = 0, shaken = 0, framesToResults = 0;
    bool seen = true;
    float lastX = camera.position().x - shake.offset().x;
    while (!resultsUp() && framesToResults < 600) {
        const float x = camera.position().x - shake.offset().x;
        if (framesToResults > 0) {
            EXPECT_LT(x, lastX) << "frame " << framesToResults << ": the camera flies on";
        }
        lastX = x;
        for (auto [w, h] : {std::pair{1280.0f, 720.0f}, {390.0f, 844.0f}}) {
            for (const Vec3& p : vehicleCorners()) seen = seen && inView(p, w, h);
            seen = seen && inView(burst.origin(), w, h);
        }
        if (seen) {
            ++inSight;
            if (length(shake.offset()) > 0.01f) ++shaken;
        }
        frames(1);
        ++framesToResults;
    }
    ASSERT_TRUE(resultsUp());
    EXPECT_NEAR(engine.services().time.time() - crashTime, game::SürüsYap::kStopDelay, 0.05)
        << "the results keep their timing";
    EXPECT_GE(inSight, 8) << "the wreck and its burst stay in view for a moment";
    EXPECT_GE(shaken, inSight - 1) << "the explosion shakes the camera through the moment";
    EXPECT_EQ(burst.playCount(), plays) << "one explosion a crash";
    EXPECT_EQ(obj("Düşüş Tozu").get<ParticleSystem>()->playCount(), 0u) << "a crash is no fall";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CrashMoment, a_fall_holds_the_camera_and_the_vehicle_drops_out_of_the_view) {
    SceneObject& camera = obj("Camera");
    SceneObject& vehicle = obj("tankfbx");
    // The road gone under the vehicle: it sinks below the fall height.
    vehicle.setPosition(Vec3(-61.0f, -43.0f, vehicle.position().z));
    frames(1);
    const Vec3 held = camera.position(), offset0 = camera.get<CameraShake>()->offset();
    bool gone = false;
    while (!resultsUp()) {
        frames(1);
        EXPECT_TRUE(near3(camera.position() - camera.get<CameraShake>()->offset(), held - offset0, 1e-3f))
            << "the camera holds after a fall";
        bool any = false;
        for (const Vec3& p : vehicleCorners()) any = any || inView(p, 1280.0f, 720.0f);
        gone = gone || !any;
    }
    EXPECT_TRUE(gone) << "the vehicle drops out of the view before the results";
    // Where the road gives way the hole shows: every pit's floor lies over the ground (which runs
    // on under the road, and would hide anything deeper) and under the road's top.
    const float ground = obj("Arazi").position().y, roadTop = -39.71f;
    int pits = 0;
    for (SceneObject* o : engine.scene().objects())
        if (o->name() == "Çukur") {
            ++pits;
            EXPECT_GT(o->position().y, ground) << o->parent()->name();
            EXPECT_LT(o->position().y, roadTop - 1.0f) << o->parent()->name();
        }
    EXPECT_GT(pits, 0);
    EXPECT_GT(vehicle.get<game::SürüsYap>()->Can, 0);
    EXPECT_EQ(obj("Kaza Patlaması").get<ParticleSystem>()->playCount(), 0u) << "a fall is no crash";
}

// A fall has a moment of its own within the camera's rule (it holds): where the vehicle went down
// dust bursts with a sound, the camera shakes a little, and the device vibrates as for a crash;
// once for the fall, and never for a crash.
TEST_F(CrashMoment, a_fall_sets_off_dust_a_sound_a_short_shake_and_a_vibration_where_the_vehicle_went_down) {
    SceneObject& camera = obj("Camera");
    const CameraShake& shake = *camera.get<CameraShake>();
    SceneObject& vehicle = obj("tankfbx");
    SceneObject& dust = obj("Düşüş Tozu");
    // Undriven, the vehicle rides on until the road gives way under it.
    int vibrations = engine.services().device.vibrationsAsked();
    for (int f = 0; f < 1500 && vehicle.position().y >= game::SürüsYap::kFallY; ++f) {
        vibrations = engine.services().device.vibrationsAsked();
        frames(1);
    }
    ASSERT_LT(vehicle.position().y, game::SürüsYap::kFallY) << "no fall";
    const Vec3 wentDown = vehicle.position();
    EXPECT_EQ(engine.services().device.vibrationsAsked(), vibrations + 1) << "the fall vibrates";
    const unsigned bursts = dust.get<ParticleSystem>()->playCount();
    EXPECT_GT(bursts, 0u) << "dust bursts";
    EXPECT_LT(distance(dust.get<ParticleSystem>()->origin(), wentDown), 5.0f) << "where the vehicle went down";
    EXPECT_TRUE(dust.get<AudioSource>()->isPlaying()) << "with a sound";
    int shaken = 0, frame = 0;
    for (; !resultsUp() && frame < 600; ++frame) {
        shaken += length(shake.offset()) > 0.01f;
        frames(1);
    }
    EXPECT_GE(shaken, 10) << "the camera shakes";
    EXPECT_LE(shaken, frame / 2) << "a short shake";
    EXPECT_EQ(engine.services().device.vibrationsAsked(), vibrations + 1) << "once";
    EXPECT_EQ(dust.get<ParticleSystem>()->playCount(), bursts) << "once";
}

}  // namespace
}  // namespace zy::test
