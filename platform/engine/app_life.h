// AppLife: the game's life in its window or tab: the pause, the focus the front end reports, and
// quitting (a script asks; the front end honours it where the platform lets a game quit itself).
#pragma once

namespace zy {

class AppLife {
public:
    explicit AppLife(bool canQuit) : canQuit_(canQuit) {}

    // Pause: no game time passes (scaled or unscaled), no physics step runs, no delayed call
    // comes due and no hook of the frame loop runs but the onFrame of classes that keep it while
    // paused; pointer events still reach the controls; every sound holds where it is, silent.
    // Resuming goes on exactly where the pause began.
    void setPaused(bool p) { paused_ = p; }
    bool paused() const { return paused_; }

    // Whether the window (or the browser tab) has the focus; front ends report its changes.
    void setFocused(bool focused) { focused_ = focused; }
    bool focused() const { return focused_; }

    bool canQuit() const { return canQuit_; }  // a desktop window, not a browser tab
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class Engine;  // restores a carried-over run
    bool canQuit_;
    bool paused_ = false, focused_ = true, quitRequested_ = false;
};

}  // namespace zy
