// BoxCollider: an oriented box on an object (centre and size in the object's local space, scaled
// by its world scale). Solid or a trigger volume; takes part while enabled and active.
// Its fields may be changed at any time; the world reads them at the next step. A collider with
// no body above it is static (it still moves with its transform, as a teleport); colliders of
// one body never meet each other. An object re-parented away from its body leaves the body at
// the next step; one re-parented under a body joins it when its collider or the body is next
// switched on (a body's own arrival or departure is always noticed).
#pragma once

#include "platform/core/scene_object.h"

namespace zy {

class RigidBody;

class BoxCollider : public Component {
public:
    static constexpr const char* kType = "BoxCollider";
    const char* typeName() const override { return kType; }
    std::unique_ptr<Component> clone(const ObjectMap&) const override;

    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool isTrigger = false;
    float friction = 0.5f;  // a pair slides with the smaller of its two values

    // The body this collider belongs to: on its object or the nearest ancestor; nullptr: static.
    RigidBody* attachedBody() const;

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    int worldIndex_ = -1;
};

}  // namespace zy
