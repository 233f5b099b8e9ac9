// The built-in player (--autopilot): it presses start, steers around what is ahead, fires at
// enemy tanks, and presses restart once the results are shown.
#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/foundation/input.h"

namespace zy::app {

// The doors a player's inputs go through (a session, which records them).
class Controls {
public:
    virtual ~Controls() = default;
    virtual void setKey(Key key, bool down) = 0;   // the key's state from now on
    virtual void click(SceneObject& control) = 0;  // a tap on an on-screen control
};

class Autopilot {
public:
    virtual ~Autopilot() = default;
    // Before each frame: reads the engine, plays through `controls`; never writes the scene.
    virtual void beforeFrame(Engine& engine, Controls& controls) = 0;
};
std::unique_ptr<Autopilot> makeAutopilot();

}  // namespace zy::app
