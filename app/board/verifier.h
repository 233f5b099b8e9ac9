// The board's verification seam: what the server asks of a submitted run, and the verdict it gets.
// The server's ranking rules (ranking.h) read only this; how a recording is replayed lives behind
// it, in one file (game_verifier.cpp), so that the replay can be swapped whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zy::board {

// What one verification may take.
struct RunLimits {
    int64_t maxBytes = 4 << 20;   // the recording's size
    int64_t maxFrames = 1 << 24;  // the frames it runs
    double maxSeconds = 0;        // wall time of the replay; 0: no limit
};

// What a replay found. `replays`: it ran to its recording's end state; `reason` says why not.
struct RunVerdict {
    bool replays = false;
    std::string reason;
    std::string rules;               // the rules version the recording names (empty: none)
    std::optional<std::string> day;  // the day's road it is a run of (YYYY-MM-DD), if any
    int64_t frames = 0;              // the frames it runs (as its end line says)
    double gameTime = 0;
    std::string state;  // where the replay ended (its end line: frames, game time, state digest)
    int32_t total = 0;  // the results' total of the replayed run
};

using VerifyFn = std::function<RunVerdict(const std::string& text, const RunLimits& limits)>;

// A verifier: the replay and the rules version of the game it replays with.
struct Verifier {
    VerifyFn check;
    std::string rules;
};

// The game's own replay (game_verifier.cpp): headless, no window, no sound, no files written.
Verifier gameVerifier();

}  // namespace zy::board
