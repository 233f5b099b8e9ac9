// SceneLoader: builds a Scene from a JSON scene file and the prefab files it names.
//
// A scene file:  {"assets": {"sprites": {name: recipe}, "clips": {name: recipe}}, "objects": [object]}
// An object:     {"id", "name", "tag", "active", "position", "rotation" (Euler degrees), "scale",
//                 "components": [{"type": ..., ...}], "scripts": [{"class", "enabled", "settings"}],
//                 "children": [object]}
// A prefab use:  {"prefab": "prefabs/x.json", "id", <root keys to override>,
//                 "overrides": {"Child/Grandchild": {<keys to override>}}}
//   Overrides merge into the prefab's JSON: plain keys replace, "components" and "scripts" given
//   as objects keyed by type or class merge into the first component of that type or script of
//   that class. A prefab file is {"object": object} (with optional "assets").
// A component's "type" names a kind of the component table (scene/component_kinds.h), which
// reads its other keys; "enabled" is the loader's own.
// References are "@id". Ids are scoped per prefab use: "@a" looks in the current prefab use
// first, then outwards; "@use/a" names id a inside the prefab use with id "use".
// Errors: InputError "<file>: <JSON path>: <reason>"; the scene being built is then discarded.
// Every failure a load can meet (bad JSON, numbers beyond a 32-bit float, wrong types anywhere,
// the limits below) ends as that one error; nothing else escapes.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/component_kinds.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace zy {

// Bounds that stop a broken or hostile file quickly, far above any real scene (scene/README.md).
struct SceneLimits {
    size_t fileBytes = 16u << 20;           // one scene or prefab file
    int jsonDepth = 128;                    // arrays and objects nested in one file
    int objectDepth = 64;                   // objects nested as children, through prefabs
    size_t objects = 100000;                // objects one load makes, prefab copies included
    size_t prefabBytes = size_t{64} << 20;  // prefab file text instantiated, summed over every use
};

// The components of the engine's layers, each layer's registered from its own file
// (registerPhysicsKinds, registerAudioKinds, registerUiKinds, registerRenderKinds,
// registerServicesKinds).
const ComponentKinds& engineComponentKinds();

class SceneLoader {
public:
    // `registry` knows the script classes, `kinds` the components; both must outlive the loader.
    explicit SceneLoader(const Registry& registry, const ComponentKinds& kinds = engineComponentKinds(),
                         SceneLimits limits = {})
        : registry_(registry), kinds_(kinds), limits_(limits) {}
    // Builds the objects of the file into `scene` (not yet added: the engine adds them).
    void build(const std::string& path, Scene& scene);
    // The same from JSON in memory; prefab paths are relative to baseDir.
    void buildJson(const nlohmann::json& doc, const std::string& fileLabel, const std::string& baseDir, Scene& scene);

    // A build() in steps, for a front end that must answer between them (a page's thread): the
    // same reading, checks and objects, in the same order, a slice of the work at a time. Where
    // the file's text has the plain shape of a scene, its top-level objects are parsed one at a
    // time too; otherwise (and to name a JSON fault exactly) it is parsed whole in one step.
    class Steps {
    public:
        // The loader, `path` and `scene` must outlive the steps.
        Steps(const SceneLoader& loader, std::string path, Scene& scene);
        ~Steps();
        Steps(const Steps&) = delete;
        Steps& operator=(const Steps&) = delete;
        // Works until `budget` has passed (one piece of work at least) and says whether more is
        // left. The step that says no has built into `scene` what build() would have; a step
        // throws the InputError build() would have thrown, and the scene is then to be discarded.
        bool step(std::chrono::steady_clock::duration budget);

    private:
        struct State;
        std::unique_ptr<State> s_;
    };

private:
    const Registry& registry_;
    const ComponentKinds& kinds_;
    SceneLimits limits_;
};

}  // namespace zy
