// The table of component kinds a scene may hold: for each kind its name (the component's `kType`),
// the word probes call it by, and one table of its properties (name, type, default, check) that
// loads it from scene files, copies it into a clone, answers probes and is what the reference
// lists. A kind may also ask for a frame hook and check the recipes of an asset kind. Each layer
// that owns components fills the table from a file of its own (physics_kinds, audio_kinds, ...);
// the loader, the scene's copies and the probes walk it and never name a component themselves.
// A property's default is the value a new component already has, so it is written once, in the
// component.
//
//     kinds.add<Light>("light")                   // probes: O.light.intensity
//         .field("color", &Light::color)
//         .field("intensity", &Light::intensity, [](const float& v) {
//             return v < 0 ? "\"intensity\" must not be negative" : "";   // the check, if any
//         });
//
// Not here: the file format, prefabs, ids and the messages' file and JSON path (the loader's).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/errors.h"
#include "platform/foundation/math.h"
#include "platform/scene/asset.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace zy {

class Scene;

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
    E choice(const char* key, E current, const std::vector<std::pair<const char*, E>>& names);
};

// What a frame hands the kinds' frame hooks.
struct FrameTick {
    float realDt = 0.0f;  // the frame's real duration
    bool held = false;    // the loop holds what runs on real time (a pause, the advertisement card)
};

// One property of a kind. A key of scene files when it reads, copied into a clone when it copies,
// a probe's answer when it prints; its default is a new component's value as a probe prints it.
struct ComponentProperty {
    std::string name;
    std::string type;          // as the reference calls it: number, integer, flag, text, vec2, vec3, ...
    std::string defaultValue;  // "" when it has none to print
    std::function<void(Component&, ComponentFields&)> read;                    // empty: not in scene files
    std::function<void(Component&, const Component&, const ObjectMap&)> copy;  // empty: a clone starts anew
    std::function<std::string(const Component&)> print;                        // empty: no probe reads it
};

class ComponentKind {
public:
    const std::string& name() const { return name_; }
    const std::string& probeName() const { return probeName_; }  // "body" in `O.body.velocity`
    const std::vector<ComponentProperty>& properties() const { return properties_; }
    const ComponentProperty* property(const std::string& name) const;
    // Adds a new component of this kind to `o` and fills it from `fields`, then checks it.
    Component& build(SceneObject& o, ComponentFields& fields) const;
    // A new component with the copied properties of `original` (references into the copied
    // subtree follow the copy), not yet on an object.
    std::unique_ptr<Component> clone(const Component& original, const ObjectMap& map) const;
    // A probe's answer: `enabled` or a property that prints; nothing for another name.
    std::optional<std::string> probe(const Component& c, const std::string& property) const;
    const std::function<void(Scene&, const FrameTick&)>& frameHook() const { return frameHook_; }

private:
    template <class T>
    friend class KindBuilder;
    friend class ComponentKinds;
    std::string name_, probeName_;
    std::function<std::unique_ptr<Component>()> make_;
    std::vector<ComponentProperty> properties_;
    std::vector<std::function<void(Component&, ComponentFields&)>> checks_;
    std::function<void(Scene&, const FrameTick&)> frameHook_;
};

namespace detail {
std::string choiceList(const std::vector<const char*>& names);  // "a, b or c"
std::string printValue(float v);
std::string printValue(int v);
std::string printValue(bool v);
std::string printValue(const std::string& v);
std::string printValue(Vec3 v);
std::string printValue(Quat v);  // Euler degrees
std::string printValue(glm::vec2 v);
std::string printValue(glm::vec4 v);
std::string printValue(const Ref<Sprite>& v);
std::string printValue(const Ref<AudioClip>& v);
std::string printValue(const Ref<SceneObject>& v);

// How a property of one value type is named, read from a scene file and copied.
template <class V>
struct KindValue;
template <>
struct KindValue<float> {
    static constexpr const char* kType = "number";
    static float read(ComponentFields& f, const char* k, float c) { return f.number(k, c); }
};
template <>
struct KindValue<int> {
    static constexpr const char* kType = "integer";
    static int read(ComponentFields& f, const char* k, int c) { return f.integer(k, c); }
};
template <>
struct KindValue<bool> {
    static constexpr const char* kType = "flag";
    static bool read(ComponentFields& f, const char* k, bool c) { return f.flag(k, c); }
};
template <>
struct KindValue<std::string> {
    static constexpr const char* kType = "text";
    static std::string read(ComponentFields& f, const char* k, const std::string& c) { return f.text(k, c); }
};
template <>
struct KindValue<Vec3> {
    static constexpr const char* kType = "vec3";
    static Vec3 read(ComponentFields& f, const char* k, Vec3 c) { return f.vec3(k, c); }
};
template <>
struct KindValue<Quat> {
    static constexpr const char* kType = "euler";
    static Quat read(ComponentFields& f, const char* k, Quat c) { return f.euler(k, c); }
};
template <>
struct KindValue<glm::vec2> {
    static constexpr const char* kType = "vec2";
    static glm::vec2 read(ComponentFields& f, const char* k, glm::vec2 c) { return f.vec2(k, c); }
};
template <>
struct KindValue<glm::vec4> {
    static constexpr const char* kType = "color";
    static glm::vec4 read(ComponentFields& f, const char* k, glm::vec4 c) { return f.color(k, c); }
};
template <>
struct KindValue<Ref<Sprite>> {
    static constexpr const char* kType = "sprite";
    static Ref<Sprite> read(ComponentFields& f, const char* k, const Ref<Sprite>& c) { return f.sprite(k, c.get()); }
};
template <>
struct KindValue<Ref<AudioClip>> {
    static constexpr const char* kType = "clip";
    static Ref<AudioClip> read(ComponentFields& f, const char* k, const Ref<AudioClip>& c) {
        return f.clip(k, c.get());
    }
};
}  // namespace detail

// A property's check: "" when the value will do, otherwise why not (the load stops at its key).
template <class V>
using PropertyCheck = std::function<std::string(const V&)>;

// Fills in one kind. Properties are read, copied and listed in the order they are given.
template <class T>
class KindBuilder {
public:
    explicit KindBuilder(ComponentKind& kind) : kind_(kind) {}

    // A value property the component keeps in a member.
    template <class V>
    KindBuilder& field(const char* name, V T::*m, std::type_identity_t<PropertyCheck<V>> check = {}) {
        return value<V>(
            name, [m](const T& c) { return c.*m; }, [m](T& c, V v) { c.*m = std::move(v); }, std::move(check));
    }
    // A value property behind a getter and a setter (the setter may tell its world of the change).
    template <class V, class G, class S>
    KindBuilder& field(const char* name, G get, S set, PropertyCheck<V> check = {}) {
        return value<V>(
            name, [get](const T& c) -> V { return get(c); }, [set](T& c, V v) { set(c, std::move(v)); },
            std::move(check));
    }
    // A reference "@id" to an object; a clone's follows the copy when it points into the copied subtree.
    KindBuilder& object(const char* name, Ref<SceneObject> T::*m) {
        ComponentProperty p = base(name, "object");
        p.read = [m, key = std::string(name)](Component& c, ComponentFields& f) {
            T& t = static_cast<T&>(c);
            f.object(key.c_str(), [&t, m](SceneObject* o) { t.*m = o; });
        };
        p.copy = [m](Component& d, const Component& s, const ObjectMap& map) {
            static_cast<T&>(d).*m = map.map((static_cast<const T&>(s).*m).get());
        };
        p.print = [m](const Component& c) { return detail::printValue(static_cast<const T&>(c).*m); };
        return add(std::move(p));
    }
    // One of a few names.
    template <class E>
    KindBuilder& choice(const char* name, E T::*m, std::vector<std::pair<const char*, E>> names) {
        std::string words;
        for (auto& [w, v] : names) {
            if (!words.empty()) words += '|';
            words += w;
        }
        ComponentProperty p = base(name, words);
        p.read = [m, names, key = std::string(name)](Component& c, ComponentFields& f) {
            T& t = static_cast<T&>(c);
            t.*m = f.choice(key.c_str(), t.*m, names);
        };
        p.copy = [m](Component& d, const Component& s, const ObjectMap&) {
            static_cast<T&>(d).*m = static_cast<const T&>(s).*m;
        };
        p.print = [m, names](const Component& c) -> std::string {
            for (auto& [w, v] : names)
                if (v == static_cast<const T&>(c).*m) return w;
            return "";
        };
        return add(std::move(p));
    }
    // A property of a shape of its own (a list, a group of keys): how it reads, how it copies
    // and, when a probe may read it, how it prints.
    KindBuilder& custom(const char* name, const char* type, std::function<void(T&, ComponentFields&)> read,
                        std::function<void(T&, const T&)> copy, std::function<std::string(const T&)> print = {}) {
        ComponentProperty p = base(name, type);
        p.read = [read = std::move(read)](Component& c, ComponentFields& f) { read(static_cast<T&>(c), f); };
        p.copy = [copy = std::move(copy)](Component& d, const Component& s, const ObjectMap&) {
            copy(static_cast<T&>(d), static_cast<const T&>(s));
        };
        if (print) p.print = wrapPrint(std::move(print));
        return add(std::move(p));
    }
    // What a probe may read of the component's life that no scene file sets (a body's velocity).
    KindBuilder& state(const char* name, const char* type, std::function<std::string(const T&)> print) {
        ComponentProperty p = base(name, type);
        p.print = wrapPrint(std::move(print));
        return add(std::move(p));
    }
    // A check over the whole component once every key is read (f.fail names the key).
    KindBuilder& check(std::function<void(const T&, ComponentFields&)> c) {
        kind_.checks_.push_back([c = std::move(c)](Component& t, ComponentFields& f) { c(static_cast<T&>(t), f); });
        return *this;
    }
    // Runs once every frame after the scripts' onFrame, paused or not (FrameTick says which).
    KindBuilder& everyFrame(std::function<void(Scene&, const FrameTick&)> hook) {
        kind_.frameHook_ = std::move(hook);
        return *this;
    }

private:
    ComponentKind& kind_;

    static ComponentProperty base(const char* name, std::string type) {
        ComponentProperty p;
        p.name = name;
        p.type = std::move(type);
        return p;
    }
    static std::function<std::string(const Component&)> wrapPrint(std::function<std::string(const T&)> print) {
        return [print = std::move(print)](const Component& c) { return print(static_cast<const T&>(c)); };
    }
    KindBuilder& add(ComponentProperty p) {
        if (p.print) {
            T fresh;
            p.defaultValue = p.print(fresh);
        }
        kind_.properties_.push_back(std::move(p));
        return *this;
    }
    template <class V>
    KindBuilder& value(const char* name, std::function<V(const T&)> get, std::function<void(T&, V)> set,
                       PropertyCheck<V> check) {
        ComponentProperty p = base(name, detail::KindValue<V>::kType);
        p.read = [get, set, check = std::move(check), key = std::string(name)](Component& c, ComponentFields& f) {
            T& t = static_cast<T&>(c);
            V v = detail::KindValue<V>::read(f, key.c_str(), get(t));
            if (check && f.has(key.c_str()))
                if (std::string why = check(v); !why.empty()) f.fail(key.c_str(), why);
            set(t, std::move(v));
        };
        p.copy = [get, set](Component& d, const Component& s, const ObjectMap&) {
            set(static_cast<T&>(d), get(static_cast<const T&>(s)));
        };
        p.print = [get](const Component& c) { return detail::printValue(get(static_cast<const T&>(c))); };
        return add(std::move(p));
    }
};

class ComponentKinds {
public:
    // The kind T::kType, called `probeName` by probes (`O.<probeName>.<property>`).
    template <class T>
    KindBuilder<T> add(const char* probeName) {
        ComponentKind& k = insert(T::kType, probeName);
        k.make_ = [] { return std::unique_ptr<Component>(new T()); };
        return KindBuilder<T>(k);
    }
    const ComponentKind* find(const std::string& name) const;
    const ComponentKind* findByProbeName(const std::string& word) const;
    std::vector<std::string> names() const;  // sorted
    // Every kind's frame hook, in the order the kinds were added.
    void runFrameHooks(Scene& scene, const FrameTick& tick) const;

    // The check of an asset kind's recipes (a sprite the renderer could not draw, a clip the
    // synthesiser could not make), given by the layer that makes them; throws InputError.
    using RecipeCheck = std::function<void(const nlohmann::json&)>;
    void setSpriteCheck(RecipeCheck c) { spriteCheck_ = std::move(c); }
    void setClipCheck(RecipeCheck c) { clipCheck_ = std::move(c); }
    void checkSprite(const nlohmann::json& recipe) const;
    void checkClip(const nlohmann::json& recipe) const;

private:
    ComponentKind& insert(const char* name, const char* probeName);  // a name given twice is a fault of the build
    std::map<std::string, std::unique_ptr<ComponentKind>> kinds_;
    std::vector<const ComponentKind*> order_;
    RecipeCheck spriteCheck_, clipCheck_;
};

template <class E>
E ComponentFields::choice(const char* key, E current, const std::vector<std::pair<const char*, E>>& names) {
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
