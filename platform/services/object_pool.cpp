// ObjectPool: copies of a template handed out in turn.
#include "platform/services/object_pool.h"

#include "platform/scene/scene.h"

namespace zy {

// Runs once, from the first take() that finds a prefab, so a later change to size adds no copies.
void ObjectPool::fill() {
    filled_ = true;
    for (int i = 0; i < size; ++i) {
        SceneObject& copy = object().scene().host().instantiate(*prefab, prefab->position(), prefab->rotation());
        // Inactive is what marks a copy as free for take().
        copy.setActive(false);
        members_.push_back(&copy);
    }
}

SceneObject* ObjectPool::take(Vec3 position, Quat rotation) {
    if (!prefab) return nullptr;
    if (!filled_) fill();
    SceneObject* pick = nullptr;
    // No call hands a copy back: deactivating it frees it, and the earliest free one in the list
    // goes first.
    for (SceneObject* m : members_)
        if (!m->destroyed() && !m->activeSelf()) {
            pick = m;
            break;
        }
    if (!pick) {
        if (!grow) return nullptr;
        pick = &object().scene().host().instantiate(*prefab, position, rotation);
        members_.push_back(pick);
    }
    // The pose is set before activation, so whatever activation sets off finds the copy already in
    // place.
    pick->setPosition(position);
    pick->setRotation(rotation);
    pick->setActive(true);
    return pick;
}

}  // namespace zy
