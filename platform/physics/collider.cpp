// BoxCollider: registration with the scene's physics world.
#include "platform/physics/collider.h"

#include "platform/physics/body.h"
#include "platform/physics/world.h"
#include "platform/scene/scene.h"

namespace zy {

void BoxCollider::setCenter(Vec3 c) {
    // An unchanged value returns before the world is told, so repeating it lists nothing.
    if (c == center_) return;
    center_ = c;
    changed();
}
void BoxCollider::setSize(Vec3 s) {
    if (s == size_) return;
    size_ = s;
    changed();
}
void BoxCollider::setTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    changed();
}
void BoxCollider::setFriction(float f) {
    // NaN never equals itself, so setting it again still goes on to changed().
    if (f == friction_) return;
    friction_ = f;
    changed();
}
void BoxCollider::changed() {
    if (worldIndex_ >= 0) object().scene().host().physics().fieldsChanged(*this);
}

RigidBody* BoxCollider::attachedBody() const {
    // The walk starts at the collider's own object, so a body there wins over one on a parent, and
    // the nearest ancestor's wins over those further up.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* b = o->get<RigidBody>()) return b;
    return nullptr;
}

void BoxCollider::onAttached() { object().scene().host().physics().addCollider(*this); }
void BoxCollider::onDetached() { object().scene().host().physics().removeCollider(*this); }
// The new state is ignored: going live and ceasing to be both just touch a registered collider.
void BoxCollider::onLiveChanged(bool) {
    if (worldIndex_ >= 0) object().scene().host().physics().touch(*this);
}

}  // namespace zy
