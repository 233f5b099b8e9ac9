// The audio components a scene file may name: AudioSource.
#pragma once

#include "platform/scene/component_kinds.h"

namespace zy {

void registerAudioKinds(ComponentKinds& kinds);

}  // namespace zy
