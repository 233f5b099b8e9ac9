// The desktop game's command line.
#include "app/desktop/options.h"

#include "app/session/option_table.h"
#include "app/session/screen_option.h"
#include "app/session/session.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/prefs.h"

namespace zy::desktop {

// Turns the desktop game's command line into an Options value and builds its help text. Both ask
// the shared option code for the desktop front end's set. parseArgs fills in defaults for what was
// not given, then settles the values that depend on several options together.
std::string usage() {
    return app::optionHelp(app::FrontEnd::desktop, "zirhli", {{"prefs", "default: " + Prefs::defaultPath()}}) +
           "With --dev, the developer keys:\n"
           "  S  lays the road sign on the road line, further ahead each press\n"
           "  K  held: the collapsing road pieces show their wreck look\n"
           "  L  held: the characters beside the road drift away\n"
           "  G  hides the banners beside the road\n"
           "Keys: Left/Right steer, Space fires, Escape or P pauses and resumes a run (Escape quits\n"
           "from the start and results screens), F11 full screen.\n"
           "The mouse (or a touch) works the on-screen controls. Closing the window quits.\n"
           "In the source tree: docs/timeline.md (timelines, probes, recordings), docs/preferences.md.\n";
}

Options parseArgs(const std::vector<std::string>& args, bool& help) {
    const app::OptionValues v = app::readOptions(app::FrontEnd::desktop, args);
    Options o;
    help = v.help;
    o.scene = v.scene.value_or(app::defaultScenePath());
    o.prefs = v.prefs.value_or(Prefs::defaultPath());
    o.timeline = v.timeline.value_or("");
    o.record = v.record.value_or("");
    o.watch = v.watch.value_or("");
    o.screenshot = v.screenshot.value_or("");
    // Falling back on the member itself keeps the default written in Options, here -1 for no
    // limit.
    o.frames = v.frames.value_or(o.frames);
    o.width = v.width.value_or(o.width);
    o.height = v.height.value_or(o.height);
    o.safe = v.safe.value_or(o.safe);
    o.msaa = v.msaa.value_or(o.msaa);
    // Seed and decimal stay optional, so the code that starts the game can still tell one left out
    // from one given.
    o.seed = v.seed;
    o.decimal = v.decimal;
    o.bench = v.bench;
    o.passes = v.passes;
    o.autopilot = v.autopilot;
    o.mute = v.mute;
    o.render = v.render;
    o.shadows = !v.noShadows;
    o.fullscreen = v.fullscreen;
    o.dev = v.dev;
    o.day = v.day.value_or("");
    o.board = v.board.value_or("");
    app::checkSafeArea("--safe-area", o.safe, o.width, o.height);
    // The picture is of the last frame, so an open-ended run is cut to 1. This comes before the
    // bench default: with both options and no frame count, 1 stands and 600 is not applied.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
    if (o.bench && o.frames < 0) o.frames = 600;
    return o;
}

}  // namespace zy::desktop
