// SceneObject: a node of the scene tree with a name, a tag, an active flag, a transform and
// components. Component: the base of every part an object can carry (scripts included).
// Objects are owned by their Scene; scripts and components only hold pointers to them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/math.h"

namespace zy {

class Scene;
class SceneObject;

// Whether an object is still there, shared by the object and every Ref to it or to one of its
// components: it outlives the object, so a Ref can tell the object is gone without reading freed
// memory. Counted by hand (only the main thread touches a scene's references).
class LifeMark {
public:
    bool alive() const { return alive_; }
    void hold() { ++refs_; }
    void drop() {
        if (--refs_ == 0) delete this;
    }

private:
    friend class Scene;
    friend class SceneObject;
    LifeMark() = default;
    ~LifeMark() = default;
    unsigned refs_ = 1;  // the object's own hold, and one for each Ref
    bool alive_ = true;
};

// Maps objects of an original subtree to their copies while cloning.
class ObjectMap {
public:
    virtual ~ObjectMap() = default;
    // The copy of `o` when o lies in the copied subtree, otherwise o itself.
    virtual SceneObject* map(SceneObject* o) const = 0;
    template <class T>
    T* mapComponent(T* c) const;
};

class Component {
public:
    virtual ~Component() = default;

    SceneObject& object() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool live() const;
    // Sets the flag without notifying (copies made before they join the scene).
    void setEnabledQuiet(bool on) { enabled_ = on; }
    // Short type name used in logs and probes ("RigidBody", "AudioSource", a script's class).
    virtual const char* typeName() const = 0;
    // Its object's life mark (nullptr before it is attached to an object).
    LifeMark* lifeMark() const;

protected:
    // Called when live() changes (activation of the object or a parent, enabling, destruction).
    virtual void onLiveChanged(bool /*live*/) {}
    // Called once, right after the owning object and its components are in the scene.
    virtual void onAttached() {}
    // Called once before the component is freed (its object was destroyed or the scene unloaded).
    virtual void onDetached() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool wasLive_ = false;
    void refreshLive();
};

// Told of every change of an object's world transform (its own or an ancestor's) as it happens:
// each bump of transformVersion() calls it; and of the object's destruction (Scene::destroyLater
// on it or an ancestor), when destroyed() turns true. The physics world watches the objects of
// its colliders and bodies this way instead of looking at every one of them each step.
class TransformWatcher {
public:
    virtual void transformChanged(SceneObject& o) = 0;
    virtual void objectDestroyed(SceneObject& o) = 0;

protected:
    ~TransformWatcher() = default;
};

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Identity
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    Scene& scene() const { return *scene_; }

    // Activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool destroyed() const { return destroyed_; }
    // Shared with the references to this object and its components; dead from the moment the
    // object is destroyed (Scene::destroyLater on it or an ancestor), long before it is freed.
    LifeMark* lifeMark() const;

    // Hierarchy
    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject& child(size_t i) const { return *children_.at(i); }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents keeping the local transform.
    void setParent(SceneObject* p);
    // The n-th ancestor (1 = parent), or nullptr.
    SceneObject* ancestor(int n) const;

    // Transform: local values are relative to the parent; world values are derived.
    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    // Moves by v turned by the object's world rotation (own axes, not scaled).
    void translateSelf(Vec3 v);
    // Turns by Euler degrees about the object's own axes.
    void rotateSelf(Vec3 eulerDegrees);
    // World point of a local point (scale, rotation and position of the whole chain).
    Vec3 toWorld(Vec3 local) const;
    // Bumped on every change of this object's world transform (own or inherited).
    unsigned transformVersion() const { return transformVersion_; }
    // One watcher per object (nullptr: none).
    TransformWatcher* transformWatcher() const { return watcher_; }
    void setTransformWatcher(TransformWatcher* w) { watcher_ = w; }
    // Asks for the memory a transform write touches, a few objects ahead of a pass that writes
    // many of them (they lie scattered over the heap). Changes nothing.
    void prefetchTransform() const {
        __builtin_prefetch(&parent_, 0);
        __builtin_prefetch(&localPos_, 1);
        __builtin_prefetch(&transformVersion_, 1);
        __builtin_prefetch(&worldDirty_, 1);
    }

    // Components
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& r = *c;
        attach(std::move(c));
        return r;
    }
    void attach(std::unique_ptr<Component> c);

    // Position of this object in scene order (depth-first); stable between structural changes.
    size_t sceneIndex() const { return sceneIndex_; }

private:
    friend class Scene;
    friend class Component;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool inScene_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{0.0f};
    Quat localRot_ = identityQuat();
    Vec3 localScale_{1.0f};
    size_t sceneIndex_ = 0;
    unsigned transformVersion_ = 1;
    TransformWatcher* watcher_ = nullptr;
    mutable LifeMark* life_ = nullptr;  // made when the first reference asks for it

    // Cached world transform, rebuilt lazily when dirty.
    mutable bool worldDirty_ = true;
    mutable Vec3 worldPos_{0.0f};
    mutable Quat worldRot_ = identityQuat();
    mutable Vec3 worldScale_{1.0f};
    void updateWorld() const;
    void markDirty();
    void refreshActive();
};

inline LifeMark* Component::lifeMark() const { return owner_ ? owner_->lifeMark() : nullptr; }

template <class T>
T* ObjectMap::mapComponent(T* c) const {
    if (!c) return nullptr;
    SceneObject* o = map(&c->object());
    return o == &c->object() ? c : o->template get<T>();
}

}  // namespace zy
