// How the road tells its segments apart: by the first UTF-16 code unit of the object's name ('P' a
// piece, 'x' the empty segment, 'İ' the item rows, ...); a letter outside the Basic Multilingual
// Plane gives its high surrogate, a broken UTF-8 start U+FFFD.
#pragma once

#include "platform/scene/scene_object.h"

namespace zy::game {

// First UTF-16 code unit of the object's name (0 for an empty name).
char16_t firstNameUnit(const SceneObject& o);

}  // namespace zy::game
