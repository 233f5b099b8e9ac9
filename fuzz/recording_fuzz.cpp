// Fuzz target: the recording reader. An input is read as a run's recording is by the board and
// by a watch: checked whole (limits, version, every line), resolved on the shipped scene and
// replayed to its end within a few hundred frames. A clean refusal is a reason; a crash, an
// exception other than a refusal or undefined behaviour is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/session/build_id.h"
#include "app/session/run_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Most inputs lose the first line early; give every input a chance to be read as ours.
    if (!text.empty() && (text[0] & 1)) text = zy::app::recordingFirstLine() + "\n" + text.substr(1);
    zy::app::RunLimits limits;
    limits.maxBytes = 1 << 16;
    limits.maxFrames = 300;  // a replay stays short
    const zy::app::RunCheck c = zy::app::checkRun(text, limits);
    if (!c.replays && c.reason.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
