// Scene: ownership, scene order, script lists, cloning and deferred destruction.
#include "platform/scene/scene.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/scene/component_kinds.h"
#include "platform/scene/registry.h"
#include "platform/scene/script.h"

namespace zy {

// Owns the scene tree and carries objects through their life: built inert, joined to the scene,
// marked destroyed, detached and at last freed. create and clone build subtrees that do nothing
// until addToScene; destroyLater only marks, and the detaching waits for flushDestroyed. The tree
// and the script lists hold raw pointers, while owned_ and later zombies_ hold the objects, whose
// addresses stay fixed as those vectors grow. Structural changes merely set orderDirty_, and
// objects() rebuilds the order when next asked.
Scene::Scene(SceneHost& host) : host_(&host) {}

// owned_ is freed only after this body, so other objects still exist while onDetached runs.
// Objects that never joined are skipped, and zombies had their onDetached when they were detached.
Scene::~Scene() {
    // Unload: components leave their systems; nothing is reported to scripts.
    for (auto& o : owned_) {
        for (auto& c : o->components_) {
            if (o->inScene_) c->onDetached();
        }
    }
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    owned_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *owned_.back();
    // inScene_ stays false, so nothing attaches or activates yet, even under an active parent.
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    structureChanged();
    return o;
}

void Scene::addToScene(SceneObject& root) {
    // First every object joins, then components attach, then activation runs top-down, so a
    // component that looks at its parents or children finds them in place.
    std::vector<SceneObject*> stack{&root}, all;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Must be set before refreshActive below, which counts an object outside the scene as
        // inactive.
        o->inScene_ = true;
        all.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : all) {
        for (auto& c : o->components_) c->onAttached();
        registerScripts(*o);
    }
    // One call does for the subtree, since refreshActive passes a change down. Under an inactive
    // parent nothing changes and no onLiveChanged fires.
    root.refreshActive();
    structureChanged();
}

// Appends, so scripts of a copy added at run time come after those already registered, wherever
// the copy sits in the tree.
void Scene::registerScripts(SceneObject& o) {
    for (auto& c : o.components_) {
        auto* s = dynamic_cast<Script*>(c.get());
        if (!s) continue;
        scripts_.push_back(s);
        if (s->classInfo().has(HookFrame)) frameScripts_.push_back(s);
        if (s->classInfo().has(HookPhysicsStep)) stepScripts_.push_back(s);
    }
}

void Scene::unregisterScripts(SceneObject& o) {
    for (auto& c : o.components_) {
        auto* s = dynamic_cast<Script*>(c.get());
        if (!s) continue;
        for (auto* list : {&scripts_, &frameScripts_, &stepScripts_}) {
            // A script is in a hook list only if its class has that hook, so not finding it is
            // normal. erase keeps the order of the rest.
            auto it = std::find(list->begin(), list->end(), s);
            if (it != list->end()) list->erase(it);
        }
    }
}

// Depth-first walk with an explicit stack; children are pushed last to first so that the first is
// popped first. Root A with children B and C, where B has child D, gives A, B, D, C with indices 0
// to 3. The returned vector is the cache itself: a call after a structural change refills it, so
// don't make one while iterating over it.
const std::vector<SceneObject*>& Scene::objects() const {
    if (orderDirty_) {
        order_.clear();
        std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Written only here, so after a structural change the index is current again once
            // objects() has run.
            o->sceneIndex_ = order_.size();
            order_.push_back(o);
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
        orderDirty_ = false;
    }
    return order_;
}

// Also sees objects created but not yet added, and destroyed ones until they are detached. With
// duplicate names the first in scene order wins.
SceneObject* Scene::find(std::string_view name) const {
    for (SceneObject* o : objects())
        if (o->name_ == name) return o;
    return nullptr;
}

SceneObject* Scene::findByTag(std::string_view tag) const {
    for (SceneObject* o : objects())
        if (o->activeInHierarchy_ && o->tag_ == tag) return o;
    return nullptr;
}

namespace {

class CloneMap : public ObjectMap {
public:
    std::unordered_map<const SceneObject*, SceneObject*> m;
    SceneObject* map(SceneObject* o) const override {
        auto it = m.find(o);
        // An object outside the copied subtree maps to itself, so a copy keeps pointing at the
        // same outside object as its original.
        return it == m.end() ? o : it->second;
    }
};

}  // namespace

// The result is not live: it still has to go through addToScene. The passes are separate because a
// reference may point at any object of the subtree, including one copied later.
SceneObject& Scene::clone(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    // Pass 1: the object tree.
    struct Item {
        const SceneObject* from;
        SceneObject* to;
    };
    std::vector<Item> items;
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, parent}};
    SceneObject* root = nullptr;
    while (!stack.empty()) {
        auto [from, into] = stack.back();
        stack.pop_back();
        SceneObject& to = create(from->name_, into);
        to.tag_ = from->tag_;
        to.activeSelf_ = from->activeSelf_;
        // Written directly, without markDirty: a new object starts with worldDirty_ set, so its
        // world transform is computed at the first read.
        to.localPos_ = from->localPos_;
        to.localRot_ = from->localRot_;
        to.localScale_ = from->localScale_;
        // The first object popped is the original itself, so the first copy is the root.
        if (!root) root = &to;
        map.m[from] = &to;
        items.push_back({from, &to});
        // Children are created in order: push in reverse so the first child is made first.
        for (auto it = from->children_.rbegin(); it != from->children_.rend(); ++it) stack.push_back({*it, &to});
    }
    // Children were pushed in reverse, so each parent's list is reversed: put it right.
    for (auto& it : items) {
        auto& ch = it.to->children_;
        std::vector<SceneObject*> sorted;
        for (auto* fromChild : it.from->children_) sorted.push_back(map.map(const_cast<SceneObject*>(fromChild)));
        ch = sorted;
    }
    // Pass 2: components in their order. Scripts are made empty first and filled in pass 3,
    // once every copied component exists for their references to point at.
    for (auto& it : items) {
        for (auto& c : it.from->components_) {
            std::unique_ptr<Component> copy;
            if (auto* s = dynamic_cast<const Script*>(c.get())) {
                copy = s->classInfo().make();
            } else {
                const ComponentKind* kind = host_->componentKinds().find(c->typeName());
                if (!kind) throw std::logic_error(std::string("no component kind ") + c->typeName() + " to copy");
                // Objects can already be mapped here, as pass 1 is done, but mapComponent finds
                // only components copied so far.
                copy = kind->clone(*c, map);
            }
            // Set without refreshLive: wasLive_ stays false, so the first onLiveChanged comes when
            // the copy is activated in the scene.
            copy->enabled_ = c->enabled_;
            copy->owner_ = it.to;
            it.to->components_.push_back(std::move(copy));
        }
    }
    // Pass 3: script settings and state.
    for (auto& it : items) {
        for (size_t i = 0; i < it.from->components_.size(); ++i) {
            auto* s = dynamic_cast<const Script*>(it.from->components_[i].get());
            if (!s) continue;
            // The cast relies on pass 2 having added exactly one copy per component, in order, so
            // index i names the same class on both sides.
            auto& copy = static_cast<Script&>(*it.to->components_[i]);
            for (auto& f : s->classInfo().fields()) f->copy(copy, *s, map);
        }
    }
    structureChanged();
    return *root;
}

void Scene::destroyLater(SceneObject& obj) {
    if (obj.destroyed_) return;
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Marks the whole subtree at once but leaves the tree and the script lists alone; they
        // change in detachSubtree.
        o->destroyed_ = true;
        if (o->life_) o->life_->alive_ = false;  // its references read as unset from now on
        if (o->watcher_) o->watcher_->objectDestroyed(*o);
        for (auto* ch : o->children_) stack.push_back(ch);
    }
    // Only the top of the subtree is queued, as detaching it takes the descendants along.
    pendingDestroy_.push_back(&obj);
}

void Scene::detachSubtree(SceneObject& root) {
    std::vector<SceneObject*> stack{&root}, all;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto* ch : o->children_) stack.push_back(ch);
    }
    for (SceneObject* o : all) o->inScene_ = false;
    // With inScene_ cleared the whole subtree turns inactive, so live components get
    // onLiveChanged(false) before their onDetached.
    root.refreshActive();
    host_->dropCallsOf(root);
    for (SceneObject* o : all) {
        for (auto& c : o->components_) c->onDetached();
        unregisterScripts(*o);
    }
    auto& siblings = root.parent_ ? root.parent_->children_ : roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &root));
    // Sorting by address allows one pass over owned_ with a binary search for each object. It
    // loses the tree order, so it has to follow the loops above.
    std::sort(all.begin(), all.end());
    for (auto& up : owned_) {
        if (up && std::binary_search(all.begin(), all.end(), up.get())) zombies_.push_back(std::move(up));
    }
    owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
    structureChanged();
}

void Scene::flushDestroyed() {
    // Zombies stay readable until a physics step has reported their contacts' end.
    if (!zombies_.empty() && host_->stepCount() > zombieStep_) zombies_.clear();
    if (pendingDestroy_.empty()) return;
    // Taken out first, so a destroyLater made from a callback during detaching goes into the
    // emptied list and waits for the next flush.
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (SceneObject* o : pending) {
        // An object whose ancestor is also pending leaves with it.
        bool covered = false;
        // Happens when a child is destroyed before its parent: with both pending, the child is
        // skipped here and leaves in the parent's detachSubtree.
        for (SceneObject* p = o->parent_; p && !covered; p = p->parent_)
            covered = std::find(pending.begin(), pending.end(), p) != pending.end();
        if (!covered && o->inScene_) detachSubtree(*o);
    }
    // Objects detached at step count 7 survive further flushes at 7 and are freed by the first one
    // that sees 8 or more. A batch added meanwhile restarts the wait for all zombies.
    zombieStep_ = host_->stepCount();
}

// The reference stays valid as more sprites are added, because the vector moves only the pointers.
// s must not be null.
Sprite& Scene::addSprite(std::unique_ptr<Sprite> s) {
    sprites_.push_back(std::move(s));
    return *sprites_.back();
}
AudioClip& Scene::addClip(std::unique_ptr<AudioClip> c) {
    clips_.push_back(std::move(c));
    return *clips_.back();
}
// Linear search; if names repeat, the sprite added first is returned.
Sprite* Scene::sprite(const std::string& name) const {
    for (auto& s : sprites_)
        if (s->name() == name) return s.get();
    return nullptr;
}
AudioClip* Scene::clip(const std::string& name) const {
    for (auto& c : clips_)
        if (c->name() == name) return c.get();
    return nullptr;
}

}  // namespace zy
