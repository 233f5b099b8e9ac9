// The headless simulator: runs the game's session on a scene with a timeline of inputs and
// probes, frames of fixed duration, as fast as the CPU allows. Its command line and output
// formats are a contract that tests and outside checks rely on.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace zy::sim {

struct Options {
    std::string scene;  // default: the shipped main scene
    std::string prefs;  // default: in memory only
    int64_t frames = 600;
    double fps = 60.0;
    uint64_t seed = 1;
    std::string timeline;  // file, or "-" for standard input; empty: none
    bool autopilot = false;
    bool quiet = false;  // leave out the engine log; probe answers still print
    char decimal = '.';
    std::string record;              // file to record the run in; empty: none
    std::string runOut;              // file for the last finished run's recording; empty: none
    int width = 1280, height = 720;  // the screen the canvases lay out in (--size)
    SafeArea safe;                   // its insets in pixels (--safe-area)
    std::string day;                 // the date the game believes it is; empty: today (UTC)
    std::string board;               // the board's URL; empty: none
};

// Parses the command line; throws InputError for a bad argument. `help` is set for --help.
Options parseArgs(const std::vector<std::string>& args, bool& help);
std::string usage();

// Runs the whole simulation. Returns the exit code: 0, or 2 for bad input (message on err).
int run(const Options& opts, std::ostream& out, std::ostream& err);

}  // namespace zy::sim
