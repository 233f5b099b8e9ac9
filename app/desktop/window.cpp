// The desktop game's window and its input.
#include "app/desktop/window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace zy::desktop {

namespace {

// Opens the GLFW window with its OpenGL ES 3.0 context and turns key, mouse and focus events into
// calls on the session. A Glfw object must be made before the Window and outlive it. The Window
// constructor makes the context current, which the renderer relies on; connect comes later and
// registers the callbacks, so no input reaches the session before then. GLFW's error text is kept
// in one shared string, which the failure messages read.
constexpr const char* kTitle = "Zırhlı Yol";

// Holds the latest error only. The text is copied because GLFW's string is valid only during the
// callback.
std::string glfwFailure;
void onGlfwError(int, const char* what) { glfwFailure = what ? what : "unknown error"; }

// The simulator built beside this game (<build>/zirhli-sim next to <build>/app/desktop/zirhli).
std::string simulatorCommand() {
    namespace fs = std::filesystem;
    // With an error code these calls report failure instead of throwing, so an unreadable link
    // falls through to the plain command name.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Three steps up from the executable: /b/app/desktop/zirhli gives /b, and so
        // /b/zirhli-sim.
        const fs::path sim = self.parent_path().parent_path().parent_path() / "zirhli-sim";
        if (fs::exists(sim, ec)) return sim.string() + " --autopilot";
    }
    return "zirhli-sim --autopilot";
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
        case GLFW_KEY_P:
            return Key::P;
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        // WASD beside the arrows: GLFW names keys by where they sit on a US keyboard, so these are
        // the same three keys on any layout (S is the developer key it always was).
        case GLFW_KEY_A:
            return Key::A;
        case GLFW_KEY_D:
            return Key::D;
        case GLFW_KEY_W:
            return Key::W;
        default:
            return std::nullopt;
    }
}

// Needs a current context. A null renderer string matches no name and so counts as a card.
bool softwareRenderer() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = r ? r : "";
    for (const char* s : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (name.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

// Either variable is enough; one that is set but empty counts as unset.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void noDisplay(const std::string& detail) {
    std::cerr << "zirhli: no display to open the game's window on" << (detail.empty() ? "" : " (" + detail + ")")
              << ".\n"
              << "  Run it on a desktop, under a virtual screen (xvfb-run -a zirhli ...), or watch the game\n"
              << "  play itself headless with the simulator (zirhli-sim --autopilot):\n"
              << "  " << simulatorCommand() << "\n";
}

Glfw::Glfw() {
    // Set before glfwInit, which GLFW allows, so that a failed start also leaves its reason in
    // glfwFailure.
    glfwSetErrorCallback(onGlfwError);
    ok_ = glfwInit() == GLFW_TRUE;
}

Glfw::~Glfw() {
    if (ok_) glfwTerminate();
}

const std::string& Glfw::failure() { return glfwFailure; }

Window::Window(const WindowDesc& desc) : visible_(desc.visible) {
    // Hints affect only windows created after them, and they stay set for the second window
    // multisampleOnACard may open.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, desc.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    if (desc.samples > 0) glfwWindowHint(GLFW_SAMPLES, desc.samples);
    handle_ = glfwCreateWindow(desc.width, desc.height, kTitle, nullptr, nullptr);
    if (!handle_) {
        std::cerr << "zirhli: could not open a window with OpenGL ES 3.0: " << glfwFailure << "\n";
        return;
    }
    glfwMakeContextCurrent(handle_);
    if (desc.cardSamples) multisampleOnACard(desc);
    // Applies to the current context, so it must follow the possible change of window above.
    glfwSwapInterval(desc.vsync ? 1 : 0);
    if (desc.fullscreen) {
        toggleFullscreen();
        // Replaces the size toggleFullscreen read back, so leaving full screen returns to the size
        // asked for.
        savedW_ = desc.width;
        savedH_ = desc.height;
    }
}

Window::~Window() {
    if (handle_) glfwDestroyWindow(handle_);
}

// Smooth edges cost little on a graphics card and a lot in a software renderer: the window is
// opened again multisampled only when the context turns out to be a card's.
void Window::multisampleOnACard(const WindowDesc& desc) {
    if (softwareRenderer()) return;
    glfwWindowHint(GLFW_SAMPLES, 4);
    // If this fails, the first window stays in use without multisampling. The swap happens before
    // connect, so no callbacks or user pointer are lost with the old window.
    if (GLFWwindow* again = glfwCreateWindow(desc.width, desc.height, kTitle, nullptr, nullptr)) {
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(handle_);
        handle_ = again;
        glfwMakeContextCurrent(handle_);
    }
}

void Window::connect(app::Session& session) {
    session_ = &session;
    glfwSetWindowUserPointer(handle_, this);
    glfwSetKeyCallback(handle_, onKey);
    glfwSetCharCallback(handle_, onChar);
    glfwSetMouseButtonCallback(handle_, onMouseButton);
    // A hidden window's focus (screenshots) says nothing about the player.
    if (visible_) {
        glfwSetWindowFocusCallback(handle_, onFocus);
        glfwSetWindowIconifyCallback(handle_, onIconify);
    }
}

void Window::cursor(float& x, float& y) const {
    double cx = 0, cy = 0;
    glfwGetCursorPos(handle_, &cx, &cy);
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(handle_, &ww, &wh);
    glfwGetFramebufferSize(handle_, &fw, &fh);
    // Scales window units to framebuffer pixels: with a 1280 wide window and a 2560 wide
    // framebuffer, 100 becomes 200. The max avoids dividing by zero for a window of no size.
    x = static_cast<float>(cx * fw / std::max(ww, 1));
    y = static_cast<float>(cy * fh / std::max(wh, 1));
}

void Window::toggleFullscreen() {
    GLFWmonitor* mon = glfwGetPrimaryMonitor();
    if (!fullscreen_) {
        const GLFWvidmode* mode = mon ? glfwGetVideoMode(mon) : nullptr;
        if (!mode) return;
        // Must be read before the switch, after which they would be the full-screen values.
        glfwGetWindowPos(handle_, &savedX_, &savedY_);
        glfwGetWindowSize(handle_, &savedW_, &savedH_);
        glfwSetWindowMonitor(handle_, mon, 0, 0, mode->width, mode->height, mode->refreshRate);
        fullscreen_ = true;
    } else {
        glfwSetWindowMonitor(handle_, nullptr, savedX_, savedY_, savedW_, savedH_, 0);
        fullscreen_ = false;
    }
}

void Window::onKey(GLFWwindow* w, int key, int, int action, int) {
    Window& win = of(w);
    // A held key thus gives one keyDown and one keyUp.
    if (action == GLFW_REPEAT) return;
    // F11 stays out of the session: its press ends here and its release has no entry in gameKey.
    if (action == GLFW_PRESS && key == GLFW_KEY_F11) {
        win.toggleFullscreen();
        return;
    }
    if (const auto k = gameKey(key)) {
        if (action == GLFW_PRESS)
            win.session_->keyDown(*k);
        else
            win.session_->keyUp(*k);
    }
}

void Window::pollEvents() {
    glfwPollEvents();
    pollGamepad();
}

// The first joystick GLFW maps as a gamepad is the player's: one plugged in mid-run is found at
// the next frame, one pulled out tells the session (which pauses a run). A hidden window
// (screenshots) and a window away from the focus read none: their runs are the timeline's alone.
void Window::pollGamepad() {
    if (!visible_ || away_ || !session_) return;
    if (pad_ < 0 || !glfwJoystickIsGamepad(pad_)) {
        pad_ = -1;
        for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST && pad_ < 0; ++j)
            if (glfwJoystickIsGamepad(j)) pad_ = j;
    }
    GLFWgamepadstate st;
    if (pad_ < 0 || !glfwGetGamepadState(pad_, &st)) {
        session_->padConnected(false);
        padX_ = 0.0f;
        return;
    }
    session_->padConnected(true);
    session_->padButton(PadButton::A, st.buttons[GLFW_GAMEPAD_BUTTON_A] == GLFW_PRESS);
    session_->padButton(PadButton::Start, st.buttons[GLFW_GAMEPAD_BUTTON_START] == GLFW_PRESS);
    session_->padButton(PadButton::DpadLeft, st.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] == GLFW_PRESS);
    session_->padButton(PadButton::DpadRight, st.buttons[GLFW_GAMEPAD_BUTTON_DPAD_RIGHT] == GLFW_PRESS);
    // The trigger's axis runs from -1 (let go) to 1 (pulled): past half way it is pulled.
    session_->padButton(PadButton::RightTrigger, st.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] > 0.0f);
    padX_ = padAxisFollow(st.axes[GLFW_GAMEPAD_AXIS_LEFT_X], padX_);
    session_->padAxis(PadAxis::LeftX, padX_);
}

void Window::onChar(GLFWwindow* w, unsigned int c) {
    std::string utf8;  // the code point as UTF-8
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        return;  // no name takes one
    }
    of(w).session_->typeText(utf8);
}

void Window::onMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    Window& win = of(w);
    float x, y;
    win.cursor(x, y);
    int fw, fh;
    // The position and the size passed with it are both in framebuffer pixels.
    win.framebufferSize(fw, fh);
    if (action == GLFW_PRESS)
        win.session_->pointerDown(0, x, y, static_cast<float>(fw), static_cast<float>(fh));
    else
        win.session_->pointerUp(0, x, y, static_cast<float>(fw), static_cast<float>(fh));
}

void Window::onFocus(GLFWwindow* w, int focused) {
    Window& win = of(w);
    // Minimising can arrive as both a focus and an iconify event; away_ lets only the first change
    // through, so the session hears of it once.
    if (focused && !win.away_) return;
    if (!focused && win.away_) return;
    win.away_ = !focused;
    if (focused)
        win.session_->focusGained();
    else
        win.session_->focusLost();
}

// Minimised counts as away, like a lost focus; coming back is the focus coming back.
void Window::onIconify(GLFWwindow* w, int iconified) {
    // A restored window counts as back only if it has the focus; otherwise a later focus event
    // brings the player back.
    onFocus(w, iconified ? GLFW_FALSE : glfwGetWindowAttrib(w, GLFW_FOCUSED));
}

}  // namespace zy::desktop
