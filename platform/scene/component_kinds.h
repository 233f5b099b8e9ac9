// The table of component kinds a scene file may name: for each kind its name (the component's
// `kType`), what it builds and how it reads its fields. Each layer that owns components fills the
// table from a file of its own (physics_kinds, audio_kinds, ...); the loader walks it and never
// names a component itself. A field's default is the value a new component already has, so it is
// written once, in the component.
//
//     kinds.add<Light>([](Light& l, ComponentFields& f) {
//         l.color = f.color("color", l.color);
//         l.intensity = f.number("intensity", l.intensity);
//     });
//
// Not here: the file format, prefabs, ids and the messages' file and JSON path (the loader's).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/errors.h"
#include "platform/foundation/math.h"
#include "platform/scene/asset.h"
#include "platform/scene/scene_object.h"

namespace zy {

// The fields of one component (or one entry of a list inside it) in a scene file. Every read
// takes the key and the value to keep when the key is absent (the component's own); a value of
// the wrong kind stops the load with the file, the JSON path of the key and what is wrong. A key
// no read asked for is an unknown key.
class ComponentFields {
public:
    virtual ~ComponentFields() = default;
    virtual bool has(const char* key) = 0;  // given in the file (and so a known key)
    virtual float number(const char* key, float current) = 0;
    virtual int integer(const char* key, int current) = 0;  // a 32-bit integer
    virtual bool flag(const char* key, bool current) = 0;
    virtual std::string text(const char* key, const std::string& current) = 0;
    virtual Vec3 vec3(const char* key, Vec3 current) = 0;   // [x, y, z]
    virtual Quat euler(const char* key, Quat current) = 0;  // Euler degrees [x, y, z]
    virtual glm::vec2 vec2(const char* key, glm::vec2 current) = 0;
    virtual glm::vec4 color(const char* key, glm::vec4 current) = 0;  // "#rrggbb", "#rrggbbaa", [r, g, b, a]
    virtual void flags3(const char* key, bool out[3]) = 0;            // [x, y, z] of true or false
    // An asset by name; "" is none.
    virtual Sprite* sprite(const char* key, Sprite* current) = 0;
    virtual AudioClip* clip(const char* key, AudioClip* current) = 0;
    // A reference "@id" to an object of the file, handed to `set` once the whole file is read.
    virtual void object(const char* key, std::function<void(SceneObject*)> set) = 0;
    // A list of objects (`what` names one in messages: "a mesh part"), each read by `each`.
    virtual void list(const char* key, const char* what, const std::function<void(ComponentFields&)>& each) = 0;
    // An object of keys of its own (`what` names them in messages: "anchor, pivot, offset and
    // size"), read by `each`.
    virtual void group(const char* key, const char* what, const std::function<void(ComponentFields&)>& each) = 0;
    // Stops the load at the key (nullptr: at the component itself).
    [[noreturn]] void fail(const char* key, const std::string& reason) { throw error(key, reason); }
    // The error fail() throws: the file, the JSON path of the key and the reason.
    virtual InputError error(const char* key, const std::string& reason) const = 0;

    // One of a few names: `"scale" must be fit or shortSide` otherwise.
    template <class E>
    E choice(const char* key, E current, std::initializer_list<std::pair<const char*, E>> names);
};

class ComponentKind {
public:
    using Build = std::function<Component&(SceneObject&, ComponentFields&)>;
    ComponentKind(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
    const std::string& name() const { return name_; }
    // Adds a new component of this kind to `o` and fills it from `fields`.
    Component& build(SceneObject& o, ComponentFields& fields) const { return build_(o, fields); }

private:
    std::string name_;
    Build build_;
};

class ComponentKinds {
public:
    // The kind T::kType: adds a T to the object, then `read` fills it.
    template <class T>
    void add(std::function<void(T&, ComponentFields&)> read) {
        insert(T::kType, [read = std::move(read)](SceneObject& o, ComponentFields& f) -> Component& {
            T& c = o.add<T>();
            read(c, f);
            return c;
        });
    }
    const ComponentKind* find(const std::string& name) const;
    std::vector<std::string> names() const;  // sorted

private:
    void insert(const char* name, ComponentKind::Build build);  // a name given twice is a fault of the build
    std::map<std::string, std::unique_ptr<ComponentKind>> kinds_;
};

namespace detail {
std::string choiceList(const std::vector<const char*>& names);  // "a, b or c"
}

template <class E>
E ComponentFields::choice(const char* key, E current, std::initializer_list<std::pair<const char*, E>> names) {
    if (!has(key)) return current;
    const std::string given = text(key, "");
    std::vector<const char*> all;
    for (auto& [name, value] : names) {
        if (given == name) return value;
        all.push_back(name);
    }
    fail(key, "\"" + std::string(key) + "\" must be " + detail::choiceList(all));
}

}  // namespace zy
