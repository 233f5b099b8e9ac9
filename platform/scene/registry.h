// The registry of script classes: for each class its name, its settings (fields the scene and
// the simulator may read and write), its state fields (readable by probes) and its methods
// callable by name (callLater, on-screen controls, the simulator's `call`).
//
// A class describes itself once, in a static `describe(ClassBuilder<T>&)`:
//     static void describe(ClassBuilder<SürüsYap>& c) {
//         c.setting("hız", &SürüsYap::hız);
//         c.state("dönme", &SürüsYap::dönme);
//         c.method("Dur", &SürüsYap::Dur);
//     }
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/errors.h"
#include "platform/scene/asset.h"
#include "platform/scene/ref.h"
#include "platform/scene/script.h"

namespace zy {

// Turns scene-file and timeline values into objects, components and assets.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // JSON "@id" reference (or, in a timeline, an object name). nullptr when unknown.
    virtual SceneObject* object(const std::string& ref) = 0;
    virtual Sprite* sprite(const std::string& name) = 0;
    virtual AudioClip* clip(const std::string& name) = 0;
};

std::string formatFloat(float v);  // shortest round-trip text
std::string formatVec3(Vec3 v);

// One field of a script class, type-erased.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    const std::string& name() const { return name_; }
    bool isSetting() const { return setting_; }
    // Sets the field from a scene-file value; throws InputError with the reason.
    virtual void fromJson(Script& s, const nlohmann::json& v, RefResolver& r) const = 0;
    // Sets the field from timeline text; throws InputError with the reason.
    virtual void fromText(Script& s, const std::string& text, RefResolver& r) const = 0;
    virtual std::string print(const Script& s) const = 0;
    // The component a reference field points at (nullptr for other kinds or when unset).
    virtual Component* component(const Script&) const { return nullptr; }
    virtual void bindName(Script&) const {}
    // Copies the field of a cloned script; references into the copied subtree follow the copy.
    virtual void copy(Script& dst, const Script& src, const ObjectMap& map) const = 0;

protected:
    FieldAccess(std::string name, bool setting) : name_(std::move(name)), setting_(setting) {}

private:
    std::string name_;
    bool setting_;
};

enum Hook : unsigned {
    HookCreate = 1u << 0,
    HookSceneStart = 1u << 1,
    HookFrame = 1u << 2,
    HookPhysicsStep = 1u << 3,
    HookTrigger = 1u << 4,
    HookContactBegin = 1u << 5,
    HookContactStay = 1u << 6,
    HookContactEnd = 1u << 7,
    HookPress = 1u << 8,
    HookRelease = 1u << 9,
    HookQuit = 1u << 10,
};

class ClassInfo {
public:
    const std::string& name() const { return name_; }
    unsigned hooks() const { return hooks_; }
    bool has(Hook h) const { return (hooks_ & h) != 0; }
    // Keeps its onFrame while the engine is paused (a pause controller); no other hook runs then.
    bool framesWhilePaused() const { return framesWhilePaused_; }
    const FieldAccess* field(const std::string& n) const;
    const std::vector<std::unique_ptr<FieldAccess>>& fields() const { return fields_; }
    using Method = std::function<void(Script&)>;
    const Method* method(const std::string& n) const;
    std::unique_ptr<Script> make() const;

private:
    template <class T>
    friend class ClassBuilder;
    friend class Registry;
    std::string name_;
    unsigned hooks_ = 0;
    bool framesWhilePaused_ = false;
    std::function<std::unique_ptr<Script>()> factory_;
    std::vector<std::unique_ptr<FieldAccess>> fields_;
    std::map<std::string, Method> methods_;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsRefVector : std::false_type {};
template <class T>
struct IsRefVector<std::vector<Ref<T>>> : std::true_type {};

std::string jsonKind(const nlohmann::json& v);

// Value conversions for one field type.
template <class V>
struct Conv;

template <>
struct Conv<int32_t> {
    static int32_t fromJson(const nlohmann::json& v, RefResolver&);
    static int32_t fromText(const std::string& t, RefResolver&);
    static std::string print(int32_t v) { return std::to_string(v); }
};
template <>
struct Conv<float> {
    static float fromJson(const nlohmann::json& v, RefResolver&);
    static float fromText(const std::string& t, RefResolver&);
    static std::string print(float v) { return formatFloat(v); }
};
template <>
struct Conv<bool> {
    static bool fromJson(const nlohmann::json& v, RefResolver&);
    static bool fromText(const std::string& t, RefResolver&);
    static std::string print(bool v) { return v ? "true" : "false"; }
};
template <>
struct Conv<std::string> {
    static std::string fromJson(const nlohmann::json& v, RefResolver&);
    static std::string fromText(const std::string& t, RefResolver&) { return t; }
    static std::string print(const std::string& v) { return v; }
};
template <>
struct Conv<Vec3> {
    static Vec3 fromJson(const nlohmann::json& v, RefResolver&);
    static Vec3 fromText(const std::string& t, RefResolver&);
    static std::string print(Vec3 v) { return formatVec3(v); }
};
template <>
struct Conv<Quat> {  // written as Euler degrees [x, y, z]
    static Quat fromJson(const nlohmann::json& v, RefResolver&);
    static Quat fromText(const std::string& t, RefResolver&);
    static std::string print(Quat q);
};

SceneObject* resolveObject(const nlohmann::json& v, RefResolver& r);
SceneObject* resolveObjectText(const std::string& t, RefResolver& r);
[[noreturn]] void missingComponent(const SceneObject& o, const char* type);

// Components name their type in a `kType` constant; scripts use their class name at run time.
template <class T, class = void>
struct TypeLabel {
    static const char* get() { return "script"; }
};
template <class T>
struct TypeLabel<T, std::void_t<decltype(T::kType)>> {
    static const char* get() { return T::kType; }
};

template <class T>
struct Conv<Ref<T>> {
    static T* pick(SceneObject* o) {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return o;
        } else {
            T* c = o->get<T>();
            if (!c) missingComponent(*o, TypeLabel<T>::get());
            return c;
        }
    }
    static Ref<T> fromJson(const nlohmann::json& v, RefResolver& r) {
        if constexpr (std::is_same_v<T, Sprite>) {
            if (v.is_null()) return {};
            if (!v.is_string()) throw InputError("expected a sprite name, found " + jsonKind(v));
            Sprite* s = r.sprite(v.get<std::string>());
            if (!s) throw InputError("unknown sprite '" + v.get<std::string>() + "'");
            return s;
        } else if constexpr (std::is_same_v<T, AudioClip>) {
            if (v.is_null()) return {};
            if (!v.is_string()) throw InputError("expected a clip name, found " + jsonKind(v));
            AudioClip* c = r.clip(v.get<std::string>());
            if (!c) throw InputError("unknown clip '" + v.get<std::string>() + "'");
            return c;
        } else {
            return pick(resolveObject(v, r));
        }
    }
    static Ref<T> fromText(const std::string& t, RefResolver& r) {
        if constexpr (std::is_same_v<T, Sprite>) {
            Sprite* s = r.sprite(t);
            if (!s && !t.empty()) throw InputError("unknown sprite '" + t + "'");
            return s;
        } else if constexpr (std::is_same_v<T, AudioClip>) {
            AudioClip* c = r.clip(t);
            if (!c && !t.empty()) throw InputError("unknown clip '" + t + "'");
            return c;
        } else {
            return pick(resolveObjectText(t, r));
        }
    }
    static std::string print(const Ref<T>& v) {
        if (!v) return "";
        if constexpr (std::is_same_v<T, SceneObject>)
            return v.get()->name();
        else if constexpr (std::is_base_of_v<Asset, T>)
            return v.get()->name();
        else
            return v.get()->object().name();
    }
};

template <class E>
struct Conv<std::vector<E>> {
    static std::vector<E> fromJson(const nlohmann::json& v, RefResolver& r) {
        if (!v.is_array()) throw InputError("expected a list, found " + jsonKind(v));
        std::vector<E> out;
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                out.push_back(Conv<E>::fromJson(v[i], r));
            } catch (const InputError& e) {
                throw InputError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        return out;
    }
    static std::vector<E> fromText(const std::string& t, RefResolver& r);
    static std::string print(const std::vector<E>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Conv<E>::print(v[i]);
        return s + "]";
    }
};

std::vector<std::string> splitList(const std::string& t);

template <class E>
std::vector<E> Conv<std::vector<E>>::fromText(const std::string& t, RefResolver& r) {
    std::vector<E> out;
    for (auto& part : splitList(t)) out.push_back(Conv<E>::fromText(part, r));
    return out;
}

template <class T, class V>
class MemberField : public FieldAccess {
public:
    MemberField(std::string name, bool setting, V T::*m) : FieldAccess(std::move(name), setting), m_(m) {}
    void fromJson(Script& s, const nlohmann::json& v, RefResolver& r) const override {
        assign(s, Conv<V>::fromJson(v, r));
    }
    void fromText(Script& s, const std::string& t, RefResolver& r) const override {
        assign(s, Conv<V>::fromText(t, r));
    }
    std::string print(const Script& s) const override { return Conv<V>::print(static_cast<const T&>(s).*m_); }
    Component* component(const Script& s) const override {
        if constexpr (IsRef<V>::value) {
            using Target = typename IsRef<V>::Target;
            if constexpr (std::is_base_of_v<Component, Target>) return (static_cast<const T&>(s).*m_).get();
        }
        return nullptr;
    }
    void bindName(Script& s) const override {
        if constexpr (IsRef<V>::value) (static_cast<T&>(s).*m_).bindName(name().c_str());
    }
    void copy(Script& dst, const Script& src, const ObjectMap& map) const override {
        const V& from = static_cast<const T&>(src).*m_;
        V& to = static_cast<T&>(dst).*m_;
        if constexpr (IsRef<V>::value) {
            to = remap(from, map);
        } else if constexpr (IsRefVector<V>::value) {
            to.clear();
            for (auto& e : from) {
                to.push_back(remap(e, map));
                to.back().bindName(name().c_str());
            }
        } else {
            to = from;
        }
    }

private:
    V T::*m_;
    template <class R>
    static R remap(const R& r, const ObjectMap& map) {
        using Target = typename IsRef<R>::Target;
        if constexpr (std::is_same_v<Target, SceneObject>)
            return R(map.map(r.get()));
        else if constexpr (std::is_base_of_v<Component, Target>)
            return R(map.mapComponent(r.get()));
        else
            return r;
    }
    void assign(Script& s, V v) const {
        V& field = static_cast<T&>(s).*m_;
        if constexpr (IsRef<V>::value) {
            field = v.get();  // keeps the field's bound name
        } else if constexpr (IsRefVector<V>::value) {
            field = std::move(v);
            for (auto& e : field) e.bindName(name().c_str());
        } else {
            field = std::move(v);
        }
    }
};

// True when T declares its own version of a hook (its type is then a member of T, not Script).
#define ZY_OVERRIDES(T, hook) (!std::is_same_v<decltype(&T::hook), decltype(&Script::hook)>)

}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}
    // A field the scene (and the simulator's `set`) may fill in.
    template <class V>
    ClassBuilder& setting(const char* name, V T::*m) {
        info_.fields_.push_back(std::make_unique<detail::MemberField<T, V>>(name, true, m));
        return *this;
    }
    // Private state: readable by probes and writable by the simulator, never by the scene.
    template <class V>
    ClassBuilder& state(const char* name, V T::*m) {
        info_.fields_.push_back(std::make_unique<detail::MemberField<T, V>>(name, false, m));
        return *this;
    }
    // A method without arguments, callable by name.
    ClassBuilder& method(const char* name, void (T::*m)()) {
        info_.methods_[name] = [m](Script& s) { (static_cast<T&>(s).*m)(); };
        return *this;
    }

    // This class's onFrame runs while the engine is paused too.
    ClassBuilder& framesWhilePaused() {
        info_.framesWhilePaused_ = true;
        return *this;
    }

private:
    ClassInfo& info_;
};

class Registry {
public:
    template <class T>
    void add(const char* name) {
        auto info = std::make_unique<ClassInfo>();
        info->name_ = name;
        info->factory_ = [] { return std::unique_ptr<Script>(new T()); };
        unsigned h = 0;
        if (ZY_OVERRIDES(T, onCreate)) h |= HookCreate;
        if (ZY_OVERRIDES(T, onSceneStart)) h |= HookSceneStart;
        if (ZY_OVERRIDES(T, onFrame)) h |= HookFrame;
        if (ZY_OVERRIDES(T, onPhysicsStep)) h |= HookPhysicsStep;
        if (ZY_OVERRIDES(T, onTriggerEntry)) h |= HookTrigger;
        if (ZY_OVERRIDES(T, onContactBegin)) h |= HookContactBegin;
        if (ZY_OVERRIDES(T, onContactStay)) h |= HookContactStay;
        if (ZY_OVERRIDES(T, onContactEnd)) h |= HookContactEnd;
        if (ZY_OVERRIDES(T, onPress)) h |= HookPress;
        if (ZY_OVERRIDES(T, onRelease)) h |= HookRelease;
        if (ZY_OVERRIDES(T, onQuit)) h |= HookQuit;
        info->hooks_ = h;
        ClassBuilder<T> b(*info);
        T::describe(b);
        insert(std::move(info));
    }
    const ClassInfo* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    void insert(std::unique_ptr<ClassInfo> info);
    std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace zy
