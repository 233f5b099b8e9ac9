// The simulator: its command line, and a session of fixed-length frames over it.
#include "app/sim/simulator.h"

#include <ostream>

#include "app/session/best_run.h"
#include "app/session/build_id.h"
#ifndef __EMSCRIPTEN__
#include "app/session/http/http_board_client.h"  // the board over cpp-httplib (not under node)
#endif
#include "app/session/option_table.h"
#include "app/session/recorder.h"
#include "app/session/recording_limits.h"
#include "app/session/screen_option.h"
#include "app/session/session.h"
#include "app/session/timeline_actions.h"
#include "platform/foundation/errors.h"

namespace zy::sim {

std::string usage() {
    return app::optionHelp(app::FrontEnd::simulator, "zirhli-sim") + app::actionsHelp() +
           "Keys: Left, Right, A, D, W, Space, Enter, P, Escape and the developer keys, always on here:\n"
           "S (lays the road sign further ahead), K (held: the collapsing road pieces' wreck look), L\n"
           "(held: the roadside characters drift), G (hides the roadside banners). Probes: frame, time,\n"
           "timeScale, paused, muted, watching, adCard, ui.minTextCap, ui.minControl, ui.outside,\n"
           "label:OBJECT, rect:OBJECT, int:KEY, str:KEY and the fields and\n"
           "components of objects (<object>.position, <object>.audio.playing, ...). The game is the\n"
           "desktop's, with a keyboard and a quit control; a quit request does not end the run.\n"
           "Exit: 0, or 2 for a bad argument, scene or timeline line. Every action, probe and output\n"
           "format, with examples: docs/timeline.md in the source tree.\n";
}

Options parseArgs(const std::vector<std::string>& args, bool& help) {
    const app::OptionValues v = app::readOptions(app::FrontEnd::simulator, args);
    Options o;
    help = v.help;
    o.scene = v.scene.value_or(app::defaultScenePath());
    o.prefs = v.prefs.value_or("");
    o.frames = v.frames.value_or(o.frames);
    o.fps = v.fps.value_or(o.fps);
    o.seed = v.seed.value_or(o.seed);
    o.timeline = v.timeline.value_or("");
    o.autopilot = v.autopilot;
    o.record = v.record.value_or("");
    o.runOut = v.runOut.value_or("");
    o.quiet = v.quiet;
    o.decimal = v.decimal.value_or(o.decimal);
    o.width = v.width.value_or(o.width);
    o.height = v.height.value_or(o.height);
    o.safe = v.safe.value_or(o.safe);
    o.day = v.day.value_or("");
    o.board = v.board.value_or("");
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
    desc.runOutPath = opts.runOut;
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
    desc.today = opts.day;
    if (!opts.board.empty()) {
#ifdef __EMSCRIPTEN__
        err << "zirhli-sim: --board: the simulator for node reaches no board\n";
        return 2;
#else
        // Its frames take no time: each waits for the board's replies asked for before it, so a
        // run against a board is the same run every time.
        desc.board = [url = opts.board] { return app::httpBoardClient(url); };
        desc.waitForBoard = true;
#endif
    }
    try {
        const std::vector<std::pair<std::string, std::string>> inputs = {
            {"scene", opts.scene},
            {"preferences file", opts.prefs},
            {"timeline", opts.timeline},
            {"best run", opts.prefs.empty() ? "" : app::bestRunPathFor(opts.prefs)}};
        app::checkRecordTarget(opts.record, inputs);
        app::checkRecordTarget(opts.runOut, inputs, "--run-out", false);
        if (!opts.record.empty() && !opts.runOut.empty())
            app::checkRecordTarget(opts.runOut, {{"recording", opts.record}, {"recording", opts.record + ".part"}},
                                   "--run-out", false);
        if (!opts.timeline.empty()) {
            // A recording is checked whole before it plays: a recording of another version would
            // play wrong, so it is refused and left as it is; every line of one is resolved first.
            const std::string text = app::readTimelineText(opts.timeline);
            const std::string label = app::timelineLabel(opts.timeline);
            if (app::isRecording(text)) {
                desc.timeline = app::checkedRecording(text, label);
                desc.resolveFirst = true;
                desc.timelineLabel = label;
            } else {
                desc.timeline = app::parseTimeline(text, label);
            }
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
