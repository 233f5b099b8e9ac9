// The words the advertisement stand-in's card shows while a video plays before the restart.
#pragma once

#include "platform/ui/ui_draw.h"

namespace zy::game {

inline AdCardText adCardText() { return {"Reklam", "Oyun birazdan sürüyor"}; }

}  // namespace zy::game
