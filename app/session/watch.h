// Watch: the playback of a recording in the game (a best run, a board's run, a chosen file). It
// plays the recording on a session of its own, on a copy of the store the run began with (nothing
// is written), a frame of the player's at a time; the viewer's keys, touches and the playback's own
// controls (Geç, Hızlı, its pause) hold, hurry or end it, and nothing the viewer does reaches the
// recorded run. The game's session owns it while it runs and goes on once it is over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/input.h"

namespace zy {
class AudioBackend;
class Engine;
class SceneObject;
struct UiScreen;
}  // namespace zy

namespace zy::app {

class Session;
struct SessionDesc;

class Watch {
public:
    // Checks the recording whole (throws InputError, nothing made, for one over a limit, of another
    // version, with a line that does not parse or names nothing), then plays its first frame, drawn
    // on the next. `game` gives the device, the scenes, the seed and the sound's state; `began` is
    // the game's frame it starts at; `away`: the window is away now (held until it comes back).
    Watch(const SessionDesc& game, const UiScreen& screen, const std::string& text, const std::string& label,
          int64_t began, bool away);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The playback's engine: what the player sees and hears while it runs.
    Engine& engine();
    void setScreen(const UiScreen& screen);
    void setAudioBackend(AudioBackend* backend);
    int64_t began() const { return began_; }

    // A frame of the player's lasting `seconds` of real time: the recording's frames due in it
    // (the start screen before its first press and its pauses go by at once; Hızlı plays 2 or 4 a
    // frame), or, held or over, the picture standing; over, the results stand two seconds, then it
    // ends. Returns why it stopped when a line met what its scene no longer has (it is over then).
    std::optional<std::string> frame(float seconds);
    // Whether it is over: ended by the viewer, by its end, or stopped. The game's session then
    // lets it go.
    bool over() const { return over_; }
    void end() { over_ = true; }

    // The viewer: Escape ends it, P (or the gamepad's start) holds and resumes it; no other key
    // reaches it.
    void key(Key key, bool down);
    void padButton(PadButton button, bool down);
    // The window (or the tab) goes away and comes back: held meanwhile.
    void setAway(bool away) { away_ = away; }
    // A tap on one of the playback's controls: Geç ends it, Hızlı changes its speed, its pause
    // control holds and resumes it; false for a control that is not the playback's.
    bool control(SceneObject& control);
    // The viewer's touch at (x, y) pixels of a w × h screen: only the playback's controls answer.
    void pointerUp(float x, float y, float w, float h);

    // A run the playback interrupted goes on after the 3-2-1 countdown, as after a pause: the
    // pause panel's Duraklat and Devam, each line handed to `record` first, as a timeline's.
    static void resumeGame(Engine& game, const std::function<void(const std::string&)>& record);

private:
    std::unique_ptr<Session> session_;  // the playback's own, on the recording
    int64_t fast_ = 0, end_ = 0, began_ = 0;
    float overSeconds_ = 0;  // real seconds it has stood at its end
    bool held_ = false;      // the viewer paused it (P)
    bool away_ = false;      // the window is away: held until it comes back
    bool over_ = false;
};

}  // namespace zy::app
