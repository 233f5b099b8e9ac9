// The service components a scene file may name: ObjectPool.
#pragma once

#include "platform/scene/component_kinds.h"

namespace zy {

void registerServicesKinds(ComponentKinds& kinds);

}  // namespace zy
