// The options of the three front ends in one table (see option_table.h).
#include "app/session/option_table.h"

#include "app/session/option_number.h"
#include "app/session/screen_option.h"
#include "app/session/timeline.h"  // kMinFps, kMaxFps, isDay
#include "platform/foundation/errors.h"

namespace zy::app {

// Turns an argument list into checked OptionValues, and the same table into help text. Each row of
// kTable carries the function that checks and stores its value: readOptions finds the row through
// findOption and calls it, while optionHelp walks the rows in order. A bad argument ends the
// reading with an InputError. One name may have two rows, as frames has, if their front ends do
// not overlap, because findOption returns the first match.
bool boardUrl(const std::string& url) {
    std::string rest;
    if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else
        return false;
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    const size_t colon = rest.find(':');
    const std::string host = rest.substr(0, colon);
    // The list of allowed characters is also what refuses paths, queries, user names and bracketed
    // IPv6 addresses, since it holds none of / ? @ [.
    if (host.empty() || host.size() > 253 ||
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.") != std::string::npos)
        return false;
    if (colon == std::string::npos) return true;
    const std::string port = rest.substr(colon + 1);
    int n = 0;
    // The length and digit tests must come before std::stoi: they leave at most 99999, so it can
    // neither throw nor overflow. "host:" fails as empty, "host:0" and "host:65536" on the range,
    // and a second colon as a non-digit.
    return !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos &&
           (n = std::stoi(port)) >= 1 && n <= 65535;
}

namespace {

constexpr size_t kHelpWidth = 100;  // columns the help is wrapped to
constexpr size_t kHelpColumn = 21;  // where an option's text starts

const char* frontName(FrontEnd f) {
    switch (f) {
        case FrontEnd::desktop:
            return "the desktop game";
        case FrontEnd::simulator:
            return "the simulator";
        case FrontEnd::page:
            return "the browser page";
    }
    return "";
}

// Shared by the two frames rows, which differ only in `least`: the desktop refuses 0, the
// simulator accepts it. Text that is no number is already refused by optionNumber, with its own
// message.
void framesFrom(OptionValues& o, const std::string& option, const std::string& v, int64_t least) {
    const auto n = optionNumber<int64_t>(option, v);
    if (n < least) throw InputError(option + " must be " + std::to_string(least) + " or more, not '" + v + "'");
    o.frames = n;
}

// An option whose value is kept as it is (a file's name).
template <auto field>
void text(OptionValues& o, const std::string&, const std::string& v) {
    // The field is a template argument because CommandOption::read is a plain function pointer and
    // cannot carry captured state. Nothing is checked here, so an empty value is stored as given.
    o.*field = v;
}

// A switch.
template <auto field>
void on(OptionValues& o, const std::string&, const std::string&) {
    // There is no off case: readOptions handles the page's 0 itself and does not call this.
    o.*field = true;
}

// The table. byFront: {desktop, simulator, page}.
const std::vector<CommandOption> kTable = {
    {"scene",
     "FILE",
     kDesktop | kSimulator,
     "the scene to play",
     {"default: the shipped main scene", "default: the shipped main scene", nullptr},
     text<&OptionValues::scene>},
    {"prefs",
     "FILE",
     kDesktop | kSimulator,
     "the preferences file, written as the game writes its store",
     {"default: the user's own", "default: kept in memory, nothing written", nullptr},
     text<&OptionValues::prefs>},
    {"timeline",
     "FILE|-",
     kDesktop | kSimulator,
     "actions and probes by frame, one per line: <frame> <action> [args]; - reads standard input",
     {"its frames then last 1/60 s each, or what its dt lines say", nullptr, nullptr},
     text<&OptionValues::timeline>},
    {"frames",
     "N",
     kDesktop,
     "run N frames (1 or more), then exit",
     {"default: until the window closes; 1 with --screenshot, 600 with --bench", nullptr, nullptr},
     [](OptionValues& o, const std::string& a, const std::string& v) { framesFrom(o, a, v, 1); }},
    {"frames",
     "N",
     kSimulator,
     "frames to run, 0 to N-1 (N 0 or more)",
     {nullptr, "default 600", nullptr},
     [](OptionValues& o, const std::string& a, const std::string& v) { framesFrom(o, a, v, 0); }},
    {"fps",
     "F",
     kSimulator,
     "frames a second, 0.001 to 1000000: each frame lasts 1/F s of real time",
     {nullptr, "default 60", nullptr},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         // A frame lasts from a microsecond to 1000 s: beyond that game time loses its meaning.
         double fps = 0;
         // The message and the row's help spell out kMinFps and kMaxFps as digits, so a change to
         // either constant must be made there too.
         if (!numberWithin(v, kMinFps, kMaxFps, fps))
             throw InputError(a + " must be a number of frames a second from 0.001 to 1000000, not '" + v + "'");
         o.fps = fps;
     }},
    {"seed",
     "N",
     kDesktop | kSimulator | kPage,
     "the random generator's seed, a whole number from 0 to 2^64-1",
     {"default: from the clock; 1 for screenshots and benches", "default 1", "default: from the clock"},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         uint64_t n = 0;
         // The limits in the message are those of uint64_t, the type the seed is read into.
         if (!readNumber(v, n))
             throw InputError(a + " needs a whole number from 0 to 18446744073709551615, not '" + v + "'");
         o.seed = n;
     }},
    {"autopilot",
     nullptr,
     kDesktop | kSimulator | kPage,
     "the built-in player plays: it starts, steers around what is ahead, fires at enemy tanks and restarts",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::autopilot>},
    {"quiet",
     nullptr,
     kSimulator,
     "leave the engine log out; probe answers still print",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::quiet>},
    {"screenshot",
     "FILE",
     kDesktop,
     "run --frames frames of 1/60 s each, write the last one as a PNG and exit",
     {nullptr, nullptr, nullptr},
     text<&OptionValues::screenshot>},
    {"size",
     "WxH",
     kDesktop | kSimulator,
     "the screen the on-screen controls and texts lay out in, in pixels, each side 16 to 8192",
     {"the window's, or the screenshot's; default 1280x720", "default 1280x720", nullptr},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         int w = 0, h = 0;
         screenSizeOption(a, v, w, h);
         // Both sides are stored only after screenSizeOption has returned, so width and height are
         // set as a pair.
         o.width = w;
         o.height = h;
     }},
    {"safe-area",
     "T,R,B,L",
     kDesktop | kSimulator | kPage,
     "insets of the screen's edges in pixels, each 0 to 4096 (a notch, a home bar): the on-screen controls and "
     "texts keep inside",
     {"each pair must leave half the screen; default 0,0,0,0", "each pair must leave half the screen; default 0,0,0,0",
      "CSS pixels in place of the device's env(safe-area-inset-*)"},
     [](OptionValues& o, const std::string& a, const std::string& v) { o.safe = safeAreaOption(a, v); }},
    {"msaa",
     "N",
     kDesktop,
     "multisampling, 0 to 16 samples",
     {"default: 4 for screenshots and on a graphics card, off in a software renderer", nullptr, nullptr},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         int n = 0;
         if (!numberWithin(v, 0, 16, n)) throw InputError(a + " takes 0 to 16 samples, not '" + v + "'");
         o.msaa = n;
     }},
    {"bench",
     nullptr,
     kDesktop,
     "fixed 1/60 s frames without vsync; prints frame times and draw calls at the end",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::bench>},
    {"passes",
     nullptr,
     kDesktop,
     "with --bench: also time each drawing pass (waits for the GPU after each)",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::passes>},
    {"decimal",
     "C",
     kDesktop | kSimulator,
     "the decimal separator of the game's number texts, one printable character (not a space or a digit)",
     {"default: the user's locale", "default .", nullptr},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         // A line break or a control character would break a recording's replay command; a digit
         // or a minus would read as part of the number.
         if (v.size() != 1 || v[0] <= ' ' || v[0] >= 0x7f || (v[0] >= '0' && v[0] <= '9') || v[0] == '-')
             throw InputError(a + " takes one printable character, such as . or ',', not '" + v + "'");
         // Here v[0] is plain ASCII. A byte from 0x80 up is refused whether char is signed (it is
         // negative, so below the space) or unsigned (it is above 0x7f), and a multi-byte letter
         // already fails the size test.
         o.decimal = v[0];
     }},
    {"record",
     "FILE",
     kDesktop | kSimulator,
     "write what the run received (its seed, the store it started with, every frame's duration, every key, "
     "tap and focus change) as a timeline; zirhli-sim --timeline FILE replays it to the same log and "
     "preferences (its first lines tell how). It is written to FILE.part and renamed to FILE when the run "
     "ends; neither FILE nor FILE.part may be the scene, the preferences file, the timeline, the best run or "
     "the watched file",
     {nullptr, nullptr, nullptr},
     text<&OptionValues::record>},
    {"day",
     "YYYY-MM-DD",
     kDesktop | kSimulator | kPage,
     "the date the game believes it is (UTC): GÜNÜN YOLU plays that day's road, and the board shows that day",
     {"default: today, by the clock", "default: today, by the clock", "default: today, by the clock"},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         if (!isDay(v)) throw InputError(a + " needs a date YYYY-MM-DD, not '" + v + "'");
         o.day = v;
     }},
    {"board",
     "URL",
     kDesktop | kSimulator | kPage,
     "the board of runs at URL (http://HOST:PORT): runs of GÜNÜN YOLU can be sent (GÖNDER) and the board read "
     "(SIRALAMA)",
     {"default: none, and the board's controls do not show", "default: none", "default: /api on the page's own origin"},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         if (!boardUrl(v))
             throw InputError(a + " needs a URL http://HOST[:PORT] or https://HOST[:PORT] (no path), not '" + v + "'");
         // Stored as given, with a trailing slash if there was one: boardUrl strips it from its
         // own copy only.
         o.board = v;
     }},
    {"run-out",
     "FILE",
     kSimulator,
     "write the last finished run's recording (the run alone, from the scene load that began it, as the best "
     "run keeps it) when the simulation ends; a run is finished once its results have counted up",
     {nullptr, nullptr, nullptr},
     text<&OptionValues::runOut>},
    {"watch",
     "FILE",
     kDesktop,
     "play a recorded run (a best-run.tl, from any device) in the game, then play on; Geç or Escape ends it, "
     "Hızlı speeds it up, P holds it",
     {nullptr, nullptr, nullptr},
     text<&OptionValues::watch>},
    {"mute",
     nullptr,
     kDesktop | kPage,
     "no sound (the game's own sound switch is left as it is)",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::mute>},
    {"no-shadows",
     nullptr,
     kDesktop,
     "no shadows (faster on a slow machine without a graphics card)",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::noShadows>},
    {"render-scale",
     "S|auto",
     kDesktop | kPage,
     "draw the 3D scene at S (0.25 to 1) of the screen's size and stretch it, the HUD always sharp; auto "
     "picks the scale that keeps 60 frames a second",
     {"default: auto; 1 for screenshots and benches", nullptr, "default: auto"},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         // Starts from default settings, not from o.render, so a repeated option replaces the
         // earlier one instead of building on it.
         RenderSettings r;
         parseRenderScale(v, a, r);
         o.render = r;
     }},
    {"dpr",
     "N",
     kPage,
     "the drawing buffer's pixel ratio at most, 0.5 to 8: a phone at ratio 3 then draws 4/9 of the pixels, "
     "the HUD still sharp",
     {nullptr, nullptr, "default 2"},
     [](OptionValues& o, const std::string& a, const std::string& v) {
         double r = 0;
         // The limits need the decimal point: both must deduce the same N as r, and a bare 8 would
         // be an int and not compile.
         if (!numberWithin(v, 0.5, 8.0, r)) throw InputError(a + " takes a pixel ratio from 0.5 to 8, not '" + v + "'");
         o.maxPixelRatio = r;
     }},
    {"fullscreen",
     nullptr,
     kDesktop,
     "start full screen (F11 toggles)",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::fullscreen>},
    {"dev",
     nullptr,
     kDesktop | kPage,
     "developer mode: the developer keys S, K, L and G reach the game",
     {"off otherwise", nullptr, "without it the page leaves them to the browser"},
     on<&OptionValues::dev>},
    {"help",
     nullptr,
     kDesktop | kSimulator,
     "these options, on stdout; exit 0 (also -h)",
     {nullptr, nullptr, nullptr},
     on<&OptionValues::help>},
};

// `text` wrapped to kHelpWidth, every line after the first indented by `indent` columns; `used`
// columns of the first line are taken already. Counts bytes, so a Turkish letter counts two: the
// lines only come out a little short.
std::string wrap(const std::string& text, size_t used, size_t indent) {
    std::string out;
    size_t col = used;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const size_t len = to - from;
        // The first word goes down with neither a space nor a break, even if it overruns the
        // width; words are never split.
        if (!out.empty()) {
            // The 1 is the space before the word. At column 90 a word of 9 bytes ends at 100 and
            // stays; one of 10 moves to the next line.
            if (col + 1 + len > kHelpWidth) {
                out += "\n" + std::string(indent, ' ');
                col = indent;
            } else {
                out += ' ';
                ++col;
            }
        }
        out.append(text, from, len);
        col += len;
        // After the last word this is text.size() + 1, which ends the loop.
        from = to + 1;
    }
    return out;
}

// Gives "--seed N" for an option with a value and "--mute" for a switch; the usage line and the
// entries share it.
std::string flag(const CommandOption& s) {
    return std::string("--") + s.name + (s.value ? std::string(" ") + s.value : "");
}

}  // namespace

const std::vector<CommandOption>& optionTable() { return kTable; }

// Names must match in full and in case; there are no abbreviations. The pointer leads into kTable,
// which is never changed, so callers may keep it while the program runs.
const CommandOption* findOption(FrontEnd front, const std::string& name) {
    for (const CommandOption& s : kTable)
        if ((s.fronts & frontBit(front)) && name == s.name) return &s;
    return nullptr;
}

// Walks the arguments once, and a value is consumed together with its name, so a value that itself
// begins with dashes is not taken for an option. When an option with a value is repeated, the
// later value overwrites the earlier.
OptionValues readOptions(FrontEnd front, const std::vector<std::string>& args) {
    const bool page = front == FrontEnd::page;
    OptionValues o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // -h becomes help before the lookup, so the page, which has no help row, refuses it like
        // any unknown name. An argument without dashes, or a bare "--", gives an empty name and
        // ends in the error below.
        const std::string name = a == "-h" ? "help" : a.rfind("--", 0) == 0 ? a.substr(2) : std::string();
        const CommandOption* s = name.empty() ? nullptr : findOption(front, name);
        if (!s) {
            std::string msg = std::string(page ? "unknown parameter '" : "unknown option '") + a + "'";
            // At most two entries, as the asking front end is left out. The simulator given --mute
            // answers "(the desktop game and the browser page take it)"; the desktop given --fps
            // answers "(only the simulator takes it)".
            std::vector<FrontEnd> others;
            for (FrontEnd f : {FrontEnd::desktop, FrontEnd::simulator, FrontEnd::page})
                if (f != front && !name.empty() && findOption(f, name)) others.push_back(f);
            if (!others.empty())
                msg += std::string(" (") + (others.size() == 1 ? "only " : "") + frontName(others[0]) +
                       (others.size() > 1 ? std::string(" and ") + frontName(others[1]) : "") +
                       (others.size() == 1 ? " takes it)" : " take it)");
            throw InputError(msg);
        }
        // On a command line the next argument is not looked at, so "--mute 1" sets mute and then
        // fails on "1" as an unknown option.
        if (!s->value && !page) {
            s->read(o, a, "");
            continue;
        }
        if (i + 1 >= args.size()) throw InputError(a + " needs a value");
        const std::string& v = args[++i];
        if (!s->value) {
            // On the page a switch is ?name or ?name=1 (on), ?name=0 (off).
            if (v == "0") continue;
            if (!v.empty() && v != "1") throw InputError(a + " takes no value, 1 (on) or 0 (off), not '" + v + "'");
        }
        s->read(o, a, v);
    }
    return o;
}

// Goes over the table twice: first for the usage line, which leaves out help, then for the
// entries, which include it. Both follow the table's order.
std::string optionHelp(FrontEnd front, const std::string& program, const std::map<std::string, std::string>& defaults) {
    const std::string lead = "usage: " + program;
    std::string synopsis;
    for (const CommandOption& s : kTable)
        if ((s.fronts & frontBit(front)) && std::string(s.name) != "help") {
            synopsis += '[';  // appended apart (GCC 12 misreads "[" + a temporary, -Wrestrict)
            synopsis += flag(s);
            synopsis += "] ";
        }
    // Drops the space after the last bracket, so that the last item ends in "]" like the others.
    // The test is needed because pop_back on an empty string is undefined.
    if (!synopsis.empty()) synopsis.pop_back();
    // The synopsis wraps on option boundaries: a bracket is never split.
    std::string out = lead;
    size_t col = lead.size();
    size_t from = 0;
    while (from < synopsis.size()) {
        // Searches for "] " and not for a space, because an item such as [--seed N] contains one.
        // The + 1 below keeps the bracket in the item, and from then skips the space.
        size_t to = synopsis.find("] ", from);
        to = to == std::string::npos ? synopsis.size() : to + 1;
        const std::string item = synopsis.substr(from, to - from);
        if (col + 1 + item.size() > kHelpWidth) {
            out += '\n';
            out.append(lead.size(), ' ');
            col = lead.size();
        }
        out += " " + item;
        col += 1 + item.size();
        from = to + 1;
    }
    out += "\n";
    // The enum's value is the index into byFront, so FrontEnd and the three texts of every row
    // must keep the same order.
    const size_t at = static_cast<size_t>(front);
    for (const CommandOption& s : kTable) {
        if (!(s.fronts & frontBit(front))) continue;
        std::string text = s.help;
        const auto given = defaults.find(s.name);
        // An entry in `defaults` wins even when it is empty, and an empty one removes the
        // bracketed text altogether. The pointer stays good because the map is not changed here.
        const char* extra = given != defaults.end() ? given->second.c_str() : s.byFront[at];
        if (extra && *extra) text += std::string(" (") + extra + ")";
        std::string head = "  " + flag(s);
        // A head of up to 19 columns is padded to 21, which leaves at least two spaces: "  --seed
        // N" is 10 wide and gets 11. A longer one gets just two, so after "  --render-scale
        // S|auto", 23 wide, the text starts at 25, while its wrapped lines still start at 21.
        head += head.size() + 1 < kHelpColumn ? std::string(kHelpColumn - head.size(), ' ') : std::string("  ");
        out += head + wrap(text, head.size(), kHelpColumn) + "\n";
    }
    return out;
}

}  // namespace zy::app
