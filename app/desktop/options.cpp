// The desktop game's command line.
#include "app/desktop/options.h"

#include "app/session/option_number.h"
#include "app/session/screen_option.h"
#include "app/session/session.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/prefs.h"

namespace zy::desktop {

std::string usage() {
    return "usage: zirhli [--scene FILE] [--prefs FILE] [--timeline FILE] [--autopilot] [--seed N]\n"
           "              [--screenshot FILE.png --frames N] [--size WxH] [--safe-area T,R,B,L] [--msaa N]\n"
           "              [--bench [--passes]]\n"
           "              [--decimal C] [--mute] [--no-shadows] [--render-scale S|auto] [--fullscreen]\n"
           "              [--record FILE] [--watch FILE] [--dev]\n"
           "  --scene FILE       scene to play (default: the shipped main scene)\n"
           "  --prefs FILE       preferences file (default: " +
           Prefs::defaultPath() +
           ")\n"
           "  --timeline FILE    actions and probes by frame, as zirhli-sim reads them; frames then last\n"
           "                     1/60 s each (or what its dt lines say)\n"
           "  --autopilot        the built-in player plays\n"
           "  --screenshot FILE  run --frames frames of 1/60 s each, write the last one as a PNG and exit\n"
           "  --frames N         run N frames, then exit\n"
           "  --size WxH         window or screenshot size in pixels (default 1280x720)\n"
           "  --safe-area T,R,B,L  insets of the screen's edges in pixels that the on-screen controls and\n"
           "                     texts keep clear of, as a phone's notch needs (default 0,0,0,0)\n"
           "  --msaa N           multisampling (default: 4 for screenshots and on a graphics card, off\n"
           "                     in a software renderer)\n"
           "  --bench            fixed 1/60 s frames without vsync; prints frame times and draw calls\n"
           "  --passes           with --bench: also time each drawing pass (waits for the GPU after each)\n"
           "  --seed N           seed of the random generator (default: from the clock; 1 for\n"
           "                     screenshots and benches)\n"
           "  --decimal C        decimal separator of number texts (default: the user's locale)\n"
           "  --mute             no sound (the game's own sound switch is left as it is)\n"
           "  --no-shadows       no shadows (faster on a slow machine without a graphics card)\n"
           "  --render-scale S   draw the 3D scene at S (0.25 to 1) of the screen's size and stretch it;\n"
           "                     auto picks the scale to keep 60 frames a second (default: auto; 1\n"
           "                     for screenshots and benches)\n"
           "  --fullscreen       start full screen (F11 toggles)\n"
           "  --record FILE      write what the run received (its seed, the store it started with, every\n"
           "                     frame's real duration, every key, tap and focus change) as a timeline;\n"
           "                     zirhli-sim --timeline FILE replays it headless (its first lines tell how)\n"
           "  --watch FILE       play a recorded run (a best-run.tl, from any device) in the game, then\n"
           "                     play on; Geç or Escape ends it, Hızlı speeds it up, P holds it\n"
           "  --dev              developer mode: the developer keys work (off otherwise):\n"
           "                       S  lays the road sign on the road line, further ahead each press\n"
           "                       K  held: the collapsing road pieces show their wreck look\n"
           "                       L  held: the characters beside the road drift away\n"
           "                       G  hides the banners beside the road\n"
           "Keys: Left/Right steer, Space fires, Escape or P pauses and resumes a run (Escape quits\n"
           "from the start and results screens), F11 full screen.\n"
           "The mouse (or a touch) works the on-screen controls. Closing the window quits.\n"
           "In the source tree: docs/timeline.md (timelines, probes, recordings), docs/preferences.md.\n";
}

Options parseArgs(const std::vector<std::string>& args, bool& help) {
    Options o;
    o.scene = app::defaultScenePath();
    o.prefs = Prefs::defaultPath();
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
        else if (a == "--timeline")
            o.timeline = value();
        else if (a == "--record")
            o.record = value();
        else if (a == "--watch")
            o.watch = value();
        else if (a == "--screenshot")
            o.screenshot = value();
        else if (a == "--frames") {
            o.frames = app::optionNumber<int64_t>(a, value());
            if (o.frames < 1) throw InputError("--frames must be 1 or more");
        } else if (a == "--size")
            app::screenSizeOption(a, value(), o.width, o.height);
        else if (a == "--safe-area")
            o.safe = app::safeAreaOption(a, value());
        else if (a == "--msaa") {
            o.msaa = app::optionNumber<int>(a, value());
            if (o.msaa < 0 || o.msaa > 16) throw InputError("--msaa takes 0 to 16");
        } else if (a == "--seed")
            o.seed = app::optionNumber<uint64_t>(a, value());
        else if (a == "--decimal") {
            const std::string& v = value();
            if (v.size() != 1) throw InputError("--decimal takes one character, such as . or ,");
            o.decimal = v[0];
        } else if (a == "--bench")
            o.bench = true;
        else if (a == "--passes")
            o.passes = true;
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--mute")
            o.mute = true;
        else if (a == "--render-scale") {
            o.render = RenderSettings{};
            parseRenderScale(value(), a, *o.render);
        } else if (a == "--no-shadows")
            o.shadows = false;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--dev")
            o.dev = true;
        else
            throw InputError("unknown option '" + a + "'");
    }
    app::checkSafeArea("--safe-area", o.safe, o.width, o.height);
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
    if (o.bench && o.frames < 0) o.frames = 600;
    return o;
}

}  // namespace zy::desktop
