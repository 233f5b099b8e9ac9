// Services: what a script (and a front end) reaches of the engine, one named service each; the
// loop that runs the frame is not among them (platform/engine/engine.h).
#pragma once

#include "platform/engine/app_life.h"
#include "platform/engine/game_clock.h"
#include "platform/engine/scene_access.h"
#include "platform/engine/screen_ui.h"
#include "platform/engine/sound_mix.h"
#include "platform/foundation/input.h"
#include "platform/foundation/log.h"
#include "platform/foundation/number_format.h"
#include "platform/foundation/prefs.h"
#include "platform/foundation/random.h"
#include "platform/services/ads.h"
#include "platform/services/board_desk.h"
#include "platform/services/device_requests.h"
#include "platform/services/playback.h"

namespace zy {

struct Services {
    GameClock& time;         // game time, frame and step times, the time scale, counts
    SceneAccess& scene;      // find, copy, destroy, the next scene, gravity, delayed calls
    Input& input;            // the keys and pad as this frame has them
    ScreenUi& ui;            // the screen, its safe area and the on-screen controls
    SoundMix& sound;         // the audio mix
    AppLife& app;            // pause, focus, quitting
    DeviceRequests& device;  // vibrations, a wakeful screen
    AdService& ads;          // the advertisement card
    Prefs& prefs;            // the preferences store
    Playback& playback;      // a recorded run's playback (the front end's)
    BoardDesk& board;        // the day's road and the board (the front end's)
    Random& random;          // the game's one generator
    NumberFormat& numbers;   // numbers as the player's language writes them
    Log& log;                // the log
};

}  // namespace zy
