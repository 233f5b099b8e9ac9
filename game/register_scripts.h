// Every script class the scenes may use: the game's own and the engine's.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

// Adds every game script class and the engine's script components (CameraShake) to `r`.
void registerScripts(Registry& r);
// A registry with every class, built once.
const Registry& scriptRegistry();

}  // namespace zy::game
