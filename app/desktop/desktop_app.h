// The desktop game: a GLFW window with a GL ES 3.0 context, the renderer, OpenAL sound and the
// keyboard and mouse, around the same session the simulator runs.
#pragma once

#include <chrono>

#include "app/desktop/options.h"

namespace zy::desktop {

// Runs the game until the window closes (or the frames run out). Returns the exit code: 0, 1 when
// there is no display or no GL ES 3.0 window, 2 for a bad scene, timeline or screenshot file.
int run(const Options& opts, std::chrono::steady_clock::time_point started);

}  // namespace zy::desktop
