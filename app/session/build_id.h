// What a recording is made by: the recording format and the rules version (rules_version.h), as
// its first line names them. A recording replays exactly only under the rules it names; one of
// another version is kept as it is, said to be made by an older (or newer) version, and not played.
#pragma once

#include <string>

#include "app/session/rules_version.h"

namespace zy::app {

constexpr int kRecordingFormat = 3;  // 3: the rules version, a run's head (`carry`), `day`

// A recording's first line: "# zirhli-yol recording <format> rules <version>".
std::string recordingFirstLine();
// Whether `text` starts as a recording does (any format).
bool isRecording(const std::string& text);

struct RecordingOrigin {
    enum Kind { ours, older, newer, unreadable, notRecording } kind = notRecording;
    std::string rules;  // the version it names ("1"; older formats: "format 2")
    std::string why;    // for older, newer, unreadable: what the player and the log are told
};
RecordingOrigin recordingOrigin(const std::string& text);
// Throws InputError "<label>: ..." when `text` is a recording this game cannot replay exactly
// (another version's, or a first line that says none): it is left as it is, not played. A
// timeline that is no recording (no such first line) passes.
void checkRecordingVersion(const std::string& text, const std::string& label);

}  // namespace zy::app
