// Ramming an enemy tank of the shipped scene ends the run as a crash, never as a fall: every tank
// of every tank layout keeps all its solid pieces inside its trigger with a physics step's travel
// to spare along the road, and a head-on ram of each breaks the tank, scores it, clears the run flag and crashes
// the vehicle in that order, with the vehicle left upright at its ride height; a pass beside a
// tank, clear of it, is no ram.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/hazards/tanks.h"
#include "game/hud/gauges.h"
#include "game/vehicle/vehicle.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

struct Box {
    Vec3 lo, hi;
};

// A collider's box in the world (the tanks stand world-aligned; turned boxes get their hull).
Box worldBox(const SceneObject& o, const BoxCollider& c) {
    const Vec3 half = glm::abs(c.size() * o.lossyScale()) * 0.5f;
    const glm::mat3 r = glm::mat3_cast(o.rotation());
    Vec3 ext(0.0f);
    for (int axis = 0; axis < 3; ++axis) ext += glm::abs(r[axis]) * half[axis];
    const Vec3 centre = o.toWorld(c.center());
    return {centre - ext, centre + ext};
}

std::vector<game::Tank_Patla*> tanksOf(Engine& engine) {
    std::vector<game::Tank_Patla*> out;
    for (SceneObject* o : engine.scene().objects())
        if (auto* t = o->get<game::Tank_Patla>()) out.push_back(t);
    return out;
}

std::string nameOf(const game::Tank_Patla& t) {
    const SceneObject& tank = t.object();
    return tank.parent()->name() +
           num(": the tank at dx ", std::lround(tank.position().x - tank.parent()->position().x));
}

class TankRamTest : public GameTest {
protected:
    TankRamTest() : GameTest(kScreenFrame) {}
    void SetUp() override { engine.loadSceneFile(kScene); }
};

// What closes in on a tank within one physics step of 0.02 s along the road: the road brings it
// 75 × 0.02. Across the road the trigger holds the pieces with little to spare: a vehicle passing
// beside a tank does not touch it and must not crash (see the pass below).
TEST_F(TankRamTest, every_tank_holds_its_solid_pieces_inside_its_trigger_with_a_steps_travel_to_spare_along_the_road) {
    const float alongRoad = 75.0f * 0.02f;
    const std::vector<game::Tank_Patla*> tanks = tanksOf(engine);
    ASSERT_EQ(tanks.size(), 10u) << "the five tank layouts hold 10 tanks";
    for (game::Tank_Patla* t : tanks) {
        const Box trigger = worldBox(t->object(), *t->object().get<BoxCollider>());
        SceneObject& model = *t->Tank;
        for (size_t i = 0; i < model.childCount(); ++i) {
            const SceneObject& piece = model.child(i);
            const BoxCollider* c = piece.get<BoxCollider>();
            if (!c || c->isTrigger()) continue;
            const Box b = worldBox(piece, *c);
            const std::string what = nameOf(*t) + ", piece " + piece.name();
            EXPECT_GT(trigger.hi.x - b.hi.x, alongRoad) << what << " (ahead)";
            EXPECT_GT(b.lo.x - trigger.lo.x, alongRoad) << what << " (behind)";
            EXPECT_GE(trigger.hi.z - b.hi.z, 0.0f) << what << " (one side)";
            EXPECT_GE(b.lo.z - trigger.lo.z, 0.0f) << what << " (the other side)";
            EXPECT_LE(trigger.lo.y, b.lo.y) << what << " (below)";
            EXPECT_GE(trigger.hi.y, b.hi.y) << what << " (above)";
        }
    }
}

// Each tank in turn is laid ahead of the vehicle, which stands in its lane, at full speed.
TEST_F(TankRamTest, a_head_on_ram_of_every_tank_is_a_crash_in_order_and_never_a_fall) {
    const size_t count = tanksOf(engine).size();
    ASSERT_EQ(count, 10u);
    std::function<void()> atCrash;  // this ram's checks, when the vehicle's crash line is written
    engine.services().log.addSink([&](const std::string& line) {
        if (line.rfind("Tanka Çarptı", 0) == 0 && atCrash) atCrash();
    });
    for (size_t n = 0; n < count; ++n) {
        if (n > 0) engine.loadSceneFile(kScene);
        game::Tank_Patla& t = *tanksOf(engine)[n];
        const std::string what = nameOf(t);
        SceneObject& vehicle = obj("tankfbx");
        auto& drive = *vehicle.get<game::SürüsYap>();
        auto& hud = *obj("HUD").get<game::Göstergeler>();
        RigidBody& body = *vehicle.get<RigidBody>();
        engine.services().ui.controls().click(obj("Start"));
        frames(500);  // the start of the road is empty; the time scale is at its top by now
        ASSERT_EQ(prefInt("Yürü"), 1) << what;
        const Quat upright = vehicle.rotation();
        const float tanksBefore = hud.tanks;

        // The tank's segment laid 80 ahead of the vehicle, the vehicle in the tank's lane.
        SceneObject& segment = *t.object().parent();
        SceneObject& tank = t.object();
        segment.setActive(true);
        const float dx = tank.position().x - segment.position().x;
        segment.setPosition(Vec3(-61.0f - 80.0f - dx, segment.position().y, segment.position().z));
        vehicle.setPosition(Vec3(-61.0f, vehicle.position().y, tank.position().z));

        // When the crash comes, everything before it in the order has happened and the fall rule has not.
        int crashes = 0;
        atCrash = [&] {
            ++crashes;
            for (const auto& p : t.parcalar) EXPECT_FALSE(p->isKinematic()) << what << ": a piece is still in place";
            EXPECT_FLOAT_EQ(hud.tanks, tanksBefore + 25.0f) << what;
            EXPECT_EQ(prefInt("Yürü"), 0) << what;
            EXPECT_GE(vehicle.position().y, -41.0f) << what << ": the vehicle fell first";
            EXPECT_TRUE(body.constraints().freezeRotation[2]) << what << ": the fall rule freed the vehicle first";
        };
        float lowest = vehicle.position().y;
        for (int f = 0; f < 600 && !obj("Results").get<Canvas>()->enabled(); ++f) {
            frames(1);
            lowest = std::min(lowest, vehicle.position().y);
        }
        EXPECT_EQ(crashes, 1) << what;
        EXPECT_TRUE(obj("Results").get<Canvas>()->enabled()) << what << ": the run did not stop";
        EXPECT_GE(lowest, -41.0f) << what << ": the vehicle went below its fall height";
        EXPECT_TRUE(sameRotation(vehicle.rotation(), upright)) << what << ": the vehicle tumbled";
        EXPECT_EQ(drive.Can, 0) << what;
        EXPECT_TRUE(errors().empty()) << what << ": " << errors().front();
        atCrash = nullptr;
    }
}

// A tank harms the vehicle only by contact: driving past one at full speed a little clear of its
// tracks, on either side, neither crashes nor breaks it, and the vehicle keeps its lane.
TEST_F(TankRamTest, passing_beside_a_tank_clear_of_its_tracks_on_either_side_is_no_ram) {
    struct Case {
        float side, gap;  // which side of the tank (-1: towards -z), units between the tracks
    };
    const float width = obj("tankfbx").get<BoxCollider>()->size().z;  // the vehicle's, and the tank's tracks' span
    bool crashed = false;
    engine.services().log.addSink(
        [&](const std::string& line) { crashed = crashed || line.rfind("Tanka Çarptı", 0) == 0; });
    for (const Case c : {Case{-1, 1.1f}, Case{1, 1.1f}, Case{-1, 1.9f}, Case{1, 1.9f}}) {
        engine.loadSceneFile(kScene);
        game::Tank_Patla* lone = nullptr;  // a tank alone in its segment
        for (game::Tank_Patla* t : tanksOf(engine)) {
            int inSegment = 0;
            for (const SceneObject* ch : t->object().parent()->children())
                inSegment += ch->get<game::Tank_Patla>() != nullptr;
            if (inSegment == 1) lone = t;
        }
        ASSERT_NE(lone, nullptr);
        const std::string what = nameOf(*lone) + (c.side < 0 ? ", on its -z side " : ", on its +z side ") +
                                 std::to_string(c.gap).substr(0, 3) + " clear of its tracks";
        SceneObject& vehicle = obj("tankfbx");
        auto& hud = *obj("HUD").get<game::Göstergeler>();
        engine.services().ui.controls().click(obj("Start"));
        frames(500);
        ASSERT_EQ(prefInt("Yürü"), 1) << what;
        SceneObject& segment = *lone->object().parent();
        segment.setActive(true);
        const float dx = lone->object().position().x - segment.position().x;
        segment.setPosition(Vec3(-61.0f - 80.0f - dx, segment.position().y, segment.position().z));
        const float z = lone->object().position().z + c.side * (width + c.gap);
        vehicle.setPosition(Vec3(-61.0f, vehicle.position().y, z));
        crashed = false;
        for (int f = 0; f < 120; ++f) frames(1);
        EXPECT_FALSE(crashed) << what;
        EXPECT_EQ(prefInt("Yürü"), 1) << what;
        EXPECT_GT(lone->object().position().x, -61.0f + 30.0f) << what << ": the tank has gone by";
        EXPECT_EQ(hud.tanks, 0.0f) << what << ": the tank was broken";
        for (const auto& p : lone->parcalar) EXPECT_TRUE(p->isKinematic()) << what;
        EXPECT_NEAR(vehicle.position().z, z, 0.01f) << what << ": something touched the vehicle";
    }
}

}  // namespace
}  // namespace zy::test
