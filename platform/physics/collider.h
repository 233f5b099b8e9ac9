// BoxCollider: an oriented box on an object (centre and size in the object's local space, scaled
// by its world scale). Solid or a trigger volume; takes part while enabled and active.
// Its fields may be changed at any time through the setters; the world reads them at the next
// step (a setter lists the collider, so the world never polls them). A collider with
// no body above it is static (it still moves with its transform, as a teleport); colliders of
// one body never meet each other. An object re-parented away from its body leaves the body at
// the next step; one re-parented under a body joins it when its collider or the body is next
// switched on (a body's own arrival or departure is always noticed).
#pragma once

#include "platform/scene/scene_object.h"

namespace zy {

class RigidBody;

class BoxCollider : public Component {
public:
    static constexpr const char* kType = "BoxCollider";
    const char* typeName() const override { return kType; }

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    // A pair slides with the smaller of its two values (negative or not a number: no friction).
    float friction() const { return friction_; }
    void setFriction(float f);

    // The body this collider belongs to: on its object or the nearest ancestor; nullptr: static.
    RigidBody* attachedBody() const;

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
    bool isTrigger_ = false;
    float friction_ = 0.5f;
    int worldIndex_ = -1;
    void changed();
};

}  // namespace zy
