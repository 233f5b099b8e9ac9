// Lookups a script makes on another object: one of its components or one of its scripts by class,
// or one of its ancestors.
// A lookup that finds nothing throws MissingReference naming the object and what was looked for,
// so only the hook that made it stops (the engine logs one line and goes on).
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/errors.h"
#include "platform/scene/scene_object.h"

namespace zy::game {

// The first component (or script) of type T on `o`; `what` names it in the error.
template <class T>
T& need(const SceneObject& o, std::string_view what) {
    if (T* c = o.get<T>()) return *c;
    throw MissingReference("'" + o.name() + "' has no " + std::string(what));
}

// The n-th ancestor of `o` (3: a hazard's segment root); `what` names it in the error.
inline SceneObject& needAncestor(const SceneObject& o, int n, std::string_view what) {
    if (SceneObject* a = o.ancestor(n)) return *a;
    throw MissingReference("'" + o.name() + "' has no " + std::string(what));
}

}  // namespace zy::game
