// Probe expressions and object lookups as timelines write them (`print <expr>`, `<object>`).
#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace zy::app {

// An object by name (the first in scene order, active or not), or "#<tag>": the first active
// object with that tag. nullptr when there is none.
SceneObject* findObject(Engine& engine, const std::string& name);
// The first script of a class on an object; nullptr when there is none.
Script* scriptByClass(SceneObject& object, const std::string& className);
// Evaluates a probe expression on the running engine; throws InputError when it names nothing.
std::string evaluate(Engine& engine, const std::string& expr);
// A digest (16 hex digits) of the whole state: frames, steps and game time, every object's name,
// activity and pose, every body's velocity, every script's fields and the preferences store.
// Two runs with the same digest are, as far as anything can read, in the same state.
std::string stateDigest(Engine& engine);

}  // namespace zy::app
