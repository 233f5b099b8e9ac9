// The desktop game: the session with a window, a renderer and sound around it, the frame loop on
// real frame time, screenshots and the bench figures.
#include "app/desktop/desktop_app.h"

#include <algorithm>
#include <cstdlib>  // std::getenv for the system language
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/desktop/bench_figures.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/sound.h"
#include "app/desktop/window.h"
#include "app/session/best_run.h"
#include "app/session/build_id.h"
#include "app/session/http/http_board_client.h"
#include "app/session/recorder.h"
#include "app/session/recording_limits.h"
#include "app/session/session.h"
#include "platform/foundation/errors.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_target.h"
#include "platform/ui/font_atlas.h"

namespace zy::desktop {

namespace {

// The language of the system's messages: LC_ALL, else LC_MESSAGES, else LANG (POSIX's order).
std::string systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return app::languageOf(v);
    return "";
}

app::SessionDesc sessionDesc(const Options& opts, bool fixedFrames) {
    app::SessionDesc d;
    d.buildScenes = {opts.scene};
    d.prefsPath = opts.prefs;
    d.seed =
        opts.seed ? *opts.seed : (fixedFrames ? 1 : static_cast<uint64_t>(Clock::now().time_since_epoch().count()));
    d.decimalSeparator = opts.decimal ? *opts.decimal : NumberFormat::localeSeparator();
    if (!opts.timeline.empty()) {
        // A recording is checked whole (limits, version, every line) before it plays.
        const std::string text = app::readTimelineText(opts.timeline);
        if (app::isRecording(text)) {
            d.timeline = app::checkedRecording(text, opts.timeline);
            d.resolveFirst = true;
            d.timelineLabel = opts.timeline;
        } else {
            d.timeline = app::parseTimeline(text, opts.timeline);
        }
    }
    d.autopilot = opts.autopilot;
    d.recordPath = opts.record;
    d.program = "zirhli";
    // A timeline's frames last 1/60 s (or what its dt lines say), as screenshots and benches do.
    d.realFrameTimes = !fixedFrames && opts.timeline.empty();
    d.frameDt = 1.0f / 60.0f;
    d.mute = opts.mute;
    d.canQuit = true;  // a window may close itself
    d.keyboard = true;
    d.devKeys = opts.dev;
    d.systemLanguage = systemLanguage();
    d.today = opts.day;
    // The board over HTTP on a thread of its own; runs kept unsent go at the next start.
    if (!opts.board.empty()) d.board = [url = opts.board] { return app::httpBoardClient(url); };
    d.screen = UiScreen{static_cast<float>(opts.width), static_cast<float>(opts.height), opts.safe};
    d.out = &std::cout;
    return d;
}

WindowDesc windowDesc(const Options& opts, bool screenshotMode) {
    WindowDesc w;
    w.width = opts.width;
    w.height = opts.height;
    w.samples = screenshotMode ? 0 : std::max(opts.msaa, 0);  // a screenshot's samples are its target's
    w.cardSamples = opts.msaa < 0 && !screenshotMode && !opts.bench;
    w.visible = !screenshotMode;
    w.vsync = !opts.bench;
    w.fullscreen = opts.fullscreen && !screenshotMode;
    return w;
}

// The font of the texts; without it the game runs without its texts.
std::unique_ptr<FontAtlas> loadFont() {
    try {
        const std::string path = FontAtlas::defaultFontPath();
        if (path.empty()) throw InputError("DejaVu Sans is not installed (Debian: fonts-dejavu-core)");
        return FontAtlas::fromFile(path);
    } catch (const InputError& e) {
        std::cerr << "zirhli: " << e.what() << "; the game runs without its texts\n";
        return nullptr;
    }
}

// The window, the renderer and the sound around a started session, and its frame loop.
class Desktop {
public:
    Desktop(const Options& opts, app::Session& session, Window& window, Startup& startup)
        : opts_(opts), session_(session), window_(window), startup_(startup) {}

    // The renderer (and the screenshot's target); false (message printed) when it cannot be made.
    bool makeRenderer(FontAtlas* font, Clock::time_point started);
    // Runs frames until the window closes or the frames run out, calling afterFrame after each
    // of the session's frames; returns the exit code.
    int loop(Clock::time_point started, const std::function<void()>& afterFrame);

private:
    enum class Drawn { Shown, Skipped, Done };
    const Options& opts_;
    app::Session& session_;
    Window& window_;
    Startup& startup_;
    std::unique_ptr<GlRenderer> renderer_;
    const FontAtlas* font_ = nullptr;  // the texts' layout and the renderer's glyphs
    std::unique_ptr<GlTarget> target_;
    FrameFigures figures_;
    int code_ = 0;

    bool screenshotMode() const { return !opts_.screenshot.empty(); }
    Drawn draw(Clock::time_point frameStart, double engineMs, Clock::time_point started);
};

bool Desktop::makeRenderer(FontAtlas* font, Clock::time_point started) {
    Engine& engine = session_.engine();
    try {
        renderer_ =
            std::make_unique<GlRenderer>(font, [&engine](const std::string& l) { engine.services().log.write(l); });
        font_ = font;
        const int samples = opts_.msaa >= 0 ? opts_.msaa : 4;
        if (screenshotMode()) target_ = std::make_unique<GlTarget>(opts_.width, opts_.height, samples);
        renderer_->setProfiling(opts_.bench && opts_.passes);
        // Interactive play keeps its frame rate with the automatic scale; screenshots and benches
        // draw at a fixed one (1 unless asked) so they can be repeated.
        RenderSettings rs = opts_.render.value_or(RenderSettings{});
        if (!opts_.render) rs.autoScale = !opts_.bench && opts_.screenshot.empty();
        rs.shadows = opts_.shadows;
        renderer_->setSettings(rs);
        startup_.renderer = msSince(started);
        return true;
    } catch (const std::exception& e) {
        std::cerr << "zirhli: " << e.what() << "\n";
        return false;
    }
}

Desktop::Drawn Desktop::draw(Clock::time_point frameStart, double engineMs, Clock::time_point started) {
    const Clock::time_point drawStart = Clock::now();
    int fw = opts_.width, fh = opts_.height;
    if (target_) {
        target_->bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        window_.framebufferSize(fw, fh);
        if (fw <= 0 || fh <= 0) {
            // Minimised: nothing to draw; the game goes on at about the frame rate (a run is
            // paused by then: minimising counts as losing the focus).
            glfwWaitEventsTimeout(1.0 / 60.0);
            return Drawn::Skipped;
        }
        session_.setScreenSize(fw, fh);  // where a timeline's taps land, as the mouse's do
    }
    // The canvases lay out in what is drawn (the probes of the next frame measure the same).
    session_.setScreenSize(static_cast<float>(fw), static_cast<float>(fh));
    const FrameData& frame = session_.drawData(fw, fh, font_);
    renderer_->render(frame);
    if (screenshotMode()) {
        if (!writeScreenshot(opts_.screenshot, *target_, fw, fh)) {
            std::cerr << "zirhli: cannot write the screenshot " << opts_.screenshot << "\n";
            code_ = 2;
        }
        return Drawn::Done;
    }
    window_.swap();
    if (startup_.firstFrame <= 0) startup_.firstFrame = msSince(started);
    if (opts_.bench) {
        figures_.add(msSince(frameStart), engineMs, msSince(drawStart), renderer_->stats());
        figures_.addRestart(frame.sceneLoads, frame.adCard);  // the frame as it was drawn
    }
    return Drawn::Shown;
}

int Desktop::loop(Clock::time_point started, const std::function<void()>& afterFrame) {
    double last = glfwGetTime();
    try {
        for (int64_t f = 0; opts_.frames < 0 || f < opts_.frames; ++f) {
            const Clock::time_point frameStart = Clock::now();
            window_.pollEvents();
            // A played-back run's quit is the recording's, not the player's.
            if (window_.shouldClose() || (!session_.watching() && session_.engine().services().app.quitRequested()))
                break;
            const double now = glfwGetTime();
            const float dt = static_cast<float>(std::min(now - last, 0.1));
            last = now;
            session_.frame(dt);
            afterFrame();
            const double engineMs = msSince(frameStart);
            const bool lastFrame = opts_.frames >= 0 && f == opts_.frames - 1;
            if (screenshotMode() && !lastFrame) continue;  // only the picture of the last frame is kept
            if (draw(frameStart, engineMs, started) == Drawn::Done) break;
        }
        session_.finish();
    } catch (const InputError& e) {
        std::cout.flush();
        std::cerr << "zirhli: " << e.what() << "\n";
        code_ = 2;
    }
    if (opts_.bench) {
        int fw, fh;
        window_.framebufferSize(fw, fh);
        printFigures(figures_, startup_, fw, fh, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    std::cout.flush();
    return code_;
}

}  // namespace

int run(const Options& opts, Clock::time_point started) {
    const bool screenshotMode = !opts.screenshot.empty();
    const bool fixedFrames = screenshotMode || opts.bench;
    Sound sound;  // outlives the session
    std::unique_ptr<app::Session> session;
    Startup startup;
    try {
        // Everything that can fail on bad input is checked before a window opens.
        const std::vector<std::pair<std::string, std::string>> inputs = {{"scene", opts.scene},
                                                                         {"preferences file", opts.prefs},
                                                                         {"timeline", opts.timeline},
                                                                         {"best run", app::bestRunPathFor(opts.prefs)},
                                                                         {"recording to watch", opts.watch}};
        app::checkRecordTarget(opts.record, inputs);
        app::checkRecordTarget(opts.screenshot, inputs, "--screenshot", false);
        session = std::make_unique<app::Session>(sessionDesc(opts, fixedFrames));
        session->engine().services().prefs.holdWrites();  // nothing is stored until the game runs
        session->start();
    } catch (const InputError& e) {
        std::cout.flush();
        std::cerr << "zirhli: " << e.what() << "\n";
        return 2;
    }
    if (!opts.watch.empty()) {
        // A recording that cannot be played is refused, whole, before it plays: the player reads
        // why, the log has the parser's words, and the game goes on without it.
        try {
            session->watch(app::readTimelineText(opts.watch), opts.watch);
        } catch (const InputError& e) {
            session->engine().services().log.write(std::string("the recording to watch cannot be played: ") + e.what());
            std::cerr << "zirhli: Bu koşu izlenemiyor: " << e.what() << "\n";
        }
    }
    startup.scene = msSince(started);
    if (!opts.mute) sound.startClips(session->engine().scene());  // while the window opens

    if (!haveDisplay()) {
        noDisplay("DISPLAY is not set");
        return 1;
    }
    Glfw glfw;
    if (!glfw.ok()) {
        noDisplay(Glfw::failure());
        return 1;
    }
    Window window(windowDesc(opts, screenshotMode));
    if (!window.ok()) return 1;
    startup.window = msSince(started);
    const std::unique_ptr<FontAtlas> font = loadFont();
    startup.font = msSince(started);
    if (!opts.mute) sound.open(*session, fixedFrames);
    startup.sound = msSince(started);

    Desktop desktop(opts, *session, window, startup);
    if (!desktop.makeRenderer(font.get(), started)) return 1;
    window.connect(*session);
    session->engine().services().prefs.releaseWrites();  // the game runs: what its start wrote is stored now
    return desktop.loop(started, [&] { sound.afterFrame(session->engine(), session->sceneGeneration()); });
}

}  // namespace zy::desktop
