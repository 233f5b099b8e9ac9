// AnaDüğme: on a screen's main control (BAŞLA, DEVAM, TEKRAR, HAYIR). Enter, Space or a gamepad's
// A presses it, as a tap at its centre would: only while it is shown, takes presses and is not
// covered by another screen (the exit question over the pause panel). Keeps its onFrame while
// paused, for the pause panel's control. During a run no main control shows, so Space and A still
// only fire.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

struct AnaDüğme : Script {
    static void describe(ClassBuilder<AnaDüğme>& c) { c.framesWhilePaused(); }
    void onFrame() override;
};

}  // namespace zy::game
