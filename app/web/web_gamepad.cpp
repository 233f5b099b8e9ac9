// The page's gamepad through emscripten's Gamepad API.
#include "app/web/web_gamepad.h"

#include <emscripten/html5.h>

#include <cstring>

#include "app/session/session.h"

namespace zy::web {

namespace {

// The standard mapping's places (w3.org's Gamepad "standard" layout).
constexpr int kA = 0, kRightTrigger = 7, kStart = 9, kDpadLeft = 14, kDpadRight = 15;
constexpr int kLeftX = 0;

bool standard(const EmscriptenGamepadEvent& g) {
    return g.connected && std::strcmp(g.mapping, "standard") == 0 && g.numButtons > kDpadRight && g.numAxes > kLeftX;
}

}  // namespace

void WebGamepad::poll(app::Session& session, bool away) {
    if (away || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    EmscriptenGamepadEvent g;
    // The pad read last time, while it is there; else the first standard one (plugged in mid-run).
    if (index_ < 0 || emscripten_get_gamepad_status(index_, &g) != EMSCRIPTEN_RESULT_SUCCESS || !standard(g)) {
        index_ = -1;
        const int n = emscripten_get_num_gamepads();
        for (int i = 0; i < n && index_ < 0; ++i)
            if (emscripten_get_gamepad_status(i, &g) == EMSCRIPTEN_RESULT_SUCCESS && standard(g)) index_ = i;
    }
    if (index_ < 0) {
        session.padConnected(false);  // one that went away pauses a run
        leftX_ = 0.0f;
        return;
    }
    session.padConnected(true);
    session.padButton(PadButton::A, g.digitalButton[kA]);
    session.padButton(PadButton::Start, g.digitalButton[kStart]);
    session.padButton(PadButton::DpadLeft, g.digitalButton[kDpadLeft]);
    session.padButton(PadButton::DpadRight, g.digitalButton[kDpadRight]);
    session.padButton(PadButton::RightTrigger, g.analogButton[kRightTrigger] > 0.5 || g.digitalButton[kRightTrigger]);
    leftX_ = padAxisFollow(static_cast<float>(g.axis[kLeftX]), leftX_);
    session.padAxis(PadAxis::LeftX, leftX_);
}

}  // namespace zy::web
