// The game's build as a recording names it: a digest of the scene's files and of the rules'
// sources. A recording replays exactly only on the build it names; any other refuses it.
#pragma once

#include <optional>
#include <string>

namespace zy::app {

constexpr int kRecordingFormat = 2;  // 2: `frames` and `device` lines

// "<scene digest>-<rules digest>" for the scene file at `scenePath` (with the prefabs beside it).
// The scene's digest reads the files' JSON text without the white space between its tokens, so
// the same documents packed for the page give the same digest.
std::string buildId(const std::string& scenePath);
// The digest of the rules' sources, made by the build (cmake/rules_version.cmake).
const char* rulesVersion();

// A recording's first line: "# zirhli-yol recording <format> build <build>".
std::string recordingFirstLine(const std::string& build);
// Throws InputError when `text` (read from `label`) is a recording of another format or build:
// the message says which and that the recording is left as it is. A timeline that is not a
// recording (no such first line) passes.
void checkRecordingBuild(const std::string& text, const std::string& label, const std::string& build);
// Whether `text` starts as a recording does.
bool isRecording(const std::string& text);

}  // namespace zy::app
