// PhysicsWorld, first cut: integrates dynamic bodies (force, gravity, drag, constraints) and
// keeps the registries. Collision detection and events come with the full solver.
#include "platform/physics/world.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"

namespace zy {

struct PhysicsWorld::Impl {
    std::vector<RigidBody*> bodies;
    std::vector<BoxCollider*> colliders;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::addBody(RigidBody& b) {
    b.worldIndex_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(&b);
}
void PhysicsWorld::removeBody(RigidBody& b) {
    auto& v = impl_->bodies;
    v.erase(std::remove(v.begin(), v.end(), &b), v.end());
    b.worldIndex_ = -1;
}
void PhysicsWorld::addCollider(BoxCollider& c) {
    c.worldIndex_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(&c);
}
void PhysicsWorld::removeCollider(BoxCollider& c) {
    auto& v = impl_->colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    c.worldIndex_ = -1;
}
void PhysicsWorld::touch(BoxCollider&) {}
void PhysicsWorld::touch(RigidBody&) {}
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::step(float dt, std::vector<PhysicsEvent>&) {
    for (RigidBody* b : impl_->bodies) {
        if (!b->live() || b->kinematic_) continue;
        Vec3 v = b->velocity_ + b->force_ / b->mass_ * dt;
        if (b->useGravity_) v += gravity_ * dt;
        v *= 1.0f / (1.0f + b->drag_ * dt);
        for (int i = 0; i < 3; ++i)
            if (b->constraints_.freezePosition[i]) v[i] = 0.0f;
        b->velocity_ = v;
        b->force_ = Vec3(0.0f);
        b->object().setPosition(b->object().position() + v * dt);
    }
}

}  // namespace zy
