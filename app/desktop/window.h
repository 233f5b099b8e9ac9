// The desktop game's window: GLFW with an OpenGL ES 3.0 context, full screen on F11, and the
// keyboard, a gamepad, the mouse and the focus handed to the session.
#pragma once

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <string>

#include "app/session/session.h"

namespace zy::desktop {

// GLFW for as long as it lives. ok() is false (with the reason in failure()) when there is no
// display to open a window on.
class Glfw {
public:
    Glfw();
    ~Glfw();
    bool ok() const { return ok_; }
    static const std::string& failure();

private:
    bool ok_ = false;
};

struct WindowDesc {
    int width = 1280, height = 720;
    int samples = 0;          // multisampling asked for
    bool cardSamples = true;  // 4 samples when the context turns out to be a graphics card's
    bool visible = true;
    bool vsync = true;
    bool fullscreen = false;
};

class Window {
public:
    // Opens the window and makes its context current; ok() is false (message printed) when it
    // cannot be opened.
    explicit Window(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    bool ok() const { return handle_ != nullptr; }

    // Keys, mouse buttons and the focus go to `session` from now on.
    void connect(app::Session& session);
    // The window's events, then the gamepad's state (GLFW's gamepad mapping), to the session.
    void pollEvents();
    bool shouldClose() const { return glfwWindowShouldClose(handle_); }
    void swap() { glfwSwapBuffers(handle_); }
    void framebufferSize(int& w, int& h) const { glfwGetFramebufferSize(handle_, &w, &h); }

private:
    GLFWwindow* handle_ = nullptr;
    app::Session* session_ = nullptr;
    bool fullscreen_ = false;
    bool visible_ = true;
    bool away_ = false;  // the focus is elsewhere, or the window is minimised
    int pad_ = -1;       // the joystick read as the gamepad; -1: none
    float padX_ = 0.0f;  // its stick as last handed on
    int savedX_ = 100, savedY_ = 100, savedW_ = 1280, savedH_ = 720;

    void multisampleOnACard(const WindowDesc& desc);
    void cursor(float& x, float& y) const;  // in framebuffer pixels
    void toggleFullscreen();
    void pollGamepad();
    static Window& of(GLFWwindow* w) { return *static_cast<Window*>(glfwGetWindowUserPointer(w)); }
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);  // typed text (the board's name)
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onFocus(GLFWwindow* w, int focused);
    static void onIconify(GLFWwindow* w, int iconified);
};

// Whether DISPLAY or WAYLAND_DISPLAY names a display.
bool haveDisplay();
// Tells there is no display (why, if known) and how to watch the game headless instead.
void noDisplay(const std::string& detail);

}  // namespace zy::desktop
