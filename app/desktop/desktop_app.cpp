// The desktop game: window and input (GLFW), the frame loop on real frame time, the renderer,
// sound, screenshots and the bench figures.
#include "app/desktop/desktop_app.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>  // the clips are synthesised while the window opens
#include <iostream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/sim/simulator.h"
#include "game/register_scripts.h"
#include "platform/audio/openal/openal_device.h"
#include "platform/audio/synth.h"
#include "platform/audio/voice_mixer.h"
#include "platform/core/errors.h"
#include "platform/loop/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_target.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/pointer_input.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>  // the screenshot PNG

namespace zy::desktop {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string glfwFailure;
void onGlfwError(int, const char* what) { glfwFailure = what ? what : "unknown error"; }

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The simulator built beside this game (<build>/zirhli-sim next to <build>/app/desktop/zirhli).
std::string simulatorCommand() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path sim = self.parent_path().parent_path().parent_path() / "zirhli-sim";
        if (fs::exists(sim, ec)) return sim.string() + " --autopilot";
    }
    return "zirhli-sim --autopilot";
}

void noDisplay(const std::string& detail) {
    std::cerr << "zirhli: no display to open the game's window on" << (detail.empty() ? "" : " (" + detail + ")")
              << ".\n"
              << "  Run it on a desktop, under a virtual screen (xvfb-run -a zirhli ...), or watch the game\n"
              << "  play itself headless with the simulator (zirhli-sim --autopilot):\n"
              << "  " << simulatorCommand() << "\n";
}

// Without sound hardware or a sound server OpenAL Soft's default device fails noisily; its null
// driver (silent, but a working device) keeps the same sound path running. Must happen before
// the first OpenAL call.
void chooseSoundDriver(bool silentRun) {
    if (std::getenv("ALSOFT_DRIVERS")) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    bool server = std::getenv("PULSE_SERVER") != nullptr;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"))
        server =
            server || fs::exists(fs::path(rt) / "pulse" / "native", ec) || fs::exists(fs::path(rt) / "pipewire-0", ec);
    const bool hardware = fs::exists("/dev/snd", ec) && !fs::is_empty("/dev/snd", ec);
    if (silentRun || (!server && !hardware)) setenv("ALSOFT_DRIVERS", "null", 0);
}

std::optional<Key> gameKey(int k) {
    switch (k) {
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_S:
            return Key::S;
        case GLFW_KEY_K:
            return Key::K;
        case GLFW_KEY_L:
            return Key::L;
        case GLFW_KEY_G:
            return Key::G;
        default:
            return std::nullopt;
    }
}

// What the GLFW callbacks reach through the window's user pointer.
struct Window {
    GLFWwindow* handle = nullptr;
    Engine* engine = nullptr;
    PointerInput* pointers = nullptr;
    bool fullscreen = false;
    int savedX = 100, savedY = 100, savedW = 1280, savedH = 720;
    // A key that went down and up within one frame still counts as pressed in that frame:
    // its release waits until the engine has seen the press.
    std::vector<Key> downThisFrame, upAfterFrame;

    void framebufferSize(int& w, int& h) const { glfwGetFramebufferSize(handle, &w, &h); }
    // Cursor position in framebuffer pixels (the two differ on high-density screens).
    void cursor(float& x, float& y) const {
        double cx = 0, cy = 0;
        glfwGetCursorPos(handle, &cx, &cy);
        int ww = 1, wh = 1, fw = 1, fh = 1;
        glfwGetWindowSize(handle, &ww, &wh);
        glfwGetFramebufferSize(handle, &fw, &fh);
        x = static_cast<float>(cx * fw / std::max(ww, 1));
        y = static_cast<float>(cy * fh / std::max(wh, 1));
    }
    void toggleFullscreen() {
        GLFWmonitor* mon = glfwGetPrimaryMonitor();
        if (!fullscreen) {
            const GLFWvidmode* mode = mon ? glfwGetVideoMode(mon) : nullptr;
            if (!mode) return;
            glfwGetWindowPos(handle, &savedX, &savedY);
            glfwGetWindowSize(handle, &savedW, &savedH);
            glfwSetWindowMonitor(handle, mon, 0, 0, mode->width, mode->height, mode->refreshRate);
            fullscreen = true;
        } else {
            glfwSetWindowMonitor(handle, nullptr, savedX, savedY, savedW, savedH, 0);
            fullscreen = false;
        }
    }
};

Window& of(GLFWwindow* w) { return *static_cast<Window*>(glfwGetWindowUserPointer(w)); }

void onKey(GLFWwindow* w, int key, int, int action, int) {
    Window& win = of(w);
    if (action == GLFW_REPEAT) return;
    if (action == GLFW_PRESS && key == GLFW_KEY_ESCAPE) {
        glfwSetWindowShouldClose(w, GLFW_TRUE);
        return;
    }
    if (action == GLFW_PRESS && key == GLFW_KEY_F11) {
        win.toggleFullscreen();
        return;
    }
    const auto k = gameKey(key);
    if (!k) return;
    if (action == GLFW_PRESS) {
        win.engine->input().setKey(*k, true);
        win.downThisFrame.push_back(*k);
    } else if (std::find(win.downThisFrame.begin(), win.downThisFrame.end(), *k) != win.downThisFrame.end()) {
        win.upAfterFrame.push_back(*k);
    } else {
        win.engine->input().setKey(*k, false);
    }
}

void onMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    Window& win = of(w);
    float x, y;
    win.cursor(x, y);
    int fw, fh;
    win.framebufferSize(fw, fh);
    if (action == GLFW_PRESS)
        win.pointers->press(0, x, y, static_cast<float>(fw), static_cast<float>(fh));
    else
        win.pointers->release(0, x, y, static_cast<float>(fw), static_cast<float>(fh));
}

void onFocus(GLFWwindow* w, int focused) {
    if (focused) return;
    // Keys and buttons let go while the window is away do not reach us: let go of them now.
    Window& win = of(w);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) win.engine->input().setKey(static_cast<Key>(k), false);
    win.pointers->releaseAll();
}

struct FrameFigures {
    std::vector<double> frameMs, engineMs, drawMs;
    double passMs[RenderStats::PassCount] = {};
    std::vector<int> drawCalls, instances, billboards;
    std::vector<size_t> culled;
};

double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Start-up, step by step (milliseconds since the program started, when each step was done).
struct Startup {
    double scene = 0, window = 0, font = 0, sound = 0, renderer = 0, firstFrame = 0;
};

void printFigures(const FrameFigures& f, const Startup& st, int w, int h, const char* renderer) {
    const double firstFrameMs = st.firstFrame;
    auto meanOf = [](const auto& v) {
        double s = 0;
        for (auto x : v) s += static_cast<double>(x);
        return v.empty() ? 0.0 : s / static_cast<double>(v.size());
    };
    const int maxCalls = f.drawCalls.empty() ? 0 : *std::max_element(f.drawCalls.begin(), f.drawCalls.end());
    std::printf("zirhli bench: %dx%d, %zu frames, renderer %s\n", w, h, f.frameMs.size(), renderer ? renderer : "?");
    std::printf(
        "  start to first frame: %.0f ms (scene loaded %.0f, window %.0f, font %.0f, sound and clips %.0f, shaders "
        "%.0f)\n",
        firstFrameMs, st.scene, st.window, st.font, st.sound, st.renderer);
    // The first frame pays for shader compilation and sprite uploads: left out of the rest.
    std::vector<double> frames(f.frameMs.begin() + (f.frameMs.size() > 1 ? 1 : 0), f.frameMs.end());
    const double m = mean(frames);
    std::printf("  frame: mean %.2f ms (%.0f fps), median %.2f, 95th percentile %.2f, worst %.2f\n", m,
                m > 0 ? 1000.0 / m : 0.0, percentile(frames, 0.5), percentile(frames, 0.95),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
    std::printf("  of which game logic %.2f ms, drawing and presenting %.2f ms\n", mean(f.engineMs), mean(f.drawMs));
    std::printf(
        "  draw calls per frame: mean %.1f, max %d; mesh parts drawn %.0f, culled %.0f; sprites and particles %.0f\n",
        meanOf(f.drawCalls), maxCalls, meanOf(f.instances), meanOf(f.culled), meanOf(f.billboards));
    double passTotal = 0;
    for (double p : f.passMs) passTotal += p;
    if (passTotal > 0) {
        const double n = static_cast<double>(std::max<size_t>(f.frameMs.size(), 1));
        const char* names[] = {"shadow map",         "opaque meshes", "sky", "sprites",
                               "see-through meshes", "particles",     "ui"};
        std::printf("  passes (ms per frame):");
        for (int i = 0; i < RenderStats::PassCount; ++i)
            std::printf(" %s %.2f%s", names[i], f.passMs[i] / n, i + 1 < RenderStats::PassCount ? "," : "\n");
    }
    std::fflush(stdout);
}

}  // namespace

int run(const Options& opts, Clock::time_point started) {
    const bool screenshotMode = !opts.screenshot.empty();
    const bool fixedFrames = screenshotMode || opts.bench;

    // Everything that can fail on bad input is checked before a window opens.
    std::vector<sim::Action> actions;
    if (!opts.timeline.empty()) {
        try {
            actions = sim::readTimeline(opts.timeline);
        } catch (const InputError& e) {
            std::cerr << "zirhli: " << e.what() << "\n";
            return 2;
        }
    }
    std::unique_ptr<sim::Autopilot> pilot;
    if (opts.autopilot) {
        pilot = sim::makeAutopilot();
        if (!pilot) {
            std::cerr << "zirhli: this build has no autopilot\n";
            return 2;
        }
    }

    // Sound devices outlive the engine: its sources let go of their voices as the scene goes.
    std::unique_ptr<OpenAlDevice> device;
    std::unique_ptr<VoiceMixer> mixer;
    EngineDesc desc;
    desc.buildScenes = {opts.scene};
    desc.prefsPath = opts.prefs;
    desc.seed =
        opts.seed
            ? *opts.seed
            : (fixedFrames ? 1 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    desc.decimalSeparator = opts.decimal ? *opts.decimal : NumberFormat::localeSeparator();
    Engine engine(game::scriptRegistry(), desc);
    struct BackendGuard {
        Engine& e;
        ~BackendGuard() { e.setAudioBackend(nullptr); }
    } backendGuard{engine};
    engine.log().addSink([](const std::string& l) { std::cout << l << '\n'; });
    Startup startup;
    try {
        engine.loadBuildScene(0);
    } catch (const InputError& e) {
        std::cout.flush();
        std::cerr << "zirhli: " << e.what() << "\n";
        return 2;
    }
    startup.scene = msSince(started);

    // Synthesising the clips takes longer than opening the window: it runs beside it, one worker
    // a clip. Each recipe is copied; the scene is not touched off the main thread.
    struct Made {
        std::string key;
        std::future<std::vector<int16_t>> samples;
    };
    std::vector<Made> made;
    if (!opts.mute)
        for (const auto& c : engine.scene().clips())
            made.push_back({c->recipe().dump(), synthesiseClipSoon(c->recipe())});

    if (!haveDisplay()) {
        noDisplay("DISPLAY is not set");
        return 1;
    }
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        noDisplay(glfwFailure);
        return 1;
    }
    struct GlfwGuard {
        ~GlfwGuard() { glfwTerminate(); }
    } glfwGuard;

    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, screenshotMode ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    const int msaa = opts.msaa >= 0 ? opts.msaa : (screenshotMode ? 4 : 0);
    if (!screenshotMode && msaa > 0) glfwWindowHint(GLFW_SAMPLES, msaa);
    Window win;
    win.handle = glfwCreateWindow(opts.width, opts.height, "Zırhlı Yol", nullptr, nullptr);
    if (!win.handle) {
        std::cerr << "zirhli: could not open a window with OpenGL ES 3.0: " << glfwFailure << "\n";
        return 1;
    }
    glfwMakeContextCurrent(win.handle);
    // Smooth edges cost little on a graphics card and a lot in a software renderer: by default
    // the window is multisampled only when the context turns out to be a card's.
    if (opts.msaa < 0 && !screenshotMode && !opts.bench) {
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = r ? r : "";
        const bool software = name.find("llvmpipe") != std::string::npos ||
                              name.find("softpipe") != std::string::npos ||
                              name.find("SwiftShader") != std::string::npos || name.find("swrast") != std::string::npos;
        if (!software) {
            glfwWindowHint(GLFW_SAMPLES, 4);
            if (GLFWwindow* again = glfwCreateWindow(opts.width, opts.height, "Zırhlı Yol", nullptr, nullptr)) {
                glfwMakeContextCurrent(nullptr);
                glfwDestroyWindow(win.handle);
                win.handle = again;
                glfwMakeContextCurrent(win.handle);
            }
        }
    }
    glfwSwapInterval(opts.bench ? 0 : 1);
    if (opts.fullscreen && !screenshotMode) {
        win.toggleFullscreen();
        win.savedW = opts.width;
        win.savedH = opts.height;
    }

    startup.window = msSince(started);

    // The font, the renderer.
    std::unique_ptr<FontAtlas> font;
    try {
        const std::string path = FontAtlas::defaultFontPath();
        if (path.empty()) throw InputError("DejaVu Sans is not installed (Debian: fonts-dejavu-core)");
        font = FontAtlas::fromFile(path);
    } catch (const InputError& e) {
        std::cerr << "zirhli: " << e.what() << "; the game runs without its texts\n";
    }

    startup.font = msSince(started);

    // Sound.
    if (!opts.mute) {
        chooseSoundDriver(fixedFrames);
        std::string why;
        device = OpenAlDevice::open(why);
        if (!device) std::cerr << "zirhli: " << why << "; playing without sound\n";
    }
    if (device) {
        mixer = std::make_unique<VoiceMixer>(*device);
        engine.setAudioBackend(mixer.get());
    }
    for (Made& m : made) {
        std::vector<int16_t> samples = m.samples.get();
        if (device && !samples.empty()) device->adopt(m.key, samples);
    }
    // Any clip not made above (none, unless its recipe failed) is made now, before the first frame.
    if (device) device->prepare(engine.scene(), [&engine](const std::string& l) { engine.log().write(l); });
    int preparedLoads = engine.sceneLoads();
    startup.sound = msSince(started);

    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GlTarget> target;
    try {
        renderer = std::make_unique<GlRenderer>(font.get(), [&engine](const std::string& l) { engine.log().write(l); });
        if (screenshotMode) target = std::make_unique<GlTarget>(opts.width, opts.height, msaa);
        renderer->setProfiling(opts.bench && opts.passes);
        renderer->setShadows(opts.shadows);
        startup.renderer = msSince(started);
    } catch (const std::exception& e) {
        std::cerr << "zirhli: " << e.what() << "\n";
        return 1;
    }

    PointerInput pointers(engine);
    win.engine = &engine;
    win.pointers = &pointers;
    glfwSetWindowUserPointer(win.handle, &win);
    glfwSetKeyCallback(win.handle, onKey);
    glfwSetMouseButtonCallback(win.handle, onMouseButton);
    glfwSetWindowFocusCallback(win.handle, onFocus);

    sim::TimelinePlayer timeline(engine, std::move(actions), 1.0f / 60.0f);
    FrameFigures figures;
    double last = glfwGetTime();
    int code = 0;
    try {
        for (int64_t f = 0; opts.frames < 0 || f < opts.frames; ++f) {
            const Clock::time_point frameStart = Clock::now();
            glfwPollEvents();
            if (glfwWindowShouldClose(win.handle)) break;
            const double now = glfwGetTime();
            float dt = static_cast<float>(std::min(now - last, 0.1));
            last = now;
            timeline.beforeFrame(f);
            if (fixedFrames || !opts.timeline.empty()) dt = timeline.dt();
            if (pilot) pilot->beforeFrame(engine);
            pointers.setBlocked(engine.ads().showing());
            engine.frame(dt);
            timeline.afterFrame(std::cout);
            for (Key k : win.upAfterFrame) engine.input().setKey(k, false);
            win.upAfterFrame.clear();
            win.downThisFrame.clear();
            if (device && engine.sceneLoads() != preparedLoads) {
                preparedLoads = engine.sceneLoads();
                device->prepare(engine.scene(), [&engine](const std::string& l) { engine.log().write(l); });
            }
            const double engineMs = msSince(frameStart);

            const bool lastFrame = opts.frames >= 0 && f == opts.frames - 1;
            if (screenshotMode && !lastFrame) continue;  // only the picture of the last frame is kept
            const Clock::time_point drawStart = Clock::now();
            int fw = opts.width, fh = opts.height;
            if (target)
                target->bind();
            else {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                win.framebufferSize(fw, fh);
                if (fw <= 0 || fh <= 0) {
                    // Minimised: nothing to draw; the game goes on at about the frame rate.
                    glfwWaitEventsTimeout(1.0 / 60.0);
                    continue;
                }
            }
            FrameOverlay overlay;
            overlay.held = pointers.held();
            overlay.adShowing = engine.ads().showing();
            overlay.adProgress = engine.ads().showProgress();
            renderer->render(engine.scene(), engine.time(), engine.sceneLoads(), fw, fh, overlay);
            if (screenshotMode) {
                std::vector<uint8_t> rgb = target->readRgb();
                stbi_flip_vertically_on_write(1);
                if (!stbi_write_png(opts.screenshot.c_str(), fw, fh, 3, rgb.data(), fw * 3)) {
                    std::cerr << "zirhli: cannot write the screenshot " << opts.screenshot << "\n";
                    code = 2;
                }
                break;
            }
            glfwSwapBuffers(win.handle);
            if (startup.firstFrame <= 0) startup.firstFrame = msSince(started);
            if (opts.bench) {
                const RenderStats& s = renderer->stats();
                figures.frameMs.push_back(msSince(frameStart));
                figures.engineMs.push_back(engineMs);
                figures.drawMs.push_back(msSince(drawStart));
                figures.drawCalls.push_back(s.drawCalls);
                figures.instances.push_back(s.meshInstances);
                figures.billboards.push_back(s.billboards);
                figures.culled.push_back(s.culled);
                for (int i = 0; i < RenderStats::PassCount; ++i) figures.passMs[i] += s.passMs[i];
            }
        }
    } catch (const InputError& e) {
        std::cout.flush();
        std::cerr << "zirhli: " << e.what() << "\n";
        code = 2;
    }
    if (opts.bench) {
        int fw, fh;
        win.framebufferSize(fw, fh);
        printFigures(figures, startup, fw, fh, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    std::cout.flush();
    renderer.reset();
    target.reset();
    glfwDestroyWindow(win.handle);
    return code;
}

}  // namespace zy::desktop
