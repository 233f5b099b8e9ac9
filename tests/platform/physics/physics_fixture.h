// A small scene built in code and run through the real engine, for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace zy::test {
// Its own inline namespace: other fixtures of the test binary have a testRegistry() too, and two
// inline functions of one name in one namespace are one function to the linker.
inline namespace physics_fixture {

// Writes every trigger and contact hook its object hears as "<step> <hook> <other object>".
struct HitLog : Script {
    static void describe(ClassBuilder<HitLog>&) {}
    void onTriggerEntry(const TriggerHit& h) override { add("enter", h.object); }
    void onContactBegin(const ContactHit& h) override { add("begin", h.object); }
    void onContactStay(const ContactHit& h) override { add("stay", h.object); }
    void onContactEnd(const ContactHit& h) override { add("end", h.object); }

    std::vector<std::string> lines;
    int count(const std::string& hook) const {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(" " + hook + " ") != std::string::npos) ++n;
        return n;
    }
    bool has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    void add(const char* hook, SceneObject& other) {
        lines.push_back(std::to_string(services().time.stepCount()) + " " + hook + " " + other.name());
    }
};

// Moves its object by `perStep` (world units) in every physics step, as the game's movers do.
struct StepMover : Script {
    static void describe(ClassBuilder<StepMover>&) {}
    void onPhysicsStep() override { object().setPosition(object().position() + perStep); }
    Vec3 perStep{0.0f};
};

inline const Registry& physicsRegistry() {
    static const Registry r = [] {
        Registry reg;
        reg.add<HitLog>("HitLog");
        reg.add<StepMover>("StepMover");
        return reg;
    }();
    return r;
}

// Adds a script of a registered test class to an object.
template <class T>
T& attach(SceneObject& o, const char* cls) {
    auto s = physicsRegistry().find(cls)->make();
    T& r = static_cast<T&>(*s);
    o.attach(std::move(s));
    return r;
}

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine{physicsRegistry(), EngineDesc{}};
    std::unique_ptr<Scene> building = engine.newScene();

    // A box collider on a new object (a root unless a parent is given). Before start() it goes
    // into the scene being built; after, straight into the running scene.
    SceneObject& box(const std::string& name, Vec3 pos, Vec3 size, SceneObject* parent = nullptr) {
        SceneObject& o = building ? building->create(name, parent) : engine.scene().create(name, parent);
        o.setLocalPosition(pos);
        o.add<BoxCollider>().setSize(size);
        return o;
    }
    SceneObject& trigger(const std::string& name, Vec3 pos, Vec3 size, SceneObject* parent = nullptr) {
        SceneObject& o = box(name, pos, size, parent);
        col(o).setTrigger(true);
        return o;
    }
    static BoxCollider& col(SceneObject& o) { return *o.get<BoxCollider>(); }
    static RigidBody& body(SceneObject& o) { return *o.get<RigidBody>(); }
    static RigidBody& addBody(SceneObject& o, float mass = 1.0f, bool kinematic = false) {
        auto& b = o.add<RigidBody>();
        b.setMass(mass);
        b.setKinematic(kinematic);
        return b;
    }
    static HitLog& log(SceneObject& o) { return attach<HitLog>(o, "HitLog"); }
    static HitLog& hits(SceneObject& o) { return *o.get<HitLog>(); }
    static StepMover& mover(SceneObject& o, Vec3 perStep) {
        StepMover& m = attach<StepMover>(o, "StepMover");
        m.perStep = perStep;
        return m;
    }

    void start(Vec3 gravity = Vec3(0.0f, -500.0f, 0.0f)) {
        engine.services().scene.setGravity(gravity);
        engine.adoptScene(std::move(building));
    }
    // Frames of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    std::string at(int step, const char* hook, const char* other) const {
        return std::to_string(step) + " " + hook + " " + other;
    }
    int step() const { return static_cast<int>(engine.services().time.stepCount()); }
};

}  // namespace physics_fixture
}  // namespace zy::test
