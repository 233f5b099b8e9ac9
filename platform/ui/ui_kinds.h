// The UI components a scene file may name: Canvas, Text, Image and Button.
#pragma once

#include "platform/scene/component_kinds.h"

namespace zy {

void registerUiKinds(ComponentKinds& kinds);

}  // namespace zy
