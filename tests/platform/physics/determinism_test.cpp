// Same inputs, same results, bit for bit: a busy scene (a falling pile, a kinematic pusher,
// triggers, contacts coming and going) run twice gives the same world state and the same events.
#include <cstring>

#include "tests/platform/physics/physics_fixture.h"

namespace zy::test {

namespace {

// Boils a whole run down to one hash and one list of event lines, so that two runs can be compared
// exactly. busyScene builds its own engine and scene, steps them for 300 frames, then chains mix
// over each debris body and gathers the logged hooks; the test calls it twice and compares the two
// Outcomes. The hash depends on order, so bodies and fields must be visited in a fixed sequence.
uint64_t mix(uint64_t h, const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 0x100000001B3ull;
    return h;
}

struct Outcome {
    // Not zero: from zero, leading zero bytes would leave the hash unchanged in mix.
    uint64_t state = 0xcbf29ce484222325ull;
    std::vector<std::string> events;
};

Outcome busyScene() {
    Engine e(physicsRegistry(), EngineDesc{});
    std::unique_ptr<Scene> s = e.newScene();
    auto make = [&](const char* name, Vec3 pos, Vec3 size, Vec3 euler) -> SceneObject& {
        SceneObject& o = s->create(name);
        o.setLocalPosition(pos);
        o.setLocalRotation(eulerToQuat(euler));
        o.add<BoxCollider>().setSize(size);
        return o;
    };
    make("ground", {0, -1, 0}, {60, 2, 60}, {0, 0, 3});
    std::vector<SceneObject*> all;
    for (int i = 0; i < 24; ++i) {
        // Columns repeat every 12 pieces, 10.8 higher: pieces 0 and 12 both start at x -2, z -1.
        SceneObject& o = make("debris", {(i % 4) * 1.3f - 2, 2.0f + i * 0.9f, (i % 3) * 1.1f - 1},
                              {1.0f + (i % 3) * 0.3f, 0.6f, 0.9f}, {i * 17.0f, i * 29.0f, i * 7.0f});
        RigidBody& b = o.add<RigidBody>();
        b.setMass(1.0f + i % 4);
        b.setDrag(i % 2 ? 0.0f : 1.5f);
        all.push_back(&o);
    }
    SceneObject& pusher = make("pusher", {-15, 1, 0}, {2, 2, 6}, {0, 0, 0});
    pusher.add<RigidBody>().setKinematic(true);
    attach<StepMover>(pusher, "StepMover").perStep = {0.25f, 0, 0};
    SceneObject& zone = make("zone", {5, 1, 0}, {3, 4, 10}, {0, 45, 0});
    zone.get<BoxCollider>()->setTrigger(true);
    for (SceneObject* o : {&zone, all[0], all[5], all[11], &pusher}) attach<HitLog>(*o, "HitLog");
    e.services().scene.setGravity({0, -500, 0});
    e.adoptScene(std::move(s));
    for (int f = 0; f < 300; ++f) {
        e.frame(0.02f);
        // Off for frames 151 to 200, then back where it was left.
        if (f == 150) all[3]->setActive(false);
        if (f == 200) all[3]->setActive(true);
    }
    Outcome r;
    for (SceneObject* o : all) {
        // Velocities count too, so bodies that match in place but not in motion still differ.
        const Vec3 p = o->position(), v = o->get<RigidBody>()->velocity(), w = o->get<RigidBody>()->angularVelocity();
        const Quat q = o->rotation();
        // Hashing bytes, not values, tells 0 from -0.
        r.state = mix(r.state, &p, sizeof p);
        r.state = mix(r.state, &q, sizeof q);
        r.state = mix(r.state, &v, sizeof v);
        r.state = mix(r.state, &w, sizeof w);
    }
    // Lines are grouped by object; order between objects shows only through their step numbers.
    for (SceneObject* o : {&zone, all[0], all[5], all[11], &pusher})
        for (const std::string& l : o->get<HitLog>()->lines) r.events.push_back(o->name() + ": " + l);
    return r;
}

}  // namespace

TEST(PhysicsDeterminism, the_same_scene_gives_the_same_state_and_events_bit_for_bit) {
    const Outcome first = busyScene();
    // Shift the heap so nothing can lean on where objects happen to live.
    std::vector<std::unique_ptr<char[]>> clutter;
    // Blocks of 37 to 6524 bytes, held until the test ends so the second run cannot reuse them.
    for (int i = 0; i < 500; ++i) clutter.emplace_back(new char[static_cast<size_t>(37 + i * 13)]);
    const Outcome second = busyScene();
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.events, second.events);
    EXPECT_GT(first.events.size(), 50u);  // the scene does exercise the events
}

}  // namespace zy::test
