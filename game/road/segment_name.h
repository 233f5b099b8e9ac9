// How the road tells its segments apart: by the first letter of the object's name, counted as
// the original tooling did, in UTF-16 code units ('P' a piece, 'x' the empty segment, 'İ' the
// item rows, ...).
#pragma once

#include "platform/scene/scene_object.h"

namespace zy::game {

// First UTF-16 code unit of the object's name (0 for an empty name).
char16_t firstNameUnit(const SceneObject& o);

}  // namespace zy::game
