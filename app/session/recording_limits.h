// A recording's limits and its whole-file check: what every reader of a recording (the
// simulator, a watch, the best run, the board's check) goes through before a frame of it plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/session/timeline.h"

namespace zy::app {

constexpr int64_t kMaxRecordingBytes = int64_t{4} << 20;   // 4 MiB
constexpr int64_t kMaxRecordingFrames = int64_t{1} << 24;  // about 77 hours at 60 frames a second

// The recording checked whole: no larger than `maxBytes`, a recording made under this game's rules
// (build_id.h), every line parsed and no frame at or beyond `maxFrames`. Throws InputError
// "<label>: ..." (the parser's "<label>:<line>: ..."), saying which limit or line.
std::vector<Action> checkedRecording(const std::string& text, const std::string& label,
                                     int64_t maxBytes = kMaxRecordingBytes, int64_t maxFrames = kMaxRecordingFrames);
// The frames a recording runs: its `# end:` line's, or up to its last line's frame.
int64_t recordingFrames(const std::string& text, const std::vector<Action>& actions);
// The first frame with a press of a control or a key (the start screen before it is idle); 0
// when there is none.
int64_t firstPress(const std::vector<Action>& actions);
// The `# end:` line's text after "# end: ", empty when there is none.
std::string recordedEnd(const std::string& text);

}  // namespace zy::app
