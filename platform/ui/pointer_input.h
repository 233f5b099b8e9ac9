// Pointer input for front ends with a screen: turns presses and releases of the mouse or of
// touches at screen points into events of the controls under them (ScreenControls). Each pointer (the mouse, every
// finger) is tracked on its own, so two controls can be held at once. A release reaches the
// control its pointer pressed; it is a click when the pointer is still over that control.
#pragma once

#include <map>
#include <vector>

namespace zy {

class SceneObject;
class ScreenControls;

class PointerInput {
public:
    // Where the control events go (a session that records them); by default, to the controls.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void press(SceneObject& control) = 0;
        virtual void release(SceneObject& control, bool click) = 0;
    };
    explicit PointerInput(ScreenControls& controls, Sink* sink = nullptr) : controls_(controls), sink_(sink) {}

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
    ScreenControls& controls_;
    Sink* sink_;
    std::map<int, SceneObject*> pressed_;
    unsigned generation_ = 0;  // of the controls' scene when pressed_ was last good
    bool blocked_ = false;

    void forgetOldScene();
    bool alive(const SceneObject* o) const;
    void deliverPress(SceneObject& c);
    void deliverRelease(SceneObject& c, bool click);
};

}  // namespace zy
