// BoxCollider: registration with the scene's physics world.
#include "platform/physics/collider.h"

#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/world.h"

namespace zy {

std::unique_ptr<Component> BoxCollider::clone(const ObjectMap&) const {
    auto c = std::make_unique<BoxCollider>();
    c->center = center;
    c->size = size;
    c->isTrigger = isTrigger;
    c->friction = friction;
    return c;
}

RigidBody* BoxCollider::attachedBody() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* b = o->get<RigidBody>()) return b;
    return nullptr;
}

void BoxCollider::onAttached() { object().scene().host().physics().addCollider(*this); }
void BoxCollider::onDetached() { object().scene().host().physics().removeCollider(*this); }
void BoxCollider::onLiveChanged(bool) {
    if (worldIndex_ >= 0) object().scene().host().physics().touch(*this);
}

}  // namespace zy
