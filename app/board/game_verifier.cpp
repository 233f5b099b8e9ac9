// The game's replay of a submitted run, for the board: the session's own check of a run's
// recording (app/session/run_check.h: read within the limits, every line resolved, replayed headless
// to its recorded end, its results' total), under this build's rules version.
#include <string>

#include "app/board/verifier.h"
#include "app/session/rules_version.h"
#include "app/session/run_check.h"

namespace zy::board {

namespace {

// A replay over the memory cap throws std::bad_alloc through here: the verify mode says so.
RunVerdict replay(const std::string& text, const RunLimits& limits) {
    const app::RunCheck c = app::checkRun(text, {limits.maxBytes, limits.maxFrames, limits.maxSeconds});
    return RunVerdict{c.replays, c.reason, c.rules, c.day, c.frames, c.gameTime, c.state, c.total};
}

}  // namespace

Verifier gameVerifier() { return Verifier{replay, std::to_string(app::kRulesVersion)}; }

}  // namespace zy::board
