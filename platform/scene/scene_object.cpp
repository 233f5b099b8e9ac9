// SceneObject and Component: activation, hierarchy and transforms.
#include "platform/scene/scene_object.h"

#include "platform/scene/scene.h"

namespace zy {

// Keeps two derived states in step with the tree: whether a component is live, and where an object
// stands in the world. Activation is pushed down at once, through refreshActive to each
// component's refreshLive, which reports only real changes. Transforms are pulled instead: a write
// marks the subtree dirty, and updateWorld recomputes on the next read.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refreshLive();
}

bool Component::live() const { return enabled_ && owner_ && owner_->activeInHierarchy_; }

void Component::refreshLive() {
    // wasLive_ is stored before the callback, so a setEnabled made inside onLiveChanged is
    // compared with the new state.
    const bool now = live();
    if (now == wasLive_) return;
    wasLive_ = now;
    onLiveChanged(now);
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
SceneObject::~SceneObject() {
    // Gives up only the object's own hold. With two Refs left the count goes from 3 to 2, and the
    // mark stays, reading dead, until the last one drops it.
    if (life_) {
        life_->alive_ = false;
        life_->drop();
    }
}

LifeMark* SceneObject::lifeMark() const {
    if (!life_) {
        life_ = new LifeMark;
        // A reference first taken after destroyLater must read as dead too.
        if (destroyed_) life_->alive_ = false;
    }
    return life_;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive();
}

void SceneObject::refreshActive() {
    const bool now = inScene_ && !destroyed_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Stopping here is sound because children were refreshed when this object last changed.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->refreshLive();
    for (auto* ch : children_) ch->refreshActive();
}

// p must not be this object or one of its descendants, since the tree walks rely on there being no
// cycle.
void SceneObject::setParent(SceneObject* p) {
    if (p == parent_) return;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    from.erase(std::find(from.begin(), from.end(), this));
    parent_ = p;
    (p ? p->children_ : scene_->roots_).push_back(this);
    scene_->structureChanged();
    // Comes before refreshActive, so components woken by the move read the new world transform.
    markDirty();
    refreshActive();
}

// n = 0 gives the object itself; going past the root gives nullptr.
SceneObject* SceneObject::ancestor(int n) const {
    const SceneObject* o = this;
    for (int i = 0; i < n && o; ++i) o = o->parent_;
    return const_cast<SceneObject*>(o);
}

void SceneObject::markDirty() {
    ++transformVersion_;
    if (watcher_) watcher_->transformChanged(*this);
    // Holds because updateWorld cleans the ancestors first, so a clean object never sits below a
    // dirty one.
    if (worldDirty_) return;  // children are dirty already: none updated since this was marked
    worldDirty_ = true;
    for (auto* ch : children_) ch->markDirty();
}

void SceneObject::updateWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        // Parent first. With a parent at x = 10, scale 2 and no rotation, local x = 1 gives 10 + 2
        // * 1 = 12.
        parent_->updateWorld();
        worldScale_ = parent_->worldScale_ * localScale_;
        worldRot_ = parent_->worldRot_ * localRot_;
        worldPos_ = parent_->worldPos_ + parent_->worldRot_ * (parent_->worldScale_ * localPos_);
    } else {
        worldPos_ = localPos_;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPos_ = p;
    markDirty();
}
void SceneObject::setLocalRotation(Quat q) {
    localRot_ = q;
    markDirty();
}
void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

Vec3 SceneObject::position() const {
    updateWorld();
    return worldPos_;
}
Quat SceneObject::rotation() const {
    updateWorld();
    return worldRot_;
}
Vec3 SceneObject::lossyScale() const {
    updateWorld();
    return worldScale_;
}

void SceneObject::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    const Vec3 s = parent_->lossyScale();
    const Vec3 local = glm::inverse(parent_->rotation()) * (p - parent_->position());
    // Undoes updateWorld: world x = 12 under that parent gives (12 - 10) / 2 = 1. An axis with
    // zero parent scale can't be inverted, so its local value becomes 0.
    setLocalPosition(Vec3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0));
}

void SceneObject::setRotation(Quat q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void SceneObject::translateSelf(Vec3 v) { setPosition(position() + rotation() * v); }

void SceneObject::rotateSelf(Vec3 eulerDegrees) { setLocalRotation(localRot_ * eulerToQuat(eulerDegrees)); }

Vec3 SceneObject::toWorld(Vec3 local) const {
    updateWorld();
    return worldPos_ + worldRot_ * (worldScale_ * local);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Outside the scene both calls are left to addToScene. onAttached runs first, so a component
    // is attached before it hears that it is live.
    if (inScene_) {
        ref.onAttached();
        ref.refreshLive();
        scene_->structureChanged();
    }
}

}  // namespace zy
