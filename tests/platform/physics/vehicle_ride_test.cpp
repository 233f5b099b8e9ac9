// The vehicle's ride: a dynamic body held by the game's locks (height and lane every frame),
// steered by a continuous sideways force and clamped to its lateral bounds every step, on a road
// of segments that scroll under it by writing their roots every frame.
#include "tests/platform/physics/physics_fixture.h"

namespace zy::test {

namespace {

constexpr float kRideY = -39.71f, kGateY = -39.8f;

// The vehicle's physics side, as the game's vehicle script drives it.
struct RideLikeVehicle : Script {
    static void describe(ClassBuilder<RideLikeVehicle>&) {}
    int steer = 0;  // +1: towards +z, -1: towards -z
    float lowest = 1e9f, fastest = 0.0f, fastestAcross = 0.0f, fastestAlong = 0.0f;
    float highestZ = -1e9f, lowestZ = 1e9f;
    void reset() { lowest = 1e9f, fastest = fastestAcross = fastestAlong = 0.0f, highestZ = -1e9f, lowestZ = 1e9f; }
    void onFrame() override {
        const Vec3 p = object().position();
        object().setPosition({-61.0f, kRideY, p.z});  // height and lane locks
    }
    void onPhysicsStep() override {
        RigidBody& rb = *object().get<RigidBody>();
        const Vec3 p = object().position();
        lowest = std::min(lowest, p.y);
        fastest = std::max(fastest, glm::length(rb.velocity()));  // what the engine sound reads
        fastestAlong = std::max(fastestAlong, std::fabs(rb.velocity().x));
        fastestAcross = std::max(fastestAcross, std::fabs(rb.velocity().z));
        if (!(p.y > kGateY)) return;
        if (steer != 0) rb.addForce({0.0f, 0.0f, 13500.0f * static_cast<float>(steer)});
        if (p.z <= -62.0f) object().setPosition({p.x, p.y, -62.0f});
        if (p.z >= 33.0f) object().setPosition({p.x, p.y, 33.0f});
        const float z = object().position().z;
        highestZ = std::max(highestZ, z);
        lowestZ = std::min(lowestZ, z);
    }
};

// A road segment root: 75 units a second of scaled time along +x, laid 490 ahead once past 70.
struct Scroll : Script {
    static void describe(ClassBuilder<Scroll>&) {}
    void onFrame() override {
        Vec3 p = object().position();
        p.x += 75.0f * deltaTime();
        if (p.x > 70.0f) p.x -= 490.0f;
        object().setPosition(p);
    }
};

const Registry& rideRegistry() {
    static const Registry r = [] {
        Registry reg;
        reg.add<RideLikeVehicle>("RideLikeVehicle");
        reg.add<Scroll>("Scroll");
        return reg;
    }();
    return r;
}

}  // namespace

TEST(VehicleRide, rides_the_scrolling_road_steers_and_stays_within_its_bounds) {
    Engine e(rideRegistry(), EngineDesc{});
    std::unique_ptr<Scene> s = e.newScene();
    for (int k = 0; k < 7; ++k) {
        // Segments are turned half round, as the scene lays some of them; each is two slabs,
        // so the vehicle crosses seams within segments and between them.
        SceneObject& root = s->create("segment" + std::to_string(k));
        root.setLocalPosition({-420.0f + 70.0f * k, -45.0f, -15.0f});
        root.setLocalRotation(eulerToQuat({0, 180, 0}));
        root.attach(rideRegistry().find("Scroll")->make());
        for (int half = 0; half < 2; ++half) {
            SceneObject& slab = s->create("slab", &root);
            slab.setLocalPosition({-17.5f + 35.0f * half, 0.0f, 0.0f});
            slab.add<BoxCollider>().setSize({35.0f, 10.58f, 110.0f});  // top at y = -39.71
        }
    }
    SceneObject& vehicle = s->create("tankfbx");
    vehicle.setLocalPosition({-61.0f, kRideY, 0.0f});
    auto& hull = vehicle.add<BoxCollider>();
    hull.setCenter({0.0f, 0.5f, 0.0f});
    hull.setSize({6.0f, 1.0f, 8.0f});
    RigidBody& rb = vehicle.add<RigidBody>();
    rb.setMass(10.0f);
    rb.setDrag(5.0f);  // the bound clamps the position only: without drag, pressing against it builds speed
    Constraints upright;
    for (bool& f : upright.freezeRotation) f = true;
    rb.setConstraints(upright);
    auto script = rideRegistry().find("RideLikeVehicle")->make();
    RideLikeVehicle& drive = static_cast<RideLikeVehicle&>(*script);
    vehicle.attach(std::move(script));
    e.services().scene.setGravity({0.0f, -500.0f, 0.0f});
    e.adoptScene(std::move(s));
    e.services().time.setTimeScale(1.25f);
    auto run = [&](float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) e.frame(1.0f / 60.0f);
    };

    run(3.0f);  // resting on the moving road
    EXPECT_GE(drive.lowest, kRideY - 0.01f);
    EXPECT_LT(drive.fastest, 0.5f);  // the speed reads about 0
    EXPECT_LT(drive.fastestAlong, 0.01f);

    drive.reset();
    drive.steer = +1;
    run(1.5f);
    EXPECT_FLOAT_EQ(drive.highestZ, 33.0f);  // pressed past the bound, put back on it every step
    EXPECT_GT(drive.fastestAcross, 20.0f);
    EXPECT_GT(vehicle.position().z, 32.0f);

    drive.reset();
    drive.steer = -1;
    run(2.5f);
    EXPECT_FLOAT_EQ(drive.lowestZ, -62.0f);
    EXPECT_GE(drive.lowest, kRideY - 0.01f);  // never near the steering gate
    EXPECT_LT(drive.fastestAlong, 0.01f);     // seams do not kick it along the road

    drive.reset();
    drive.steer = 0;
    run(3.0f);  // friction stops it; it rests again
    EXPECT_GE(drive.lowest, kRideY - 0.01f);
    run(1.0f);
    drive.reset();
    run(1.0f);
    EXPECT_LT(drive.fastest, 0.5f);
}

}  // namespace zy::test
