// ScreenUi: the screen the canvases lay out in (its size and safe area) and the scene's on-screen
// controls (hit testing with controlAt, their press, release and click events, which the frame
// hands on to the scripts before anything else).
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

namespace zy {

class ScreenUi {
public:
    explicit ScreenUi(Log& log) : controls_(log) {}

    ScreenControls& controls() { return controls_; }
    const ScreenControls& controls() const { return controls_; }

    // Front ends keep it current (a window's size, the simulator's --size and --safe-area);
    // 1280 × 720 until told.
    void setScreen(const UiScreen& s) {
        screen_ = s;
        controls_.setSafeArea(s.safe);
    }
    const UiScreen& screen() const { return screen_; }

private:
    ScreenControls controls_;
    UiScreen screen_;
};

}  // namespace zy
