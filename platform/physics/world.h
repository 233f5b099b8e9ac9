// PhysicsWorld: steps the bodies and box colliders of one scene and reports trigger and contact
// events. The engine calls step() once per fixed step and dispatches the events to scripts.
//
// What one step does, in order: reads what scripts changed (a transform write teleports its
// body or collider; enabling, activation, kinematic switches), integrates velocities (continuous
// force, gravity, drag, constraints), finds the pairs (broad phase), tests them (narrow phase)
// and appends the step's events from what they touch before anything is solved, resolves
// contacts (sequential impulses, no bounce), moves the dynamic bodies and writes their
// transforms back, and lets resting islands sleep.
// Its cost follows what moves: transform writes, collider field changes and destruction list
// their objects or colliders for the next step, sleeping and unmoved colliders are not looked at
// again, and touching pairs that nothing changed keep their state.
// Fast solids are caught by speculative contacts and, against static and kinematic solids, by a
// swept test of their centre; triggers by swept tests.
// It does not do: shapes other than boxes, joints, bounce.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/math.h"

namespace zy {

class BoxCollider;
class Log;
class RigidBody;

struct PhysicsEvent {
    enum Kind { TriggerEnter, ContactBegin, ContactStay, ContactEnd };
    Kind kind;
    // For TriggerEnter `a` is the trigger volume; for contacts the order carries no meaning.
    BoxCollider* a;
    BoxCollider* b;
};

// Tuning of the simulation; the defaults suit the game (units, gravity 500, 0.02 s steps).
struct PhysicsSettings {
    int velocityIterations = 8;  // contact solver passes per step
    int positionIterations = 3;  // penetration push-out passes per step
    bool allowSleep = true;
    float sleepTime = 0.5f;          // seconds an island must rest before it sleeps
    float sleepLinearSpeed = 0.8f;   // u/s: slower counts as resting
    float sleepAngularSpeed = 1.0f;  // rad/s
    float maxAngularSpeed = 50.0f;   // rad/s cap, keeps tumbling debris stable
    float maxSweep = 25.0f;          // u: a collider that jumps further in one step is teleported
                                     // (its trigger overlaps are tested only at its new place)
};

// A pair that touches (solid) or overlaps (trigger) after the last step.
struct TouchingPair {
    BoxCollider* a;
    BoxCollider* b;
    bool trigger;
};

class PhysicsWorld {
public:
    // Bad poses and velocities are reported to `log`, which must outlive the world.
    explicit PhysicsWorld(Log& log);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);  // wakes every sleeping body
    const PhysicsSettings& settings() const { return settings_; }
    void setSettings(const PhysicsSettings& s) { settings_ = s; }

    // One fixed step of dt seconds; appends this step's events in a deterministic order.
    // Events name only colliders in the world, except the end of a contact whose partner left
    // the world since the last step: that partner's object is still readable (destroyed objects
    // are kept until a step has passed).
    void step(float dt, std::vector<PhysicsEvent>& events);

    // Registration, called by the components themselves.
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addCollider(BoxCollider& c);
    void removeCollider(BoxCollider& c);
    // A collider's or body's live state, kinematic flag or attachment changed.
    void touch(BoxCollider& c);
    // A collider's centre, size, trigger flag or friction changed.
    void fieldsChanged(BoxCollider& c);
    void touch(RigidBody& b);
    // A body's mass, drag, gravity flag, constraints, velocities or force changed.
    void settingsChanged(RigidBody& b);
    // Wakes a sleeping body and the bodies resting with it.
    void wake(RigidBody& b);

    size_t bodyCount() const;
    size_t colliderCount() const;
    // Pairs touching or overlapping after the last step, in a deterministic order.
    void touchingPairs(std::vector<TouchingPair>& out) const;

private:
    struct Impl;
    Log& log_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    PhysicsSettings settings_;
};

}  // namespace zy
