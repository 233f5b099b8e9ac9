// The vehicle with the real physics: it rests on the road at its ride height, steers across it
// within its bounds, and meets barrels, barriers and pickups through real overlaps.
//
// Skipped while the physics of this build resolves no contacts (the solver is being rebuilt).
#include <gtest/gtest.h>

#include "game/vehicle/vehicle.h"
#include "platform/foundation/input.h"
#include "platform/physics/body.h"
#include "tests/support/vehicle_fixture.h"

namespace zy::test {
namespace {

// A box dropped onto a static box stays on it.
bool physicsResolvesContacts() {
    // The probe runs once per process: the first call builds its engine and later calls return the
    // stored answer.
    static const bool yes = [] {
        Engine e(game::scriptRegistry(), gameDesc());
        e.loadSceneJson(
            {{"objects", json::array({
                             object("zemin", {{"position", {0, -2, 0}},
                                              {"components", {{{"type", "BoxCollider"}, {"size", {50, 4, 50}}}}}}),
                             object("kutu", {{"position", {0, 0.5, 0}},
                                             {"components", {{{"type", "RigidBody"}}, {{"type", "BoxCollider"}}}}}),
                         })}},
            "probe.scene.json");
        // The floor's top is at y -2 + 4/2 = 0 and the box starts with its centre at 0.5.
        // Unsupported, it would fall hundreds of units in these 60 frames (1.2 s), so a height
        // above 0.3 can only mean that the floor held it.
        e.services().scene.setGravity(Vec3(0, -500, 0));
        for (int i = 0; i < 60; ++i) e.frame(0.02f);
        return e.scene().find("kutu")->position().y > 0.3f;
    }();
    return yes;
}

// Loads no scene itself, because the suites on top of it use different ones: the shipped scene or
// a small one built in SetUp.
class RideTest : public GameTest {
protected:
    RideTest() : GameTest(kScreenFrame) {}
    void SetUp() override {
        if (!physicsResolvesContacts()) GTEST_SKIP() << "this build's physics resolves no contacts yet";
    }
};

TEST_F(RideTest, on_the_shipped_road_the_vehicle_rests_at_its_ride_height_and_steers_briskly) {
    engine.loadSceneFile(std::string(ZY_SCENE_DIR) + "/main.scene.json");
    SceneObject& tank = *engine.scene().find("tankfbx");
    RigidBody& body = *tank.get<RigidBody>();
    engine.services().ui.controls().click(*engine.scene().find("Start"));
    // Checked on every frame, so a brief dip or an early end of the run fails at the frame where
    // it happens.
    for (int f = 0; f < 400; ++f) {  // the start of the road is empty segments
        engine.frame(1.0f / 60.0f);
        ASSERT_NEAR(tank.position().y, -39.71f, 0.05f) << "frame " << f;
        ASSERT_EQ(prefInt("Yürü"), 1) << "frame " << f;
    }
    EXPECT_NEAR(body.velocity().y, 0.0f, 1.0f);
    const float z0 = tank.position().z;
    engine.services().input.setKey(Key::Left, true);
    int frames = 0;
    // The cap of 600 frames ends the loop for a vehicle that never gets across; the limit of 150
    // below then fails.
    while (tank.position().z > -62.0f + 0.5f && frames < 600) {
        engine.frame(1.0f / 60.0f);
        ++frames;
        ASSERT_GT(tank.position().y, -39.8f) << "frame " << frames;  // above the steering gate all along
    }
    engine.services().input.setKey(Key::Left, false);
    EXPECT_LT(frames, 150) << "from z " << z0;  // across half the road in well under 2.5 s
    EXPECT_GE(tank.position().z, -62.0f - 2.0f);
    engine.services().input.setKey(Key::Right, true);
    for (int f = 0; f < 240; ++f) engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(tank.position().z, 33.0f, 2.0f);
    EXPECT_EQ(prefInt("Yürü"), 1);
}

class VehicleEventsTest : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        // GTEST_SKIP returns only from the base SetUp, so without this check the scene would still
        // be built and run.
        if (IsSkipped()) return;
        json objects = vehicleObjects(false);
        // The road's top is at -41.71 + 4/2 = -39.71, the height the vehicle must rest at. Along x
        // it spans -161 to 39, so the three objects parked at x -200 touch nothing until a test
        // moves one in.
        objects.push_back(object("Yol", {{"position", {-61, -41.71, -14.5}},
                                         {"components", {{{"type", "BoxCollider"}, {"size", {200, 4, 140}}}}}}));
        objects.push_back(
            object("Varil", {{"tag", "varil"},
                             {"position", {-200, -35, 0}},
                             {"components", {{{"type", "BoxCollider"}, {"trigger", true}, {"size", {4, 6, 4}}}}}}));
        objects.push_back(object("Bariyer", {{"tag", "bariyer"},
                                             {"position", {-200, -35, 0}},
                                             {"components", {{{"type", "BoxCollider"}, {"size", {20, 6, 2}}}}}}));
        objects.push_back(object("Cephane", {{"tag", "Füze"},
                                             {"position", {-200, -35, 0}},
                                             {"components", {{{"type", "BoxCollider"}, {"size", {3, 3, 3}}}}}}));
        load(objects, vehicleAssets());
        setPref("Yürü", 1);
        engine.services().time.setTimeScale(1.0f);
        // The step is passed explicitly because this fixture's default frame is 1/60 s; at time
        // scale 1, a 0.02 s frame is one physics step.
        frames(30, 0.02f);  // settle on the road
    }
    game::SürüsYap& car() { return get<game::SürüsYap>("tankfbx"); }
    SceneObject& tank() { return obj("tankfbx"); }
};

TEST_F(VehicleEventsTest, the_vehicle_rests_on_a_road_box_whose_top_is_its_ride_height) {
    EXPECT_NEAR(tank().position().y, -39.71f, 0.05f);
    EXPECT_EQ(prefInt("Yürü"), 1);
}

TEST_F(VehicleEventsTest, a_barrel_overlapping_the_vehicle_costs_its_damage_once) {
    // The overlap lasts for several steps, so damage dealt on each of them would take both values
    // below the ones expected here.
    obj("Varil").setPosition(tank().position() + Vec3(0, 4, 0));
    frames(5, 0.02f);
    EXPECT_EQ(car().Can, 1975);
    EXPECT_EQ(car().Zırh, 950);
}

TEST_F(VehicleEventsTest, a_barrier_against_the_vehicle_scrapes_armour_each_step_and_leaving_it_sets_the_drag) {
    const Vec3 p = tank().position();
    // The barrier is 2 thick, so its near face is 5.5 from the vehicle's centre; Right steers
    // towards +z, into it.
    obj("Bariyer").setPosition(Vec3(p.x, p.y + 3, p.z + 6.5f));  // against the vehicle's +z side
    engine.services().input.setKey(Key::Right, true);            // and the vehicle pressed against it
    frames(10, 0.02f);
    engine.services().input.setKey(Key::Right, false);
    EXPECT_LT(car().Zırh, 1000);
    // Ten steps of contact may cost at most 11 points, one more than a point a step.
    EXPECT_GE(car().Zırh, 1000 - 11);
    EXPECT_TRUE(obj("Sürtünme").get<AudioSource>()->isPlaying());
    // Moving the barrier away ends the contact, and the next frames let the vehicle's script react
    // to that.
    obj("Bariyer").setPosition(Vec3(-200, -35, 0));
    frames(3, 0.02f);
    EXPECT_EQ(tank().get<RigidBody>()->drag(), 10.0f);
    EXPECT_FALSE(obj("Sürtünme").get<AudioSource>()->isPlaying());
}

TEST_F(VehicleEventsTest, an_ammunition_pickup_touching_the_vehicle_is_taken) {
    car().Cephane = 2;
    const Vec3 p = tank().position();
    // The box is 3 deep, so its near face is also 5.5 from the vehicle's centre, and no steering
    // is needed for the touch.
    obj("Cephane").setPosition(Vec3(p.x, p.y + 4, p.z + 7.0f));
    frames(5, 0.02f);
    EXPECT_EQ(car().Cephane, 3);
    EXPECT_FALSE(obj("Cephane").activeSelf());
}

}  // namespace
}  // namespace zy::test
