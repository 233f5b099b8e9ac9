// RigidBody: state and registration with the scene's physics world.
#include "platform/physics/body.h"

#include "platform/physics/world.h"
#include "platform/scene/scene.h"

namespace zy {

bool Constraints::any() const {
    for (int i = 0; i < 3; ++i)
        if (freezePosition[i] || freezeRotation[i]) return true;
    return false;
}

void RigidBody::setMass(float m) {
    // A zero, negative or NaN mass fails the test and becomes 1e-6, so the step's 1 / mass stays
    // finite (at most about 1e6).
    mass_ = m > 0 ? m : 1e-6f;
    changed();
    wakeUp();
}
// Unlike the mass, drag wakes nothing: it only scales velocity, and a sleeping body's velocity is
// zero.
void RigidBody::setDrag(float d) {
    drag_ = d;
    changed();
}
void RigidBody::setAngularDrag(float d) {
    angularDrag_ = d;
    changed();
}
void RigidBody::setUseGravity(bool on) {
    // Setting the same value again returns before wakeUp(), so repeating it does not keep a
    // resting body awake.
    if (useGravity_ == on) return;
    useGravity_ = on;
    changed();
    wakeUp();
}
void RigidBody::setConstraints(const Constraints& c) {
    constraints_ = c;
    changed();
    wakeUp();
}
void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    changed();
    wakeUp();
}
void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    changed();
    wakeUp();
}

void RigidBody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (on) {
        velocity_ = Vec3(0.0f);
        angularVelocity_ = Vec3(0.0f);
    }
    changed();
    wakeUp();
    if (worldIndex_ >= 0) object().scene().host().physics().touch(*this);
}

void RigidBody::addForce(Vec3 f) {
    // Calls between steps add up: (1, 0, 0) twice leaves (2, 0, 0) pending.
    force_ += f;
    changed();
    wakeUp();
}

void RigidBody::changed() {
    // With no slot in the world yet, a setter just stores its field.
    if (worldIndex_ >= 0) object().scene().host().physics().settingsChanged(*this);
}

void RigidBody::wakeUp() {
    // An awake body stops here, so setters can call this freely without reaching the world each
    // time.
    if (!sleeping_) return;
    sleeping_ = false;
    if (worldIndex_ >= 0) object().scene().host().physics().wake(*this);
}

void RigidBody::onAttached() { object().scene().host().physics().addBody(*this); }
void RigidBody::onDetached() { object().scene().host().physics().removeBody(*this); }
void RigidBody::onLiveChanged(bool) {
    if (worldIndex_ >= 0) object().scene().host().physics().touch(*this);
}

}  // namespace zy
