// Recorder: writes what a run receives (its seed, its device, the store it starts with, every
// frame's real duration, every input) as a timeline that the simulator replays to the same engine
// log and the same final preferences. Frame times and the main keys go in `frames` lines (see
// frame_code.h); everything else is a line of its own. The first line names the format and the
// rules version (see build_id.h), so a version that cannot replay it exactly refuses it. A run's
// recording (the best run, --run-out) starts at the scene load that began the run, its frames
// numbered from there, with what the engine carried into it in its head (carry_text.h).
//
// To a file, it writes as the run goes into "<file>.part" beside the file and renames that over
// the file when the run ends: the file is never destroyed before the run has read what it needs,
// and a run that dies leaves the old file and the part it recorded. In memory, it keeps the text
// for the best run (snapshot).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session/frame_code.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"

namespace zy::app {

class Recorder {
public:
    // To a file: opens "<path>.part"; throws InputError naming the file when it cannot be written.
    // `program` names the front end in the file's header.
    Recorder(const std::string& path, const std::string& program);
    // In memory.
    explicit Recorder(const std::string& program);
    ~Recorder();

    // Before the scene loads: the header, the seed, the device (a timeline's `device` line, as
    // deviceLine writes it), the store as the run starts with it and the head's other lines
    // (`carry`, `day`: written after the frame number 0). Frames from `firstFrame` on are
    // recorded, numbered from it; `run`: the header says it is one run of a session.
    void begin(uint64_t seed, char decimalSeparator, const std::string& device, const Prefs& store,
               const std::vector<std::string>& head = {}, int64_t firstFrame = 0, bool run = false);
    // One action of `frame`, as a timeline writes it after the frame number ("click Start").
    void action(int64_t frame, const std::string& text);
    // A key goes down or up before `frame`.
    void key(int64_t frame, Key key, bool down);
    // A comment line, for what the timeline cannot say.
    void note(const std::string& text);
    // The real duration of `frame`, after its actions.
    void frameTime(int64_t frame, float dt);
    // The run is over after `frames` frames: fills in the replay command's --frames and writes
    // where the run ended (game time and the state's digest), which a replay's recording repeats.
    // To a file: puts the file in place (throws InputError when it cannot).
    void finish(int64_t frames, const std::string& end);
    // In memory: the recording so far, complete, as if the run ended after `frames` frames at `end`;
    // a playback of it shows it from frame `from` (the start of the run it ends with).
    std::string snapshot(int64_t frames, const std::string& end);
    int64_t firstFrame() const { return base_; }

private:
    std::string path_, partPath_, program_;
    int64_t base_ = 0;  // the session's frame that is the recording's frame 0
    std::unique_ptr<std::ostream> out_;
    std::ostringstream* memory_ = nullptr;  // out_, when in memory
    std::streampos framesAt_ = -1;          // where the header's --frames value goes
    std::optional<FrameEncoder> coded_;
    int64_t codedFrom_ = 0;
    int toggles_ = 0;           // coded keys changed before the coming frame
    bool textInFrame_ = false;  // a line of the coming frame is written: later keys are lines too
    bool finished_ = false;

    void flushCoded();
};

// The file a recording is written to must not be one the run reads: throws InputError naming
// both when `recordPath`, or the "<recordPath>.part" written first, is the same file (by
// identity, not spelling: another path to it, a symbolic link) as one of `inputs` (what, path;
// an empty path is skipped). `option` names the option in the message ("--record").
void checkRecordTarget(const std::string& recordPath, const std::vector<std::pair<std::string, std::string>>& inputs,
                       const std::string& option = "--record", bool withPart = true);

}  // namespace zy::app
