// Pointer input for front ends with a screen: turns presses and releases of the mouse or of
// touches at screen points into the engine's control events. Each pointer (the mouse, every
// finger) is tracked on its own, so two controls can be held at once. A release reaches the
// control its pointer pressed; it is a click when the pointer is still over that control.
#pragma once

#include <map>
#include <vector>

namespace zy {

class Engine;
class SceneObject;

class PointerInput {
public:
    // Where the control events go (a session that records them); by default, to the engine.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void press(SceneObject& control) = 0;
        virtual void release(SceneObject& control, bool click) = 0;
    };
    explicit PointerInput(Engine& engine, Sink* sink = nullptr) : engine_(engine), sink_(sink) {}

    // A pointer went down at (x, y) (pixels, y down) on a screen of w × h. Returns the control
    // it pressed, or nullptr. Ignored while blocked (an advertisement covers the screen).
    SceneObject* press(int pointer, float x, float y, float w, float h);
    // The pointer went up at (x, y).
    void release(int pointer, float x, float y, float w, float h);
    // Every held pointer lets go without a click (the window lost focus).
    void releaseAll();
    void setBlocked(bool b) { blocked_ = b; }

    // Controls held down right now, for drawing them pressed.
    std::vector<const SceneObject*> held();

private:
    Engine& engine_;
    Sink* sink_;
    std::map<int, SceneObject*> pressed_;
    int sceneLoads_ = -1;
    bool blocked_ = false;

    void forgetOldScene();
    bool alive(const SceneObject* o) const;
    void deliverPress(SceneObject& c);
    void deliverRelease(SceneObject& c, bool click);
};

}  // namespace zy
