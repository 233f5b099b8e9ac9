// The player's controls as the scripts read them: the arrows or A and D, a gamepad's d-pad or its
// left stick steer; Space, W, a gamepad's A or its right trigger fire; Enter, Space or the
// gamepad's A press the shown screen's main control; Escape, P or the gamepad's Start pause and
// resume. Every way to a control counts once: holding an arrow and its letter steers as one.
#pragma once

#include "platform/foundation/input.h"

namespace zy::game {

// The stick steers once it is pushed half way, as firmly as an arrow key (steering has no
// half measures).
constexpr float kStickSteers = 0.5f;

inline bool steersLeft(const Input& in) {
    return in.held(Key::Left) || in.held(Key::A) || in.padHeld(PadButton::DpadLeft) ||
           in.padAxis(PadAxis::LeftX) <= -kStickSteers;
}

inline bool steersRight(const Input& in) {
    return in.held(Key::Right) || in.held(Key::D) || in.padHeld(PadButton::DpadRight) ||
           in.padAxis(PadAxis::LeftX) >= kStickSteers;
}

inline bool firePressed(const Input& in) {
    return in.pressed(Key::Space) || in.pressed(Key::W) || in.padPressed(PadButton::A) ||
           in.padPressed(PadButton::RightTrigger);
}

inline bool mainControlPressed(const Input& in) {
    return in.pressed(Key::Enter) || in.pressed(Key::Space) || in.padPressed(PadButton::A);
}

inline bool pausePressed(const Input& in) {
    return in.pressed(Key::Escape) || in.pressed(Key::P) || in.padPressed(PadButton::Start);
}

}  // namespace zy::game
