// A run's recording checked as a board would: read whole within the limits, made under this
// game's rules, every line resolved, then replayed headless (no sound, no files written) to see
// that it reaches exactly the end it records, and what its results counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zy::app {

struct RunLimits {
    int64_t maxBytes = 4 << 20;   // the recording's size
    int64_t maxFrames = 1 << 24;  // the frames it runs
    double maxSeconds = 0;        // the check's own time (wall clock) for the replay; 0: none
};

struct RunCheck {
    bool replays = false;  // parsed, resolved, replayed to exactly its recorded end state
    std::string reason;    // why not: the parser's message naming the line, "too large", ...
    std::string rules;     // the rules version the recording names
    std::optional<std::string>
        day;             // the day's road it is on (YYYY-MM-DD): its `day` line, when its road is that day's
    int64_t frames = 0;  // the replay's end: frames run, game time, state digest
    double gameTime = 0;
    std::string state;
    int32_t total = 0;  // the total the replayed run's results counted (0 when they did not)
};

// Checks `text`: headless, silent, writing no file. The reasons: "too large: ...", "too long:
// ...", "another version: ...", "not a recording: ...", the parser's "<line>: ..." or a line that
// names nothing, "no end: ...", "does not replay: ...", "took too long: ...".
RunCheck checkRun(const std::string& text, const RunLimits& limits = {});

}  // namespace zy::app
