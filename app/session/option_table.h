// The options of the three front ends (the desktop game, the simulator, the browser page) in one
// table: each option's name, the form of its value, its check and its help, and which front ends
// take it. A front end reads its command line (the page: its URL's parameters, passed on as
// arguments) with readOptions and prints its help with optionHelp, so an option two of them share
// reads, refuses and prints the same everywhere. What the values mean stays with each front end:
// it takes what was given from OptionValues and fills in its own defaults.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/render_scale.h"
#include "platform/ui/ui.h"

namespace zy::app {

enum class FrontEnd { desktop, simulator, page };

// Which front ends take an option (a set of FrontEnd bits).
using FrontEnds = unsigned;
constexpr FrontEnds kDesktop = 1u << static_cast<unsigned>(FrontEnd::desktop);
constexpr FrontEnds kSimulator = 1u << static_cast<unsigned>(FrontEnd::simulator);
constexpr FrontEnds kPage = 1u << static_cast<unsigned>(FrontEnd::page);
constexpr FrontEnds frontBit(FrontEnd f) { return 1u << static_cast<unsigned>(f); }

// What a command line gave, checked; empty where an option was not given.
struct OptionValues {
    bool help = false;  // --help or -h
    std::optional<std::string> scene, prefs, timeline, record, watch, screenshot, runOut;
    std::optional<std::string> day, board;  // --day YYYY-MM-DD, --board URL
    std::optional<int64_t> frames;
    std::optional<double> fps;
    std::optional<uint64_t> seed;
    std::optional<int> width, height;  // --size, both or neither
    std::optional<SafeArea> safe;
    std::optional<int> msaa;
    std::optional<char> decimal;
    std::optional<RenderSettings> render;  // --render-scale: its scale or auto, the rest default
    std::optional<double> maxPixelRatio;   // --dpr
    // Switches.
    bool autopilot = false, quiet = false, mute = false, bench = false, passes = false, noShadows = false,
         fullscreen = false, dev = false;
};

struct CommandOption {
    const char* name;        // without the dashes: "seed" is --seed on a command line, ?seed=N on the page
    const char* value;       // the value's form in the help ("N", "WxH"); nullptr for a switch
    FrontEnds fronts;        // the front ends that take it
    const char* help;        // what it does, for the help and the docs
    const char* byFront[3];  // the default, or what differs, for each front end; nullptr: nothing to add
    // Checks the value and stores it; throws InputError naming the option and the value.
    void (*read)(OptionValues& into, const std::string& option, const std::string& value);
};

// Whether `url` names a board: http:// or https://, a host of letters, digits, '-' and '.', an
// optional port, nothing after it (the API's paths are the client's).
bool boardUrl(const std::string& url);

// Every option of every front end, in the order the help lists them.
const std::vector<CommandOption>& optionTable();

// The option a front end takes by that name (without dashes); nullptr when it takes none.
const CommandOption* findOption(FrontEnd front, const std::string& name);

// Reads a command line ("--name value" pairs and switches). On the page every parameter comes as
// a pair, and a switch's value is empty or 1 (on) or 0 (off). Throws InputError for an unknown
// option (saying which front ends take it, if any), a missing value or a bad one.
OptionValues readOptions(FrontEnd front, const std::vector<std::string>& args);

// The help's list of options for a front end: the usage line(s) after `program`, then one entry
// per option, wrapped to 100 columns. `defaults` replaces the table's text for an option by name
// (a default only known when the program runs, such as the preferences file's path).
std::string optionHelp(FrontEnd front, const std::string& program,
                       const std::map<std::string, std::string>& defaults = {});

}  // namespace zy::app
