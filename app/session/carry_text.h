// A run's head: what the engine carries from the session before into the run (CarryOver), as
// timeline lines `0 carry <item> <values>` that a replay of the run alone restores before it
// loads the scene. Every item is written; an unknown item or a bad value is refused.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zy::app {

// The lines' text after the frame number ("carry clock 120 40 3 0.8 2.0166667").
std::vector<std::string> carryLines(const CarryOver& c);
// Reads one line's arguments (the item and its values) into `c`; false with `why`.
bool readCarry(const std::vector<std::string>& args, CarryOver& c, std::string& why);

}  // namespace zy::app
