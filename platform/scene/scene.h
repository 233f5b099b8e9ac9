// Scene: owns every object of the loaded scene, keeps scene order, the scripts by hook, and the
// objects waiting for destruction. Knows nothing of files (see loader/scene_loader).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/asset.h"
#include "platform/scene/scene_object.h"

namespace zy {

class AudioBackend;
class ComponentKinds;
class PhysicsWorld;
class Script;
struct Services;

// What the parts of a scene need of the loop that runs it (the Engine). The scene, its objects
// and the components below the loop (physics, audio, render and UI models, services) reach the
// loop only through this, so they build without it; scripts reach the engine's named services
// (engine/services.h) through services(), never the loop itself.
class SceneHost {
public:
    virtual Services& services() = 0;
    virtual PhysicsWorld& physics() = 0;
    virtual AudioBackend* audioBackend() const = 0;
    virtual double time() const = 0;
    virtual uint64_t stepCount() const = 0;
    virtual SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation) = 0;
    // The kinds of component the scene may hold: how a copy of each is made.
    virtual const ComponentKinds& componentKinds() const = 0;
    // Every sound is held where it is (a pause, the advertisement card): none plays to the player.
    virtual bool soundsHeld() const = 0;
    // A script became live or was added: its onSceneStart is due.
    virtual void queueStart(Script& s) = 0;
    // The subtree of root leaves the scene: its delayed calls are dropped.
    virtual void dropCallsOf(const SceneObject& root) = 0;

protected:
    ~SceneHost() = default;
};

class Scene {
public:
    explicit Scene(SceneHost& host);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& services() const { return host_->services(); }
    SceneHost& host() const { return *host_; }

    // Makes a new object, a root unless `parent` is given. It is not live until addToScene.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Makes the objects of a finished subtree part of the scene: registers scripts, wakes components.
    void addToScene(SceneObject& root);
    // Deep copy of an object with its children, components and scripts (settings copied,
    // references inside the copied subtree pointing at the copies).
    SceneObject& clone(const SceneObject& original, SceneObject* parent = nullptr);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every object, in scene order (depth first). Rebuilt after structural changes.
    const std::vector<SceneObject*>& objects() const;
    SceneObject* find(std::string_view name) const;      // first in scene order, active or not
    SceneObject* findByTag(std::string_view tag) const;  // first active in scene order

    // Scripts in scene order (creation order for run-time copies).
    const std::vector<Script*>& scripts() const { return scripts_; }
    const std::vector<Script*>& frameScripts() const { return frameScripts_; }
    const std::vector<Script*>& stepScripts() const { return stepScripts_; }

    // Deferred destruction: the object leaves the scene at the end of the frame.
    void destroyLater(SceneObject& obj);
    void flushDestroyed();

    // Assets by name.
    Sprite& addSprite(std::unique_ptr<Sprite> s);
    AudioClip& addClip(std::unique_ptr<AudioClip> c);
    Sprite* sprite(const std::string& name) const;
    AudioClip* clip(const std::string& name) const;
    const std::vector<std::unique_ptr<Sprite>>& sprites() const { return sprites_; }
    const std::vector<std::unique_ptr<AudioClip>>& clips() const { return clips_; }

    // Components of one kind that want to be found without walking the scene (camera-shake
    // receivers, audio sources, cameras). Registered by the components themselves.
    template <class T>
    std::vector<T*>& registry();

private:
    friend class SceneObject;
    SceneHost* host_;
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> roots_;
    mutable std::vector<SceneObject*> order_;
    mutable bool orderDirty_ = true;
    std::vector<Script*> scripts_, frameScripts_, stepScripts_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<std::unique_ptr<SceneObject>> zombies_;  // freed once a physics step has passed
    uint64_t zombieStep_ = 0;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::vector<std::unique_ptr<AudioClip>> clips_;
    struct RegistryBase {
        virtual ~RegistryBase() = default;
    };
    template <class T>
    struct TypedRegistry : RegistryBase {
        std::vector<T*> items;
    };
    std::vector<std::pair<const void*, std::unique_ptr<RegistryBase>>> registries_;

    void registerScripts(SceneObject& o);
    void unregisterScripts(SceneObject& o);
    void detachSubtree(SceneObject& o);
    void structureChanged() { orderDirty_ = true; }
};

template <class T>
std::vector<T*>& Scene::registry() {
    static const char key = 0;
    for (auto& [k, r] : registries_)
        if (k == &key) return static_cast<TypedRegistry<T>*>(r.get())->items;
    registries_.emplace_back(&key, std::make_unique<TypedRegistry<T>>());
    return static_cast<TypedRegistry<T>*>(registries_.back().second.get())->items;
}

}  // namespace zy
