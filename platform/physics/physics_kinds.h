// The physics components a scene file may name: RigidBody and BoxCollider.
#pragma once

#include "platform/scene/component_kinds.h"

namespace zy {

void registerPhysicsKinds(ComponentKinds& kinds);

}  // namespace zy
