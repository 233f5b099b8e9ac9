// Session: one run of the game as every front end has it. It owns the engine, the timeline
// player, the autopilot and the recorder, and it owns the frame loop: a front end describes
// the run once (SessionDesc), hands every input it gets to the session's entry points, and
// calls frame() once per displayed frame (from its own loop, or a browser's animation
// callback). Everything a front end hands in goes through those entry points, so a recording
// holds it all; the timeline player and the autopilot use the same doors.
//
// It does not open windows, draw or make sound: the front end keeps its backends and passes
// the engine an audio backend if it has one.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/autopilot.h"
#include "app/session/frame_output.h"
#include "app/session/timeline.h"
#include "platform/engine/engine.h"
#include "platform/ui/pointer_input.h"

namespace zy::app {

class BestRunStore;
class Recorder;
class TimelinePlayer;

struct SessionDesc {
    std::vector<std::string> buildScenes;  // scene files by build index; index 0 starts the run
    std::string prefsPath;                 // empty: a store in memory only
    uint64_t seed = 1;                     // a timeline's `seed` line takes its place
    char decimalSeparator = '.';           // of number texts
    AudioBackend* audio = nullptr;         // none: silent (also settable later: setAudioBackend)
    std::vector<Action> timeline;          // actions and probes by frame
    bool autopilot = false;                // the built-in player plays
    std::string recordPath;                // empty: no recording
    std::string program = "zirhli-sim";    // names the front end in a recording
    // Set: the store's document lives there instead of prefsPath's file (the browser's page storage).
    std::function<std::unique_ptr<PrefsStorage>()> prefsStorage;
    // Frame times: fixed, each frame lasting frameDt (until a timeline `dt` line changes it), or
    // real, each frame lasting what frame() is told.
    bool realFrameTimes = false;
    float frameDt = 1.0f / 60.0f;
    bool mute = false;      // the sound is off from the start (the front end's --mute)
    bool canQuit = false;   // the platform lets the game quit itself (a desktop window)
    bool keyboard = false;  // the device has a keyboard (the game shows its key hint)
    bool devKeys = false;   // keyDown/keyUp pass on the developer keys (see isDeveloperKey)
    // The device can vibrate (the game shows its vibration switch; see DeviceRequests).
    bool canVibrate = false;
    // The screen the canvases lay out in (the window; the simulator's --size and --safe-area).
    UiScreen screen;
    // Where the best run is kept (the browser's page storage); unset: "best-run.tl" beside the
    // preferences file, none without one.
    std::function<std::unique_ptr<BestRunStore>()> bestRunStorage;
    std::ostream* out = nullptr;  // the engine log and probe answers go here; null: nowhere
    bool logToOut = true;         // false: only probe answers reach `out` (--quiet)
};

// The shipped main scene.
std::string defaultScenePath();

// The game's developer keys: S lays the road sign further ahead, K (held) gives the collapsing
// road pieces their wreck look, L (held) lets the roadside characters drift, G hides the
// roadside banners. A player's front end passes them on only in developer mode (--dev, ?dev);
// off, a player's presses of them are dropped (and not recorded). Timelines and the autopilot
// set keys through setKey, which always reaches the game.
bool isDeveloperKey(Key key);

class Session final : public Controls, public PointerInput::Sink {
public:
    // Makes the engine (seeded from the timeline's `seed` line, if any) and opens the recording.
    // Throws InputError for a recording that cannot be written.
    explicit Session(SessionDesc desc);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads build scene 0 after giving the store the timeline's starting values (startint,
    // startstr); records the seed and the starting store. Throws InputError for a bad scene.
    void start();
    // One frame: the timeline's actions of this frame, the autopilot, then the engine's frame
    // of `realDt` seconds (with fixed frame times: of the fixed duration; realDt is not read),
    // then the frame's probe answers. Throws InputError for a timeline line that names nothing.
    void frame(float realDt = 0.0f);
    // Runs `frames` frames of fixed duration (the simulator); then finish().
    void run(int64_t frames);
    // The program is ending (every front end calls it at its end, whatever ended it): the
    // scripts hear it (Engine::notifyQuit) and store what would be lost, then the recording is
    // completed with the state they leave. A session may still run frames after it (a browser
    // page that comes back); a later finish() tells the scripts again, the recording is complete
    // at the first. Throws InputError when the recording could not be written.
    void finish();

    // The engine the player sees: the game's, or the playback's while a best run is watched.
    Engine& engine() { return watch_ && watchShown_ ? watch_->engine() : *engine_; }
    int64_t frameIndex() const { return frame_; }  // the frame that frame() runs next
    uint64_t seed() const { return seed_; }
    const std::string& build() const { return build_; }
    BestRunStore* bestRunStore() { return bestRun_.get(); }
    bool mute() const { return desc_.mute; }
    void setAudioBackend(AudioBackend* backend);
    // The screen's size in pixels (a window resized, a phone turned) and its safe area: the
    // insets a device keeps for itself, in the same pixels. The canvases lay out inside (the
    // playback's too).
    void setScreenSize(float w, float h);
    void setSafeArea(SafeArea safe);
    void setScreen(const UiScreen& screen);
    const UiScreen& screen() const { return engine_->screen(); }
    // Changes whenever the scene the player sees is another one (a scene load, or the playback's
    // engine coming or going): what a renderer's caches of the scene go by.
    int sceneGeneration();

    // --- the best run ---------------------------------------------------------------------------
    // Plays a recording in the game itself, from the start of the run it ends with: drawn and
    // heard as played, on a copy of the store it began with (nothing is written); the game's own
    // engine waits meanwhile. Throws InputError (nothing changes) for a recording this build
    // cannot replay exactly or that is no timeline. `label` names it in messages.
    void watch(const std::string& text, const std::string& label);
    bool watching() const { return watch_ != nullptr; }
    // Ends the playback at the end of the coming frame: back to the game as it was.
    void endWatch() { endWatch_ = true; }

    // --- inputs -----------------------------------------------------------------------------
    // A key's state from now on (timelines, the autopilot).
    void setKey(Key key, bool down) override;
    // A front end's key events: a key that goes down and up before a frame has run still counts
    // as pressed in that frame (its release waits until the frame has seen the press). A
    // developer key is dropped unless the session was made with devKeys.
    void keyDown(Key key);
    void keyUp(Key key);
    // A gamepad's state from now on (a front end's polling, timelines): a button, the stick (taken
    // through padAxisValue), whether one is plugged in. One that goes away lets go of its buttons
    // and stick. Each change is recorded (`pad <name> <value>`); a repeated state is not a change.
    void padButton(PadButton button, bool down);
    void padAxis(PadAxis axis, float value);
    void padConnected(bool connected);
    // Pointer events on an on-screen control, delivered at the start of the next frame.
    void press(SceneObject& control) override;
    void release(SceneObject& control, bool click) override;  // click: released over the control
    void click(SceneObject& control) override;                // press, release and its bound method
    // Screen pointers (the mouse, each finger) at (x, y) pixels, y down, of a w × h screen:
    // the control under them is pressed and released (see PointerInput).
    void pointerDown(int pointer, float x, float y, float w, float h);
    void pointerUp(int pointer, float x, float y, float w, float h);
    std::vector<const SceneObject*> heldControls();  // for drawing them pressed
    // What the front end draws for the frame just run (every front end takes it from here).
    FrameOutput output();
    // The frame just run as draw data for a backend of width × height pixels, built once here by
    // the render model; `font` lays out the texts (the one the backend draws them from). Valid
    // until the next call.
    const FrameData& drawData(int width, int height, const FontAtlas* font);
    // The window (or the browser tab) loses or regains the focus. Losing it lets go of every
    // key and pointer: their releases do not reach a window that is away.
    void focusLost();
    void focusGained();
    // The advertisement service's answer from now on (a front end whose service answers itself).
    void adsAnswer(bool ready);

private:
    SessionDesc desc_;
    uint64_t seed_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<TimelinePlayer> player_;
    std::unique_ptr<Autopilot> pilot_;
    std::unique_ptr<Recorder> recorder_;
    // The best run: every run recorded in memory, kept when the results store a new record.
    std::unique_ptr<Recorder> memory_;
    std::unique_ptr<BestRunStore> bestRun_;
    std::string build_;     // the game's build, as recordings name it
    double dtCarry_ = 0.0;  // real frame times on the recording's grid: the rounding carried over
    int32_t rekorBefore_ = 0;
    std::optional<std::string> bestRunText_;  // the best run that İzle plays
    bool replaying_ = false;                  // the timeline is a recording: it says what is watchable
    int loadsSeen_ = 0;
    int64_t runFrom_ = 0;  // the first frame of the scene now loaded
    // The playback: a session of its own on the recording.
    std::unique_ptr<Session> watch_;
    bool watchShown_ = false;  // caught up to the watched run's start: drawn and heard
    bool watchHeld_ = false;   // the viewer paused it (P)
    bool watchAway_ = false;   // the window is away: held until it comes back
    bool endWatch_ = false;
    bool holdTime_ = false;  // (the playback's session) the recording is over: no more frames
    int64_t watchFrom_ = 0, watchEnd_ = 0, watchBegan_ = 0;
    int64_t skipUntil_ = -1;  // a replayed `watched` line: the game's engine waits until then
    AudioBackend* audio_ = nullptr;
    const Engine* generationEngine_ = nullptr;
    int generationLoads_ = -1, generation_ = 0;
    std::unique_ptr<PointerInput> pointers_;
    FrameBuilder frames_;             // the draw data's buffers and the sprites' picture numbers
    std::vector<Action> startLines_;  // the timeline's startint and startstr lines
    std::vector<Key> downThisFrame_, upAfterFrame_;
    int64_t frame_ = 0;
    bool finished_ = false;

    void record(const std::string& action);  // an input of the coming frame
    void keepIfRecord();                     // the results stored a new record: keep the run
    void setAvailable(bool available);       // a best run can be watched (recorded: `bestrun`)
    void watchFrame();                       // a frame of the player's while the playback runs
    void finishWatch();
    bool watchControl(SceneObject& control);  // Geç or Hızlı of the playback: handled here
    friend class TimelinePlayer;
    std::string endOfRun();  // frames, game time and state digest
    void recordControl(const char* verb, SceneObject& control, const char* suffix = "");
    void releasePad();  // every button up and the stick at rest
};

}  // namespace zy::app
