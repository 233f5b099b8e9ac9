// The page's gamepad: the browser's Gamepad API, read once a frame and handed to the session.
// Only a pad the browser lays out in the standard mapping is read (buttons and axes by their
// standard places); the first such pad is the player's.
#pragma once

namespace zy::app {
class Session;
}

namespace zy::web {

class WebGamepad {
public:
    // The pad's state now; `away` (a hidden page, lost graphics): nothing is read, the session
    // has let go of it.
    void poll(app::Session& session, bool away);

private:
    int index_ = -1;      // the browser's index of the pad read; -1: none
    float leftX_ = 0.0f;  // its stick as last handed on
};

}  // namespace zy::web
