// Ref<T>: a reference setting of a script (an object, a component or an asset).
// Dereferencing an unset Ref throws MissingReference naming the field, so a broken scene
// stops only the hook that touched it. A Ref to an object, or to a component of one, reads as
// unset from the moment the object is destroyed: it shares the object's LifeMark, which outlives
// the object, so testing or reading it never touches freed memory. Assets live as long as their
// scene and carry no mark.
#pragma once

#include <string>
#include <type_traits>

#include "platform/foundation/errors.h"
#include "platform/scene/scene_object.h"

namespace zy {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) { point(p); }   // NOLINT: implicit from a pointer, like a plain reference setting
    Ref(T& r) { point(&r); }  // NOLINT
    ~Ref() { release(); }

    Ref& operator=(T* p) {
        point(p);
        return *this;
    }
    Ref& operator=(T& r) {
        point(&r);
        return *this;
    }
    // Assigning another Ref copies the target, never the field name of this setting.
    Ref(const Ref& o) : field_(o.field_) { share(o); }
    Ref& operator=(const Ref& o) {
        if (this != &o) share(o);
        return *this;
    }

    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* p = get();
        if (!p) throw MissingReference(std::string("missing reference '") + field_ + "'");
        return *p;
    }
    // The target, or nullptr when unset or when its object has been destroyed.
    T* get() const { return mark_ && !mark_->alive() ? nullptr : p_; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator!=(const Ref& o) const { return get() != o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    // The registry names each Ref setting once per script instance.
    void bindName(const char* field) { field_ = field; }
    const char* fieldName() const { return field_; }

private:
    T* p_ = nullptr;
    LifeMark* mark_ = nullptr;
    const char* field_ = "(unnamed)";

    static LifeMark* markOf(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<SceneObject, T> || std::is_base_of_v<Component, T>)
            return p->lifeMark();
        else
            return nullptr;
    }
    void point(T* p) {
        LifeMark* m = markOf(p);
        if (m) m->hold();
        release();
        p_ = p;
        mark_ = m;
    }
    void share(const Ref& o) {
        if (o.mark_) o.mark_->hold();
        release();
        p_ = o.p_;
        mark_ = o.mark_;
    }
    void release() {
        if (mark_) mark_->drop();
        mark_ = nullptr;
    }
};

}  // namespace zy
