// The desktop game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/render_scale.h"
#include "platform/ui/ui.h"

namespace zy::desktop {

struct Options {
    std::string scene;               // default: the shipped main scene
    std::string prefs;               // default: Prefs::defaultPath()
    std::string timeline;            // actions and probes as zirhli-sim takes them; empty: none
    std::string screenshot;          // PNG to write after the last frame; empty: none
    std::string record;              // the run's recording (a timeline); empty: none
    std::string watch;               // a recording (a best run) to play back first; empty: none
    int64_t frames = -1;             // frames to run before exiting; -1: until closed
    int width = 1280, height = 720;  // window (or screenshot) size in pixels
    SafeArea safe;                   // insets the on-screen controls keep clear of (--safe-area)
    int msaa = -1;                   // samples; -1: 4 for screenshots and on a card, none in software
    std::optional<uint64_t> seed;    // default: from the clock (1 for screenshots and benches)
    std::optional<char> decimal;     // default: the user's locale
    bool bench = false;              // fixed 1/60 s frames, no vsync, figures at the end
    bool passes = false;             // with --bench: time each drawing pass too
    bool autopilot = false;
    bool mute = false;
    bool shadows = true;
    std::optional<RenderSettings> render;  // --render-scale; default: auto, fixed 1 for screenshots and benches
    bool fullscreen = false;
    bool dev = false;   // the developer keys S, K, L, G reach the game
    std::string day;    // the date the game believes it is; empty: today (UTC)
    std::string board;  // the board's URL; empty: none (its controls do not show)
};

// Throws InputError for a bad argument; `help` is set for --help.
Options parseArgs(const std::vector<std::string>& args, bool& help);
std::string usage();

}  // namespace zy::desktop
