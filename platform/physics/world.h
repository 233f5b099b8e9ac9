// PhysicsWorld: steps the bodies and colliders of one scene and reports trigger and contact
// events. The engine calls step() once per fixed step and dispatches the events to scripts.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace zy {

class BoxCollider;
class RigidBody;

struct PhysicsEvent {
    enum Kind { TriggerEnter, ContactBegin, ContactStay, ContactEnd };
    Kind kind;
    // For TriggerEnter `a` is the trigger volume; for contacts the order carries no meaning.
    BoxCollider* a;
    BoxCollider* b;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g) { gravity_ = g; }

    // One fixed step of dt seconds; appends this step's events in a deterministic order.
    // Events never name a collider that has left the world.
    void step(float dt, std::vector<PhysicsEvent>& events);

    // Registration, called by the components themselves.
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addCollider(BoxCollider& c);
    void removeCollider(BoxCollider& c);
    // A collider's or body's live state, kinematic flag or attachment changed.
    void touch(BoxCollider& c);
    void touch(RigidBody& b);

    size_t bodyCount() const;
    size_t colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace zy
