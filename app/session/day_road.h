// The day's road: the one rule that makes a date's road, the same on every device. A run on the
// road of day D ("YYYY-MM-DD", UTC) starts from the scene load that begins it with the engine's
// random generator seeded with the 64-bit FNV-1a hash of the text "zirhli-yol day D"; its
// recording's head then carries `day D` and, in its `carry random` line, that seed's state, so
// whoever replays it can tell that it is that day's road (dayRoadOf).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/session/timeline.h"
#include "platform/foundation/random.h"

namespace zy::app {

uint64_t dayRoadSeed(const std::string& day);        // FNV-1a 64 of "zirhli-yol day " + day
Random::State dayRoadState(const std::string& day);  // the generator's state at the run's load
// Today's date in UTC, "YYYY-MM-DD", from the system's clock; and the day before a date.
std::string utcToday();
std::string dayBefore(const std::string& day);
// The day whose road a run's recording is on: its head's `day D` when its carried generator
// state is D's road's; none for an ordinary run (or a head that claims a day its state is not).
std::optional<std::string> dayRoadOf(const std::vector<Action>& recording);

}  // namespace zy::app
