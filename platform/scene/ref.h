// Ref<T>: a reference setting of a script (an object, a component or an asset).
// Dereferencing an unset Ref throws MissingReference naming the field, so a broken scene
// stops only the hook that touched it.
#pragma once

#include <string>

#include "platform/foundation/errors.h"

namespace zy {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) {}   // NOLINT: implicit from a pointer, like a plain reference setting
    Ref(T& r) : p_(&r) {}  // NOLINT

    Ref& operator=(T* p) {
        p_ = p;
        return *this;
    }
    Ref& operator=(T& r) {
        p_ = &r;
        return *this;
    }
    // Assigning another Ref copies the target, never the field name of this setting.
    Ref(const Ref& o) : p_(o.p_), field_(o.field_) {}
    Ref& operator=(const Ref& o) {
        p_ = o.p_;
        return *this;
    }

    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        if (!p_) throw MissingReference(std::string("missing reference '") + field_ + "'");
        return *p_;
    }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ref& o) const { return p_ == o.p_; }
    bool operator!=(const Ref& o) const { return p_ != o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

    // The registry names each Ref setting once per script instance.
    void bindName(const char* field) { field_ = field; }
    const char* fieldName() const { return field_; }

private:
    T* p_ = nullptr;
    const char* field_ = "(unnamed)";
};

}  // namespace zy
