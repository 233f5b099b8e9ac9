// RigidBody: a dynamic or kinematic body on an object; its colliders are the BoxColliders on the
// object and on its descendants that carry no body of their own.
// The object's transform is the body's pose: writing the transform (or a parent's) teleports the
// body, keeping its velocity. A kinematic body follows its transform and is never pushed; a
// dynamic one moves under gravity, forces and contacts. A disabled body leaves its colliders
// static. Constraints freeze motion along world axes.
// Its settings, velocities and forces may be changed at any time through the setters; the world
// reads them at the next step (a setter lists the body, so the world never reads them otherwise).
#pragma once

#include "platform/scene/scene_object.h"

namespace zy {

class PhysicsWorld;

// Axes a body may not move or turn along.
struct Constraints {
    bool freezePosition[3] = {false, false, false};
    bool freezeRotation[3] = {false, false, false};
    static Constraints none() { return {}; }
    bool any() const;
};

class RigidBody : public Component {
public:
    static constexpr const char* kType = "RigidBody";
    const char* typeName() const override { return kType; }

    float mass() const { return mass_; }
    void setMass(float m);
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
    void setAngularVelocity(Vec3 w);
    // Linear drag: the velocity is multiplied by 1 / (1 + drag x dt) each step (negative: 0).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    // Switching to kinematic stops the body (velocities 0); switching back lets it fall from rest.
    void setKinematic(bool on);
    const Constraints& constraints() const { return constraints_; }
    void setConstraints(const Constraints& c);
    // A continuous force: adds force / mass x dt to the velocity in the next step.
    void addForce(Vec3 force);
    Vec3 pendingForce() const { return force_; }
    // A resting body sleeps (no cost, no motion) until touched, moved, pushed or woken.
    bool sleeping() const { return sleeping_; }
    void wakeUp();

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    Constraints constraints_;
    Vec3 force_{0.0f};
    bool sleeping_ = false;
    int worldIndex_ = -1;  // slot in the world, -1 when not registered
    void changed();
};

}  // namespace zy
