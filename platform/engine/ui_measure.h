// UI measures: what a player sees of the on-screen texts and controls, read from the UI model
// without drawing (so the simulator answers them): the smallest capitals, the smallest control
// and what lies outside the safe area. It knows nothing of the game's screens.
#pragma once

#include "platform/ui/ui.h"

namespace zy {

class Engine;

struct UiMeasures {
    float minTextCap = 0.0f;      // smallest capital-letter height in px of the texts shown; 0: none
    float minControl = 0.0f;      // smallest short side in px of a reachable control; 0: none
    int outside = 0;              // shown texts and controls not wholly inside the safe area
    int texts = 0, controls = 0;  // how many were measured (shown texts; reachable controls)
};

// Over the engine's screen (its UI service's, ScreenUi::screen). While the advertisement card covers the screen only
// the card's texts are seen. A control is reachable when a pointer at its centre reaches it.
UiMeasures measureUi(const Engine& engine);

}  // namespace zy
