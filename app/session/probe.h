// Probe expressions and object lookups as timelines write them (`print <expr>`, `<object>`).
#pragma once

#include <string>

#include "platform/loop/engine.h"

namespace zy::app {

// An object by name (the first in scene order, active or not), or "#<tag>": the first active
// object with that tag. nullptr when there is none.
SceneObject* findObject(Engine& engine, const std::string& name);
// The first script of a class on an object; nullptr when there is none.
Script* scriptByClass(SceneObject& object, const std::string& className);
// Evaluates a probe expression on the running engine; throws InputError when it names nothing.
std::string evaluate(Engine& engine, const std::string& expr);

}  // namespace zy::app
