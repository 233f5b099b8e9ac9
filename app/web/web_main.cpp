// The browser game: the session under the browser's animation frames, drawn with WebGL2 on the
// page's canvas, sounding through emscripten's OpenAL, played by touch (every finger its own
// pointer), mouse and keys. The page (index.html) sizes the canvas and passes the URL's
// parameters as arguments (app/session/option_table.h says which it takes).
// A phone's life is met here too: a lost WebGL context pauses the run and is rebuilt when the
// browser gives it back; the page's phone services (phone.js) hold the screen awake, vibrate and
// unlock the sound at the first gesture.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/option_table.h"
#include "app/session/probe.h"
#include "app/session/session.h"
#include "app/session/ui_probes.h"
#include "app/web/phone.h"
#include "app/web/web_best_run.h"
#include "app/web/web_board.h"
#include "app/web/web_gamepad.h"
#include "app/web/web_prefs.h"
#include "game/register_scripts.h"
#include "platform/audio/voice_mixer.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"
#include "platform/gl/gl_renderer.h"
#include "platform/loader/scene_loader.h"
#include "platform/openal/openal_device.h"
#include "platform/render/render_scale.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui.h"

namespace zy::web {

namespace {

constexpr const char* kCanvas = "#canvas";
// The clips' synthesis a frame at most, seconds of the page's thread.
constexpr double kSynthesisPerFrame = 0.005;

struct Options {
    bool autopilot = false;
    bool mute = false;
    bool dev = false;              // the developer keys S, K, L, G reach the game
    std::optional<uint64_t> seed;  // default: from the clock
    RenderSettings render;         // the 3D pass's scale: auto unless the page asks for one
    // The drawing buffer's pixels per CSS pixel at most: a phone's 3 would draw every frame at
    // more than twice the pixels of 2 for little to see.
    double maxPixelRatio = 2.0;
    std::optional<SafeArea> safe;  // ?safe-area: CSS pixels in place of the device's insets
    std::string day;               // ?day: the date the game believes it is; empty: today (UTC)
    std::string board;             // ?board: another origin's board; empty: /api on the page's own
};

// The page passes every URL parameter as "--name value" (see index.html); the table checks them
// as the desktop game and the simulator check theirs.
Options parseArgs(int argc, char** argv) {
    const app::OptionValues v = app::readOptions(app::FrontEnd::page, std::vector<std::string>(argv + 1, argv + argc));
    Options o;
    o.autopilot = v.autopilot;
    o.mute = v.mute;
    o.dev = v.dev;
    o.seed = v.seed;
    if (v.render)
        o.render = *v.render;
    else
        o.render.autoScale = true;
    o.maxPixelRatio = v.maxPixelRatio.value_or(o.maxPixelRatio);
    o.safe = v.safe;
    o.day = v.day.value_or("");
    o.board = v.board.value_or("");
    if (!o.board.empty() && o.board.back() == '/') o.board.pop_back();
    return o;
}

// A point of the start on the page's performance timeline ("zirhli-" + what), for bench/.
void mark(const char* what) {
    EM_ASM(
        {
            if (performance.mark) performance.mark("zirhli-" + UTF8ToString($0));
        },
        what);
}

// The page makes the WebGL context early (index.html, while the files come) and the game takes it
// over: says so on the console when it is not the context the game asks for.
void checkPageContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl, const EmscriptenWebGLContextAttributes& asked) {
    EmscriptenWebGLContextAttributes got;
    if (emscripten_webgl_get_context_attributes(gl, &got) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (got.alpha != asked.alpha || got.depth != asked.depth || got.stencil != asked.stencil ||
        got.antialias != asked.antialias || got.premultipliedAlpha != asked.premultipliedAlpha ||
        got.preserveDrawingBuffer != asked.preserveDrawingBuffer || got.powerPreference != asked.powerPreference ||
        got.majorVersion != asked.majorVersion)
        std::cerr << "zirhli: the page's WebGL context (index.html) has other attributes than the game asks for"
                  << std::endl;
}

// Says something on the page in place of the game (a fault that stops it).
void showFault(const std::string& text) {
    std::cerr << "zirhli: " << text << std::endl;
    EM_ASM(
        {
            if (Module.showFault) Module.showFault(UTF8ToString($0));
        },
        text.c_str());
}

// The same with one of the page's own messages in the player's language (the "sayfa." entry
// `key` of the scene's table of texts), `detail` in it where it has a place for one.
void showPageFault(const char* key, const std::string& detail) {
    std::cerr << "zirhli: " << key << ": " << detail << std::endl;
    EM_ASM(
        {
            if (Module.showPageFault) Module.showPageFault(UTF8ToString($0), UTF8ToString($1));
        },
        key, detail.c_str());
}

std::optional<Key> gameKey(const char* key) {
    const std::string k = key;
    if (k == "ArrowLeft") return Key::Left;
    if (k == "ArrowRight") return Key::Right;
    if (k == " ") return Key::Space;
    if (k == "s" || k == "S") return Key::S;
    if (k == "k" || k == "K") return Key::K;
    if (k == "l" || k == "L") return Key::L;
    if (k == "g" || k == "G") return Key::G;
    if (k == "p" || k == "P") return Key::P;
    if (k == "Escape") return Key::Escape;
    if (k == "Enter") return Key::Enter;
    return std::nullopt;
}

// WASD beside the arrows, by where the keys sit (the event's code), whatever the layout's letters.
std::optional<Key> wasdKey(const char* code) {
    const std::string c = code;
    if (c == "KeyA") return Key::A;
    if (c == "KeyD") return Key::D;
    if (c == "KeyW") return Key::W;
    return std::nullopt;
}

class WebGame {
public:
    // The start, a stage at a time (see Stage): each call does the next and says whether there is
    // more; a fault that stops the game is shown on the page and ends the start.
    explicit WebGame(Options opts) : opts_(std::move(opts)) {}
    bool startStage();
    void frame();
    // The canvas's size or the window's changed: fitted again at the coming frame.
    void resized() { resized_ = true; }
    // The page is going away (or into the browser's back/forward cache, from which it may come
    // back and play on): the game stores what it would lose.
    void pageHidden() { session_->finish(); }
    void networkBack() { session_->networkBack(); }
    // A probe expression's answer, as the simulator prints it (see app/session/probe.h).
    // "" until the scene is loaded.
    std::string probe(const std::string& expr) { return session_ ? app::evaluate(session_->engine(), expr) : ""; }
    // Where the on-screen control of an object is, in CSS pixels; false when it is not shown.
    bool controlRect(const std::string& name, ScreenRect& out);
    // The browser's back (a gesture, the back button) during a run: the run pauses, and true;
    // false when there is no run to pause (the back then leaves the page).
    bool back();
    // The device's safe area in CSS pixels (the page reads env(safe-area-inset-*)); ?safe-area
    // stands in for it when given.
    void setSafeArea(SafeArea css) {
        cssSafe_ = safeOverride_ ? *safeOverride_ : css;
        applyScreen();
    }

private:
    // The start's stages, each its own task of the page's thread: done at once they were one task
    // of a fifth of a second here (near a second on a slow phone), in which the page answers
    // nothing and a browser counts the page blocked.
    size_t stage_ = 0;    // the next one (see startStage)
    bool again_ = false;  // the stage that ran has more to do: it runs again in the next task
    Options opts_;
    // The main scene is built in slices of about kSceneSlice (its objects read and made a few at
    // a time), then the session starts on it: one task of its load was a tenth of a second here.
    static constexpr std::chrono::milliseconds kSceneSlice{8};
    std::unique_ptr<Scene> built_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<SceneLoader::Steps> steps_;
    void makeSession();
    void buildScene();
    void startSession();
    void takeGraphics();
    void makeFont();
    void makeRenderer();
    void openSound();
    void bakeTexts();
    void listen();
    // Sound outlives the session: the scene's sources let go of their voices as the scene goes.
    std::unique_ptr<OpenAlDevice> device_;
    std::unique_ptr<VoiceMixer> mixer_;
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<GlRenderer> renderer_;
    WebGamepad gamepad_;
    // ?safe-area's insets in CSS pixels, kept in place of the device's.
    std::optional<SafeArea> safeOverride_;
    int width_ = 1, height_ = 1;  // the canvas's drawing buffer, device pixels
    double ratio_ = 1.0;          // drawing-buffer pixels per CSS pixel
    double maxRatio_ = 2.0;       // ratio_ at most (--dpr)
    SafeArea cssSafe_;            // the insets, CSS pixels
    double last_ = 0.0;
    int preparedLoads_ = -1;
    bool heard_ = false;  // the mixer follows the game's sounds
    bool hidden_ = false;
    bool devKeys_ = false;      // ?dev: S, K, L, G reach the game; otherwise the page keeps them
    bool contextLost_ = false;  // the browser took the WebGL context away
    bool drawn_ = false;        // the first frame is drawn
    bool awake_ = false;        // the screen's wake lock is asked for
    bool resized_ = true;       // the canvas is fitted at the coming frame (see fitCanvas)
    // The frame last drawn between runs (see frame()); not valid during a run, after a lost context.
    FrameData shown_;
    bool shownValid_ = false;
    bool sameFrame(const FrameData& f, const FrameData& g);
    // What the page was last told of the screen (see tellPage).
    std::string told_;
    int tellIn_ = 0;

    void setAway();  // pauses or resumes for a hidden page or lost graphics
    void contextRestored();
    void phoneRequests();
    void tellPage();
    bool running();
    void fitCanvas();
    void applyScreen();  // the drawing buffer's size and the insets in its pixels, to the session
    void setHidden(bool hidden);
    void pointer(bool down, int id, double cssX, double cssY);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL onFocus(int type, const EmscriptenFocusEvent* e, void* self);
    static EM_BOOL onResize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL onContextLost(int type, const void* reserved, void* self);
    static EM_BOOL onContextRestored(int type, const void* reserved, void* self);
};

// clang-format off (the body is JavaScript)
// The browser's language ("tr-TR", "en-US"), malloc'd.
EM_JS(char*, zy_browser_language, (), {
    var l = String(navigator.language || "");
    var n = lengthBytesUTF8(l) + 1;
    var p = _malloc(n);
    stringToUTF8(l, p, n);
    return p;
});
// clang-format on

// clang-format off (the bodies are JavaScript)
// The window's inner size, CSS pixels.
EM_JS(void, zy_window_size, (double* w, double* h), {
    HEAPF64[w >> 3] = window.innerWidth;
    HEAPF64[h >> 3] = window.innerHeight;
});
// Tells the game (zy_canvas_resized) whenever the canvas's own CSS size changes (the window's
// resize is heard through emscripten): its size is read then, never every frame, since reading
// it makes the browser lay the page out.
EM_JS(void, zy_watch_canvas_size, (), {
    if (!window.ResizeObserver) return;
    new ResizeObserver(function() { Module._zy_canvas_resized(); }).observe(Module.canvas);
});
// Runs the start's next stage (zy_start_stage) as a task of its own, at once: a message to the
// page itself, which no timer's clamping holds back.
EM_JS(void, zy_next_stage, (), {
    if (!Module.zyStages) {
        Module.zyStages = new MessageChannel();
        Module.zyStages.port1.onmessage = function() { Module._zy_start_stage(); };
    }
    Module.zyStages.port2.postMessage(0);
});
// clang-format on

void frameCallback();

std::string browserLanguage() {
    char* l = zy_browser_language();
    std::string out = l ? l : "";
    std::free(l);
    return out;
}

// A fault of the start, shown on the page: the start ends there.
struct StartFault {
    std::string text;
    const char* pageKey = nullptr;  // one of the page's own messages in place of `text`
};

bool WebGame::startStage() {
    // In their order; each one's task ends before the next one's begins.
    static constexpr void (WebGame::*kStages[])() = {
        &WebGame::makeSession,  &WebGame::buildScene, &WebGame::startSession,
        &WebGame::takeGraphics, &WebGame::makeFont,   &WebGame::makeRenderer,
        &WebGame::openSound,    &WebGame::bakeTexts,  &WebGame::listen};
    constexpr size_t kCount = sizeof(kStages) / sizeof(kStages[0]);
    if (stage_ >= kCount) return false;
    try {
        again_ = false;
        (this->*kStages[stage_])();
        if (!again_) ++stage_;
    } catch (const StartFault& f) {
        if (f.pageKey)
            showPageFault(f.pageKey, f.text);
        else
            showFault(f.text);
        stage_ = kCount;
        return false;
    }
    return stage_ < kCount;
}

// The first screen's picture is worked out, and thrown away: the font atlas bakes the sizes its
// texts need here rather than in the first frame, one size a task (together they were a task of
// 30 ms here, near 90 ms at a phone's 4x slower CPU). The picture is worked out again after each
// size until no text needs one more; the atlas then holds what one pass would have baked.
void WebGame::bakeTexts() {
    applyScreen();
    if (font_) font_->limitBakes(1);
    session_->drawData(width_, height_, font_.get());
    again_ = font_ && font_->deferred();
    if (font_ && !again_) font_->limitBakes(-1);
}

void WebGame::makeSession() {
    mark("main");
    const Options& opts = opts_;
    app::SessionDesc d;
    d.buildScenes = {"/scene/main.scene.json"};
    d.prefsStorage = [] { return std::make_unique<LocalStoragePrefs>(); };
    d.bestRunStorage = makeLocalStorageBestRun;
    d.notice = bestRunNotice;  // the player reads of a best run that cannot be watched on the page
    d.seed =
        opts.seed ? *opts.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    d.decimalSeparator = '.';
    d.autopilot = opts.autopilot;
    d.program = "zirhli-web";
    d.realFrameTimes = true;
    d.mute = opts.mute;
    d.devKeys = opts.dev;
    d.canVibrate = zy_phone_can_vibrate();                  // the vibration switch is shown where it does something
    d.systemLanguage = app::languageOf(browserLanguage());  // a first start speaks the browser's language
    devKeys_ = opts.dev;
    d.today = opts.day;
    // The board: /api on the page's own origin unless ?board names another (where a static server
    // has none, the board screen says it does not answer and a sent run waits). Unsent runs wait in
    // the page's storage.
    d.board = [base = opts.board] { return makeFetchBoardClient(base); };
    d.outbox = makeLocalStorageOutbox;
    d.askName = [this] {
        return askBoardName(session_ ? session_->engine().services().prefs.getString("Dil") : std::string());
    };
    d.out = &std::cout;
    const std::string scenePath = d.buildScenes[0];
    try {
        session_ = std::make_unique<app::Session>(std::move(d));
    } catch (const InputError& e) {
        throw StartFault{e.what()};
    }
    built_ = session_->engine().newScene();
    loader_ = std::make_unique<SceneLoader>(game::scriptRegistry(), session_->engine().componentKinds());
    steps_ = std::make_unique<SceneLoader::Steps>(*loader_, scenePath, *built_);
    mark("session");
}

void WebGame::buildScene() {
    try {
        again_ = steps_->step(kSceneSlice);
    } catch (const InputError& e) {
        throw StartFault{e.what()};
    }
}

// The session starts on the scene built: its scripts' onCreate and onSceneStart, as a load runs them.
void WebGame::startSession() {
    mark("scene-built");
    steps_.reset();
    loader_.reset();
    try {
        session_->start(std::move(built_));
        setBestRunSession(session_.get());
    } catch (const InputError& e) {
        throw StartFault{e.what()};
    }
    mark("scene-loaded");
}

void WebGame::takeGraphics() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer uses WebGL2's core only: enabling each of the browser's extensions (emscripten's
    // default) asks the GPU process one at a time, a tenth of a second on a phone. A renderer that
    // comes to need one enables it (emscripten_webgl_enable_extension).
    attrs.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl <= 0) throw StartFault{"", "webgl2"};
    emscripten_webgl_make_context_current(gl);
    checkPageContext(gl, attrs);
    mark("graphics-context");
    maxRatio_ = opts_.maxPixelRatio;
    safeOverride_ = opts_.safe;
    if (safeOverride_) cssSafe_ = *safeOverride_;
    fitCanvas();
}

void WebGame::makeFont() {
    try {
        font_ = FontAtlas::fromFile("/fonts/DejaVuSans-Bold.ttf");
    } catch (const InputError& e) {
        std::cerr << "zirhli: " << e.what() << "; the game runs without its texts" << std::endl;
    }
    mark("font");
}

void WebGame::makeRenderer() {
    Engine& engine = session_->engine();
    try {
        renderer_ = std::make_unique<GlRenderer>(font_.get(),
                                                 [&engine](const std::string& l) { engine.services().log.write(l); });
        renderer_->setSettings(opts_.render);
    } catch (const std::exception& e) {
        throw StartFault{e.what()};
    }
    mark("renderer");
}

void WebGame::openSound() {
    if (!opts_.mute) {
        // The browser keeps the sound locked until the first touch, click or key; emscripten's
        // OpenAL resumes it then. The device takes the audio context the page made while the
        // files came (the browser's audio service starting is tens of milliseconds in one call).
        std::string why;
        zy_phone_offer_audio_context(true);
        device_ = OpenAlDevice::open(why);
        zy_phone_offer_audio_context(false);
        if (!device_) std::cerr << "zirhli: " << why << "; playing without sound" << std::endl;
    }
    // The sounds are made after the first frame, a little each frame (see frame()): synthesising
    // them takes a phone longer than everything else the start needs.
    if (device_) mixer_ = std::make_unique<VoiceMixer>(*device_);
}

// The page's events reach the game, and the page hears that it runs; the frames begin.
void WebGame::listen() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE,
                                             reinterpret_cast<em_webgl_context_callback>(onContextLost));
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE,
                                                 reinterpret_cast<em_webgl_context_callback>(onContextRestored));
    zy_phone_listen_for_sound_unlock();
    // A page hidden while the start's stages went by (no listener heard it then) starts hidden.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) setHidden(visibility.hidden);
    // `pagehide` is the last event a page surely gets (a closed tab, a phone's browser killed in the
    // background after it); emscripten has no callback for it.
    EM_ASM({
        var hidden = function() { Module._zy_page_hidden(); };
        window.addEventListener("pagehide", hidden);
    });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onResize);
    zy_watch_canvas_size();
    EM_ASM({
        window.addEventListener(
            "online", function() { _zy_network_back(); });
        if (Module.gameStarted) Module.gameStarted();
    });
    last_ = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(frameCallback, 0, 0);
}

// The canvas keeps the size the page gives it (CSS pixels), the window's at most, times the
// device's pixel ratio, up to the cap; the texts and controls are drawn at that size, so they stay
// sharp. The window bounds it where nothing else does: a canvas whose page's stylesheet did not
// load takes its CSS size from its own drawing buffer, which would then grow every frame.
void WebGame::fitCanvas() {
    double cssW = 0, cssH = 0, windowW = 0, windowH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    zy_window_size(&windowW, &windowH);
    if (windowW > 0) cssW = std::min(cssW, windowW);
    if (windowH > 0) cssH = std::min(cssH, windowH);
    ratio_ = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, maxRatio_);
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio_)));
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        emscripten_set_canvas_element_size(kCanvas, w, h);
        if (session_) session_->setScreenSize(w, h);  // where a timeline's taps land, as a finger's do
    }
}

void WebGame::applyScreen() {
    if (!session_) return;
    const auto k = static_cast<float>(ratio_);
    session_->setScreenSize(static_cast<float>(width_), static_cast<float>(height_));
    session_->setSafeArea(SafeArea{cssSafe_.top * k, cssSafe_.right * k, cssSafe_.bottom * k, cssSafe_.left * k});
}

void WebGame::frame() {
    // The desktop's frame-time rules: real time, a hitch counted as 0.1 s at most.
    const double now = emscripten_get_now() / 1000.0;
    const float dt = static_cast<float>(std::clamp(now - last_, 0.0, 0.1));
    last_ = now;
    if (resized_) {
        resized_ = false;
        fitCanvas();
    }
    applyScreen();
    gamepad_.poll(*session_, hidden_ || contextLost_);
    try {
        session_->frame(dt);
    } catch (const InputError& e) {
        emscripten_cancel_main_loop();
        showFault(e.what());
        return;
    }
    Engine& engine = session_->engine();  // the playback's while a best run is watched
    const int generation = session_->sceneGeneration();
    if (device_ && drawn_) {
        // The sounds are synthesised after the first frame, a few milliseconds a frame (all at
        // once is over half a second of a phone's time, in which the page would not answer);
        // a scene loaded again queues only what it has new.
        if (generation != preparedLoads_) {
            preparedLoads_ = generation;
            device_->prepareLater(engine.scene().clips(),
                                  [this](const std::string& l) { session_->engine().services().log.write(l); });
        }
        // Once all are made the game is heard: from then on the mixer follows the sounds, those
        // already playing (the engine's hum) from where they have got to. The browser holds the
        // sound until the first touch anyway.
        if (device_->synthesise(kSynthesisPerFrame) && !heard_) {
            heard_ = true;
            session_->setAudioBackend(mixer_.get());
        }
    }
    phoneRequests();
    tellPage();
    if (contextLost_) return;  // nothing to draw into until the browser gives the context back
    const FrameData& data = session_->drawData(width_, height_, font_.get());
    // Between runs the screen often stands still (the start screen until a tap): a frame the same
    // as the one drawn is not drawn again, the canvas keeps showing it, and the page's thread is
    // free for the player's touch.
    if (running() || !sameFrame(data, shown_)) {
        renderer_->render(data);
        if (running())
            shownValid_ = false;
        else
            shown_ = data;
    }
    if (!drawn_) {
        drawn_ = true;
        EM_ASM({
            if (Module.firstFrame) Module.firstFrame();
        });
    }
}

// What the game asks of the device: its vibrations, and the wake lock while it wants the screen
// awake and the page can show the game.
void WebGame::phoneRequests() {
    DeviceRequests& device = session_->engine().services().device;
    for (int ms : device.takeVibrations()) zy_phone_vibrate(ms);
    const bool awake = device.keepAwake() && !hidden_ && !contextLost_;
    if (awake != awake_) {
        awake_ = awake;
        zy_phone_keep_awake(awake);
    }
}

// The same bytes in both (a difference in padding only makes a frame drawn again).
template <class T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool WebGame::sameFrame(const FrameData& f, const FrameData& g) {
    if (!shownValid_) {
        shownValid_ = true;  // from the coming copy on
        return false;
    }
    if (f.width != g.width || f.height != g.height || f.sceneLoads != g.sceneLoads || f.drawsWorld != g.drawsWorld ||
        f.adCard != g.adCard || f.pictures != g.pictures || !sameBytes(f.ui.quads, g.ui.quads))
        return false;
    const SceneDraw &a = f.world, &b = g.world;
    if (!sameBytes(a.view, b.view) || !sameBytes(a.light, b.light) || !sameBytes(a.opaqueFine, b.opaqueFine) ||
        !sameBytes(a.sprites, b.sprites) || !sameBytes(a.particles, b.particles))
        return false;
    for (size_t i = 0; i < a.opaque.size(); ++i)
        if (!sameBytes(a.opaque[i], b.opaque[i]) || !sameBytes(a.blended[i], b.blended[i])) return false;
    return true;
}

// A run is on (the player's or a watched one): the page keeps its own buttons away meanwhile.
bool WebGame::running() { return session_->watching() || session_->engine().services().prefs.getInt("Yürü") == 1; }

bool WebGame::back() {
    if (!session_ || session_->watching() || !running() || session_->engine().services().app.paused()) return false;
    // The pause key of the desktop: the coming frame pauses the run, Devam goes on.
    session_->keyDown(Key::Escape);
    session_->keyUp(Key::Escape);
    return true;
}

// Tells the page (Module.gameScreen) whether a run is on, whether it is paused, and where the
// game's controls, gauges and texts are (CSS pixels, "x y w h" each, ';' between): its own
// buttons go where none of them is, and only while no run is on. Told when any of it changes;
// the places are looked at every fourth frame.
void WebGame::tellPage() {
    const bool run = running(), paused = session_->engine().services().app.paused();
    std::string state = std::string(run ? "1" : "0") + (paused ? "1" : "0");
    if (told_.compare(0, 2, state) == 0 && --tellIn_ > 0) return;
    tellIn_ = 4;
    const UiScreen& screen = session_->screen();
    const float k = static_cast<float>(ratio_);
    const float screenArea = screen.w * screen.h;
    std::string places;
    for (const SceneObject* o : session_->engine().scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            const auto* e = dynamic_cast<const UiElement*>(c.get());
            if (!e || !e->shown()) continue;
            const auto* t = dynamic_cast<const Text*>(e);
            if (t && t->text.empty()) continue;
            const ScreenRect r = e->screenRect(screen);
            // A backdrop over most of the screen (a panel's dimming) is not in the way.
            if (r.w <= 0 || r.h <= 0 || r.w * r.h > 0.4f * screenArea) continue;
            if (!places.empty()) places += ';';
            places += shortestText(std::round(r.x / k)) + " " + shortestText(std::round(r.y / k)) + " " +
                      shortestText(std::round(r.w / k)) + " " + shortestText(std::round(r.h / k));
        }
    }
    state += places;
    if (state == told_) return;
    told_ = state;
    EM_ASM(
        {
            if (Module.gameScreen) Module.gameScreen(!!$0, !!$1, UTF8ToString($2));
        },
        run, paused, places.c_str());
}

bool WebGame::controlRect(const std::string& name, ScreenRect& out) {
    if (!session_) return false;
    SceneObject* o = app::findObject(session_->engine(), name);
    const auto r = o ? app::shownRect(*o, session_->screen()) : std::nullopt;
    if (!r) return false;
    const auto k = static_cast<float>(ratio_);
    out = {r->x / k, r->y / k, r->w / k, r->h / k};
    return true;
}

void WebGame::pointer(bool down, int id, double cssX, double cssY) {
    const float x = static_cast<float>(cssX * ratio_), y = static_cast<float>(cssY * ratio_);
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    if (down)
        session_->pointerDown(id, x, y, w, h);
    else
        session_->pointerUp(id, x, y, w, h);
}

// Every finger is a pointer of its own (the mouse is pointer 0): steer with one, fire with another.
EM_BOOL WebGame::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& g = *static_cast<WebGame*>(self);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) return EM_TRUE;  // no scrolling, no zooming
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const int id = 1 + static_cast<int>(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            g.pointer(true, id, t.targetX, t.targetY);
        else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
            g.pointer(false, id, t.targetX, t.targetY);
        else
            g.pointer(false, id, -1.0, -1.0);  // cancelled: let go away from every control
    }
    return EM_TRUE;  // also keeps the browser from making mouse events of the touch
}

EM_BOOL WebGame::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    if (e->button != 0) return EM_FALSE;
    auto& g = *static_cast<WebGame*>(self);
    // The release is heard on the window (it may happen off the canvas); its position is the
    // canvas's all the same.
    g.pointer(type == EMSCRIPTEN_EVENT_MOUSEDOWN, 0, e->targetX, e->targetY);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL WebGame::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto k = gameKey(e->key);
    if (!k) k = wasdKey(e->code);
    if (!k) return EM_FALSE;
    auto& g = *static_cast<WebGame*>(self);
    if (!g.devKeys_ && app::isDeveloperKey(*k)) return EM_FALSE;  // not the game's without ?dev
    if (e->repeat) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        g.session_->keyDown(*k);
    else
        g.session_->keyUp(*k);
    return EM_TRUE;  // arrows and space do not scroll the page
}

void WebGame::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    setAway();
    if (device_) device_->setOutputPaused(hidden);
}

// A hidden page and lost graphics both take the game from the player's eyes: the run pauses (and
// stays paused until the player says `Devam`).
void WebGame::setAway() {
    const bool away = hidden_ || contextLost_;
    if (away)
        session_->focusLost();
    else
        session_->focusGained();
}

EM_BOOL WebGame::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebGame*>(self)->resized();
    return EM_FALSE;
}

EM_BOOL WebGame::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebGame*>(self)->setHidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL WebGame::onFocus(int type, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebGame*>(self)->setHidden(type == EMSCRIPTEN_EVENT_BLUR);
    return EM_FALSE;
}

// The browser took the WebGL context (a phone short of memory, a driver reset). Saying so
// (EM_TRUE: the event's default prevented) is what lets the browser give it back.
EM_BOOL WebGame::onContextLost(int, const void*, void* self) {
    auto& g = *static_cast<WebGame*>(self);
    std::cout << "zirhli: the WebGL context was lost; the run waits for it" << std::endl;
    g.contextLost_ = true;
    g.setAway();
    g.phoneRequests();
    EM_ASM({
        if (Module.graphicsLost) Module.graphicsLost();
    });
    return EM_TRUE;
}

EM_BOOL WebGame::onContextRestored(int, const void*, void* self) {
    static_cast<WebGame*>(self)->contextRestored();
    return EM_TRUE;
}

void WebGame::contextRestored() {
    try {
        renderer_->contextRestored();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        showPageFault("yeniden", e.what());
        return;
    }
    std::cout << "zirhli: the WebGL context is back; every picture is made again" << std::endl;
    contextLost_ = false;
    shownValid_ = false;  // drawn again, whatever it shows
    setAway();
    EM_ASM({
        if (Module.graphicsBack) Module.graphicsBack();
    });
}

WebGame* game = nullptr;

void frameCallback() { game->frame(); }

}  // namespace

}  // namespace zy::web

// For the page's tests and tools: a probe expression's answer ("int:Rekor", "tankfbx.position"),
// or "" when it names nothing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zy_probe(const char* expr) {
    static std::string text;
    text.clear();
    try {
        if (zy::web::game) text = zy::web::game->probe(expr);
    } catch (const zy::InputError&) {
    }
    return text.c_str();
}

// The browser says the network is back (`online`): the runs kept unsent go now.
extern "C" EMSCRIPTEN_KEEPALIVE void zy_network_back() {
    if (zy::web::game) zy::web::game->networkBack();
}

// Called by the page's `pagehide` listener (see WebGame::start).
extern "C" EMSCRIPTEN_KEEPALIVE void zy_page_hidden() {
    if (zy::web::game) zy::web::game->pageHidden();
}

// The browser's back during a run: 1 when it paused the run, 0 when the page should let it leave.
extern "C" EMSCRIPTEN_KEEPALIVE int zy_back() { return zy::web::game && zy::web::game->back() ? 1 : 0; }

// The page's safe area (env(safe-area-inset-*)), CSS pixels; the URL's ?safe-area stands in for it.
extern "C" EMSCRIPTEN_KEEPALIVE void zy_set_safe_area(double top, double right, double bottom, double left) {
    auto px = [](double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 4096.0)) : 0.0f; };
    if (zy::web::game) zy::web::game->setSafeArea(zy::SafeArea{px(top), px(right), px(bottom), px(left)});
}

// The named object's on-screen control as "x y w h" in CSS
// pixels of the canvas, or "" when it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zy_control_rect(const char* name) {
    static std::string text;
    text.clear();
    zy::ScreenRect r;
    if (zy::web::game && zy::web::game->controlRect(name, r))
        text = zy::shortestText(r.x) + " " + zy::shortestText(r.y) + " " + zy::shortestText(r.w) + " " +
               zy::shortestText(r.h);
    return text.c_str();
}

// The start's next stage (see WebGame::startStage), then another task for the one after it.
extern "C" EMSCRIPTEN_KEEPALIVE void zy_start_stage() {
    if (zy::web::game && zy::web::game->startStage()) zy::web::zy_next_stage();
}

// The canvas's CSS size changed (a ResizeObserver's word).
extern "C" EMSCRIPTEN_KEEPALIVE void zy_canvas_resized() {
    if (zy::web::game) zy::web::game->resized();
}

int main(int argc, char** argv) {
    using namespace zy::web;
    Options opts;
    try {
        opts = parseArgs(argc, argv);
    } catch (const zy::InputError& e) {
        showFault(e.what());
        return 2;
    }
    game = new WebGame(std::move(opts));  // lives as long as the page
    // Each stage in a task of its own, the first too (apart from the task that made the game's
    // code ready); the frames begin after the last.
    zy_next_stage();
    return 0;
}
