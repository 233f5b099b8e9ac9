// ScreenControls: the on-screen controls of the scene being played. Hit testing (which control is
// under a screen point) and the press, release and click events of controls, queued as they
// come and handed on at the start of the next frame: a press reaches the scripts of a control
// that is shown, a release the control that was pressed (even if hidden by now), and a click its
// Button's bound method. The scripts themselves are the loop's (ControlScripts); this layer
// knows only objects and the UI model.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zy {

// What the loop does for the controls: run the hooks and methods of the scripts on an object.
class ControlScripts {
public:
    virtual void pressed(SceneObject& control) = 0;   // onPress of its live scripts
    virtual void released(SceneObject& control) = 0;  // onRelease of its live scripts
    enum class Outcome { Ran, NoScript, NoMethod };
    // Runs `method` of the script of class `scriptClass` on `target`.
    virtual Outcome call(SceneObject& target, const std::string& scriptClass, const std::string& method) = 0;

protected:
    ~ControlScripts() = default;
};

class ScreenControls {
public:
    // Binding errors of a click ("error: control ...") go to `log`.
    explicit ScreenControls(Log& log) : log_(log) {}

    // The scene whose controls these are (nullptr: none). Each call drops the queued events and
    // counts a new generation, so that presses held in the scene before can be forgotten (its
    // objects are gone, and a new one may sit at an old one's address).
    void setScene(Scene* scene);
    Scene* scene() const { return scene_; }
    unsigned generation() const { return generation_; }

    // The insets of the screen the canvases lay out in (the engine's screen): hit tests keep to
    // the same layout as drawing.
    void setSafeArea(const SafeArea& safe) { safe_ = safe; }

    // The control topmost under (x, y) (pixels, y down) on a screen of w × h with the safe area
    // above: an image that blocks the pointer (Image::blocksPointer) drawn over a control covers
    // it; other images and texts take no hits.
    // nullptr: none there.
    // `picture`, when given, hears whose picture took the hit (nullptr: none), a control's or
    // what covers one.
    SceneObject* controlAt(float screenW, float screenH, float x, float y, SceneObject** picture = nullptr) const;

    // Events on a control, handed on at the start of the next frame.
    void press(SceneObject& control);
    void release(SceneObject& control, bool click);  // click: released over the control
    void click(SceneObject& control);                // press, release and the bound method

    // The loop hands the queued events on, in the order they came.
    void deliver(ControlScripts& scripts);

private:
    struct Event {
        enum Kind { Press, Release } kind;
        SceneObject* control;
        bool click;
    };
    Log& log_;
    Scene* scene_ = nullptr;
    SafeArea safe_;
    unsigned generation_ = 0;
    std::vector<Event> queue_;
    void clicked(SceneObject& control, ControlScripts& scripts);
};

}  // namespace zy
