// The simulator: its command line, and a session of fixed-length frames over it.
#include "app/sim/simulator.h"

#include <ostream>

#include "app/session/best_run.h"
#include "app/session/build_id.h"
#include "app/session/option_number.h"
#include "app/session/recorder.h"
#include "app/session/session.h"
#include "platform/foundation/errors.h"

namespace zy::sim {

std::string usage() {
    return "usage: zirhli-sim [--scene FILE] [--prefs FILE] [--frames N] [--fps F] [--seed N]\n"
           "                  [--timeline FILE|-] [--autopilot] [--quiet] [--decimal C] [--record FILE]\n"
           "  --scene FILE     scene to run (default: the shipped main scene)\n"
           "  --prefs FILE     preferences file (default: kept in memory, nothing written)\n"
           "  --frames N       frames to run, 0 to N-1 (default 600)\n"
           "  --fps F          frames per second, 0.001 to 1000000; each frame lasts 1/F s of real time\n"
           "                   (default 60)\n"
           "  --seed N         seed of the random generator (default 1)\n"
           "  --timeline FILE  actions and probes, one per line: <frame> <action> [args]; - reads stdin\n"
           "  --autopilot      a built-in player: starts, steers, fires and restarts by itself\n"
           "  --quiet          leave the engine log out; probe answers still print\n"
           "  --decimal C      decimal separator for number texts (default .)\n"
           "  --record FILE    write what the run received (its seed, the store it started with, every\n"
           "                   frame's duration, every input) as a timeline; zirhli-sim --timeline FILE\n"
           "                   replays it to the same log and preferences (its first lines tell how); it\n"
           "                   is written to FILE.part and renamed to FILE when the run ends, and FILE\n"
           "                   may not be the scene, the preferences file or the timeline\n"
           "Timeline actions (see README.md): dt, click, press, release, keydown, keyup, tap, blur, focus,\n"
           "setint, setstr, set, call, move, activate, deactivate, ads, print; in recordings frames,\n"
           "bestrun, watched; and at frame 0, before the scene loads: seed N, startint KEY N, startstr KEY\n"
           "TEXT, device. Keys: Left, Right, Space, S, K, L, G, P, Escape. Probes: frame, time, timeScale,\n"
           "paused, muted, watching, int:KEY, str:KEY and the fields and\n"
           "components of objects (<object>.position, <object>.audio.playing, ...). The game is the\n"
           "desktop's, with a keyboard and a quit control; a quit request does not end the run.\n";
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
        else if (a == "--decimal") {
            const std::string& v = value();
            if (v.size() != 1) throw InputError("--decimal takes one character, such as . or ,");
            o.decimal = v[0];
        } else
            throw InputError("unknown option '" + a + "'");
    }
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
    // It plays the desktop game: a keyboard, and a quit control on the pause panel, so that a
    // desktop recording replays here to the same state. A quit request ends nothing here: the
    // run is --frames long.
    desc.keyboard = true;
    desc.canQuit = true;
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
