// The rendering components a scene file may name: MeshRenderer, SpriteRenderer, ParticleSystem,
// Camera and Light.
#pragma once

#include "platform/scene/component_kinds.h"

namespace zy {

void registerRenderKinds(ComponentKinds& kinds);

}  // namespace zy
