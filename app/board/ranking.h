// The board's ranking rules: which verified runs go on a day's board, and the reason for the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/board/verifier.h"

namespace zy::board {

// The reasons a run is refused, as GET /api/runs/ID says them.
namespace reasons {
inline constexpr const char* otherDay = "another day's road";
inline constexpr const char* otherVersion = "another version";
inline constexpr const char* noReplay = "does not replay";
inline constexpr const char* totalDiffers = "total differs";
inline constexpr const char* tooLarge = "too large";
inline constexpr const char* duplicate = "already on the board";
inline constexpr const char* unverifiable = "could not be verified";  // its replays never came to an end
}  // namespace reasons

struct Outcome {
    bool ranked = false;
    std::string reason;              // empty when ranked
    std::optional<std::string> day;  // the board it goes on (the recording's day)
    int32_t total = 0;               // the replayed total
    std::string state;               // the replay's end state: one ranked run per state
};

// A run of `bytes` claimed `claimed` and was sent at `sentMs` (ms since the epoch). It is ranked
// when it is within the limits, of the server's rules version, a run of the day's road of the day it was sent
// or the day before (UTC), replays to its end state and its total is the claimed one.
Outcome decide(const RunVerdict& v, int64_t bytes, int64_t claimed, int64_t sentMs, const std::string& rules,
               const RunLimits& limits);

// The UTC date (YYYY-MM-DD) of a moment in ms since the epoch, and of the day before it.
std::string utcDay(int64_t ms);
std::string dayBefore(int64_t ms);
// Whether `s` is a real date written YYYY-MM-DD.
bool isDay(const std::string& s);

}  // namespace zy::board
