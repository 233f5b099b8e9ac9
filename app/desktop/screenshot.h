// The desktop game's --screenshot: the last frame, drawn off screen, as a PNG file.
#pragma once

#include <string>

#include "platform/gl/gl_target.h"

namespace zy::desktop {

// Writes what `target` holds (w × h pixels) to `path`; false when the file cannot be written.
bool writeScreenshot(const std::string& path, GlTarget& target, int w, int h);

}  // namespace zy::desktop
