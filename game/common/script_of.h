// Fetching another object's script by class, with the error a broken scene deserves.
#pragma once

#include <string>

#include "platform/core/errors.h"
#include "platform/core/scene_object.h"

namespace zy::game {

// The first script of class T on `o`; throws MissingReference naming the object and the class.
template <class T>
T& scriptOf(const SceneObject& o, const char* className) {
    if (T* s = o.get<T>()) return *s;
    throw MissingReference("no " + std::string(className) + " script on object '" + o.name() + "'");
}

}  // namespace zy::game
