// The headless simulator: runs the engine on a scene with a timeline of inputs and probes.
// Its command line and output formats are a contract that tests and outside checks rely on.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/timeline.h"
#include "platform/loop/engine.h"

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
};

// Parses the command line; throws InputError for a bad argument. `help` is set for --help.
Options parseArgs(const std::vector<std::string>& args, bool& help);
std::string usage();
std::string defaultScenePath();

// A player that drives the game by itself (see autopilot.cpp).
class Autopilot {
public:
    virtual ~Autopilot() = default;
    virtual void beforeFrame(Engine& engine) = 0;
};
std::unique_ptr<Autopilot> makeAutopilot();

// Evaluates a probe expression on the running engine; throws InputError when it names nothing.
std::string evaluate(Engine& engine, const std::string& expr);

// Plays a timeline on a running engine, frame by frame (the simulator's loop and the desktop
// game's screenshot mode share it). Errors in an action or a probe throw InputError naming the
// timeline line.
class TimelinePlayer {
public:
    TimelinePlayer(Engine& engine, std::vector<Action> actions, float dt);
    ~TimelinePlayer();
    // Before engine.frame(dt()) of `frame`: lets go of last frame's taps, applies the frame's actions.
    void beforeFrame(int64_t frame);
    // After that frame: prints the answers of its print actions.
    void afterFrame(std::ostream& out);
    float dt() const;  // real duration of a frame, changed by `dt` actions

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads and parses a timeline file ("-": standard input). Throws InputError.
std::vector<Action> readTimeline(const std::string& path);

// Runs the whole simulation. Returns the exit code: 0, or 2 for bad input (message on err).
int run(const Options& opts, std::ostream& out, std::ostream& err);

}  // namespace zy::sim
