// Recorder: writes what a run receives (its seed, the store it starts with, every frame's real
// duration, every input) as a timeline that the simulator replays to the same engine log and
// the same final preferences. It writes as the run goes into "<file>.part" beside the file and
// renames that over the file when the run ends: the file is never destroyed before the run has
// read what it needs, and a run that dies leaves the old file and the part it recorded.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/prefs.h"

namespace zy::app {

class Recorder {
public:
    // Opens "<path>.part"; throws InputError naming the file when it cannot be written.
    // `program` names the front end in the file's header.
    Recorder(const std::string& path, const std::string& program);
    ~Recorder();

    // Before the scene loads: the header, the seed and the store as the run starts with it.
    void begin(uint64_t seed, char decimalSeparator, const Prefs& store);
    // One action of `frame`, as a timeline writes it after the frame number ("keydown Left").
    void action(int64_t frame, const std::string& text);
    // A comment line, for what the timeline cannot say.
    void note(const std::string& text);
    // The real duration of `frame`; written when it differs from the frame before.
    void frameTime(int64_t frame, float dt);
    // The run is over after `frames` frames: fills in the replay command's --frames and writes
    // where the run ended (game time and the state's digest), which a replay's recording repeats.
    void finish(int64_t frames, const std::string& end);

private:
    std::string path_, partPath_, program_;
    std::ofstream out_;
    std::streampos framesAt_ = -1;  // where the header's --frames value goes
    std::optional<float> lastDt_;
    bool finished_ = false;
};

// The file a recording is written to must not be one the run reads: throws InputError naming
// both when `recordPath` is the same file (by identity, not spelling: another path to it, a
// symbolic link) as one of `inputs` (what, path; an empty path is skipped).
void checkRecordTarget(const std::string& recordPath, const std::vector<std::pair<std::string, std::string>>& inputs);

}  // namespace zy::app
