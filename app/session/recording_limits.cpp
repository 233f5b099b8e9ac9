// A recording's limits and its whole-file check.
#include "app/session/recording_limits.h"

#include <algorithm>

#include "app/session/build_id.h"
#include "app/session/frame_code.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"

namespace zy::app {

// Accepts a recording's text or throws an InputError that starts with the label. The checks run
// from cheap to costly: size, first line and version come before parsing, and the length in frames
// last, since it needs the parsed actions. recordingFrames() takes that length from the end line
// read by recordedEnd(), or else from the actions.
std::vector<Action> checkedRecording(const std::string& text, const std::string& label, int64_t maxBytes,
                                     int64_t maxFrames) {
    if (static_cast<int64_t>(text.size()) > maxBytes)
        throw InputError(label + ": too large: a recording is at most " + std::to_string(maxBytes) +
                         " bytes, this is " + std::to_string(text.size()));
    if (!isRecording(text))
        throw InputError(label + ": it is not a recording of this game (its first line does not say so)");
    checkRecordingVersion(text, label);
    std::vector<Action> actions = parseTimeline(text, label);
    const int64_t frames = recordingFrames(text, actions);
    if (frames > maxFrames)
        throw InputError(label + ": too long: a recording runs at most " + std::to_string(maxFrames) +
                         " frames, this runs " + std::to_string(frames));
    return actions;
}

std::string recordedEnd(const std::string& text) {
    // The last end line counts if there are several.
    const size_t at = text.rfind("\n# end: ");
    if (at == std::string::npos) return {};
    // 8 is the length of the searched text, line break included.
    const size_t from = at + 8, to = text.find('\n', from);
    std::string end = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    // A file with CRLF line ends leaves a '\r' here.
    if (!end.empty() && end.back() == '\r') end.pop_back();
    return end;
}

int64_t recordingFrames(const std::string& text, const std::vector<Action>& actions) {
    const std::string end = recordedEnd(text);
    int64_t n = 0;
    // The end line's first word is the length if it is a number above zero.
    if (readNumber(end.substr(0, end.find(' ')), n) && n > 0) return n;
    n = 0;
    // Frame numbers are bounded by the parser (kMaxTimelineFrame): these sums cannot overflow.
    for (const Action& a : actions) {
        // Frames count from 0, so an action at frame 9 needs 10. A `frames` line at 600 holding
        // 600 frames gives 1200.
        n = std::max(n, a.frame + 1);
        if (a.verb == "frames") n = std::max(n, a.frame + static_cast<int64_t>(a.codedFrames));
    }
    return n;
}

int64_t firstPress(const std::vector<Action>& actions) {
    // -1 stands for no press yet, since 0 is a real frame; with no press at all the result is 0.
    int64_t first = -1;
    for (const Action& a : actions)
        if (a.verb == "click" || a.verb == "press" || a.verb == "tap" || a.verb == "keydown" ||
            (a.verb == "pad" && a.args[0] != "connected"))  // a pad plugged in is no press
            first = first < 0 ? a.frame : std::min(first, a.frame);
    return std::max<int64_t>(first, 0);
}

}  // namespace zy::app
