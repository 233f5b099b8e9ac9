// The simulator: its command line, and a session of fixed-length frames over it.
#include "app/sim/simulator.h"

#include <ostream>

#include "app/session/best_run.h"
#include "app/session/build_id.h"
#include "app/session/option_number.h"
#include "app/session/recorder.h"
#include "app/session/screen_option.h"
#include "app/session/session.h"
#include "platform/foundation/errors.h"

namespace zy::sim {

std::string usage() {
    return "usage: zirhli-sim [--scene FILE] [--prefs FILE] [--frames N] [--fps F] [--seed N]\n"
           "                  [--timeline FILE|-] [--autopilot] [--quiet] [--decimal C] [--record FILE]\n"
           "                  [--size WxH] [--safe-area T,R,B,L]\n"
           "  --scene FILE     scene to run (default: the shipped main scene)\n"
           "  --prefs FILE     preferences file (default: kept in memory, nothing written)\n"
           "  --frames N       frames to run, 0 to N-1 (default 600)\n"
           "  --fps F          frames per second, 0.001 to 1000000; each frame lasts 1/F s of real time\n"
           "                   (default 60)\n"
           "  --seed N         seed of the random generator (default 1)\n"
           "  --size WxH       the screen the on-screen controls and texts lay out in (default 1280x720)\n"
           "  --safe-area T,R,B,L  insets of its edges in pixels (a notch, a home bar; default 0,0,0,0):\n"
           "                   controls and texts keep inside; probes ui.minTextCap, ui.minControl, ui.outside\n"
           "  --timeline FILE  actions and probes, one per line: <frame> <action> [args]; - reads stdin\n"
           "  --autopilot      a built-in player: starts, steers, fires and restarts by itself\n"
           "  --quiet          leave the engine log out; probe answers still print\n"
           "  --decimal C      decimal separator for number texts (default .)\n"
           "  --record FILE    write what the run received (its seed, the store it started with, every\n"
           "                   frame's duration, every input) as a timeline; zirhli-sim --timeline FILE\n"
           "                   replays it to the same log and preferences (its first lines tell how); it\n"
           "                   is written to FILE.part and renamed to FILE when the run ends, and FILE\n"
           "                   may not be the scene, the preferences file or the timeline\n"
           "Timeline actions: dt, click, press, release, keydown, keyup, tap, blur, focus, setint,\n"
           "setstr, set, call, move, activate, deactivate, ads, print; in recordings frames, bestrun,\n"
           "watched; and at frame 0, before the scene loads: seed N, startint KEY N, startstr KEY TEXT,\n"
           "device. Keys: Left, Right, Space, Enter, P, Escape and the developer keys, always on here:\n"
           "S (lays the road sign further ahead), K (held: the collapsing road pieces' wreck look), L\n"
           "(held: the roadside characters drift), G (hides the roadside banners). Probes: frame, time,\n"
           "timeScale, paused, muted, watching, adCard, ui.minTextCap, ui.minControl, ui.outside,\n"
           "int:KEY, str:KEY and the fields and\n"
           "components of objects (<object>.position, <object>.audio.playing, ...). The game is the\n"
           "desktop's, with a keyboard and a quit control; a quit request does not end the run.\n"
           "Exit: 0, or 2 for a bad argument, scene or timeline line. Every action, probe and output\n"
           "format, with examples: docs/timeline.md in the source tree.\n";
}

Options parseArgs(const std::vector<std::string>& args, bool& help) {
    using app::optionNumber;
    Options o;
    o.scene = app::defaultScenePath();
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw InputError(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--scene")
            o.scene = value();
        else if (a == "--prefs")
            o.prefs = value();
        else if (a == "--frames") {
            o.frames = optionNumber<int64_t>(a, value());
            if (o.frames < 0) throw InputError("--frames must be 0 or more");
        } else if (a == "--fps") {
            // A frame lasts from a microsecond to 1000 s: beyond that game time loses its meaning.
            if (!app::numberWithin(value(), app::kMinFps, app::kMaxFps, o.fps))
                throw InputError("--fps must be a number of frames a second from 0.001 to 1000000");
        } else if (a == "--seed")
            o.seed = optionNumber<uint64_t>(a, value());
        else if (a == "--timeline")
            o.timeline = value();
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--record")
            o.record = value();
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--size")
            app::screenSizeOption(a, value(), o.width, o.height);
        else if (a == "--safe-area")
            o.safe = app::safeAreaOption(a, value());
        else if (a == "--decimal") {
            const std::string& v = value();
            if (v.size() != 1) throw InputError("--decimal takes one character, such as . or ,");
            o.decimal = v[0];
        } else
            throw InputError("unknown option '" + a + "'");
    }
    app::checkSafeArea("--safe-area", o.safe, o.width, o.height);
    return o;
}

int run(const Options& opts, std::ostream& out, std::ostream& err) {
    app::SessionDesc desc;
    desc.buildScenes = {opts.scene};
    desc.prefsPath = opts.prefs;
    desc.seed = opts.seed;
    desc.decimalSeparator = opts.decimal;
    desc.autopilot = opts.autopilot;
    desc.frameDt = static_cast<float>(1.0 / opts.fps);
    desc.out = &out;
    desc.logToOut = !opts.quiet;
    desc.recordPath = opts.record;
    desc.screen = UiScreen{static_cast<float>(opts.width), static_cast<float>(opts.height), opts.safe};
    // It plays the desktop game: a keyboard, and a quit control on the pause panel, so that a
    // desktop recording replays here to the same state. A quit request ends nothing here: the
    // run is --frames long.
    desc.keyboard = true;
    desc.canQuit = true;
    // And a phone's vibration motor: the vibration switch is shown and its requests are counted
    // (the `vibrations` probe), as on a phone that can vibrate.
    desc.canVibrate = true;
    desc.devKeys = true;  // its timelines use the developer keys
    try {
        app::checkRecordTarget(opts.record, {{"scene", opts.scene},
                                             {"preferences file", opts.prefs},
                                             {"timeline", opts.timeline},
                                             {"best run", opts.prefs.empty() ? "" : app::bestRunPathFor(opts.prefs)}});
        if (!opts.timeline.empty()) {
            // A recording of another build would play wrong: it is refused, and left as it is.
            const std::string text = app::readTimelineText(opts.timeline);
            app::checkRecordingBuild(text, app::timelineLabel(opts.timeline), app::buildId(opts.scene));
            desc.timeline = app::parseTimeline(text, app::timelineLabel(opts.timeline));
        }
        app::Session session(std::move(desc));
        session.start();
        session.run(opts.frames);
    } catch (const InputError& e) {
        out.flush();
        err << "zirhli-sim: " << e.what() << "\n";
        return 2;
    }
    out.flush();
    return 0;
}

}  // namespace zy::sim
