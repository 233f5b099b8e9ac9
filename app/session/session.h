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
class BoardClient;
class BoardLink;
class Outbox;
class Recorder;
class TimelinePlayer;
class Watch;

struct SessionDesc {
    std::vector<std::string> buildScenes;  // scene files by build index; index 0 starts the run
    std::string prefsPath;                 // empty: a store in memory only
    uint64_t seed = 1;                     // a timeline's `seed` line takes its place
    char decimalSeparator = '.';           // of number texts
    AudioBackend* audio = nullptr;         // none: silent (also settable later: setAudioBackend)
    std::vector<Action> timeline;          // actions and probes by frame
    bool autopilot = false;                // the built-in player plays
    std::string recordPath;                // empty: no recording (the whole session)
    std::string runOutPath;                // empty: none; else the last finished run's recording goes there
    // The timeline is a recording: every line is resolved on the loaded scene before the first
    // frame plays (InputError naming the line otherwise).
    bool resolveFirst = false;
    std::string
        timelineLabel;  // names the timeline in a line's message ("<label>:<line>: ..."); empty: "timeline line N"
    std::string program = "zirhli-sim";  // names the front end in a recording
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
    // The system's (the browser's) language as the game names it ("tr", "en"; empty: neither, see
    // languageOf): a first start, whose store holds no "Dil" yet, stores it there. A recording's
    // replay does not (it starts from the store the run began with).
    std::string systemLanguage;
    // The screen the canvases lay out in (the window; the simulator's --size and --safe-area).
    UiScreen screen;
    // Where the best run is kept (the browser's page storage); unset: "best-run.tl" beside the
    // preferences file, none without one.
    std::function<std::unique_ptr<BestRunStore>()> bestRunStorage;
    // Where the player reads what the game tells them outside the scene ("Bu koşu izlenemiyor: ...");
    // unset: the program's standard error.
    std::function<void(const std::string&)> notice;
    // The day's road and the board. `today` is the date the game believes it is (YYYY-MM-DD;
    // empty: the UTC date from the clock); a timeline's `today` line takes its place.
    std::string today;
    // Set: the game reaches a board through it (the board's controls show; see board_link.h).
    std::function<std::unique_ptr<BoardClient>()> board;
    // Where unsent runs wait; unset: "unsent-runs" beside the preferences file, in memory without one.
    std::function<std::unique_ptr<Outbox>()> outbox;
    bool waitForBoard = false;  // each frame first waits for the replies asked for (the simulator)
    // Asks the player for their name for the board (the page's prompt); none: the player gave
    // none. Unset: the name is the store's "Ad" alone (a timeline's setstr).
    std::function<std::optional<std::string>()> askName;
    std::ostream* out = nullptr;  // the engine log and probe answers go here; null: nowhere
    bool logToOut = true;         // false: only probe answers reach `out` (--quiet)
};

// The shipped main scene.
std::string defaultScenePath();
// The game's language for a locale or a language tag ("en_GB.UTF-8", "tr-TR", "en"): "tr" or
// "en" for Turkish or English, empty for any other (or none: "C", "POSIX", "").
std::string languageOf(const std::string& locale);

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
    // `built`: build scene 0 already built into engine().newScene() (a front end that builds it in
    // steps, SceneLoader::Steps), taken in place of loading the file: the same load otherwise.
    void start(std::unique_ptr<Scene> built = nullptr);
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
    Engine& engine();
    int64_t frameIndex() const { return frame_; }  // the frame that frame() runs next
    uint64_t seed() const { return seed_; }
    BestRunStore* bestRunStore() { return bestRun_.get(); }
    bool mute() const { return desc_.mute; }
    void setAudioBackend(AudioBackend* backend);
    // The screen's size in pixels (a window resized, a phone turned) and its safe area: the
    // insets a device keeps for itself, in the same pixels. The canvases lay out inside (the
    // playback's too).
    void setScreenSize(float w, float h);
    void setSafeArea(SafeArea safe);
    void setScreen(const UiScreen& screen);
    const UiScreen& screen() const { return engine_->services().ui.screen(); }
    // Changes whenever the scene the player sees is another one (a scene load, or the playback's
    // engine coming or going): what a renderer's caches of the scene go by.
    int sceneGeneration();

    // --- the best run ---------------------------------------------------------------------------
    // Plays a recording in the game itself (a run's, or a whole session's): drawn and heard as
    // played from its first frame on the next frame, on a copy of the store it began with
    // (nothing is written); the game's own engine waits meanwhile. The recording is checked whole
    // first: throws InputError (nothing changes) for one over a limit, of another version, with a
    // line that does not parse or names nothing. `label` names it in messages.
    void watch(const std::string& text, const std::string& label);
    // The total the last finished run's results counted (a run is finished once its results
    // have counted up); none before.
    std::optional<int32_t> lastRunTotal() const { return lastTotal_; }
    // The last finished run's recording (kept with a best-run store or a --run-out file).
    const std::optional<std::string>& lastRun() const { return lastRun_; }
    // "N frames, game time T, state D": where the session stands after `frames` frames.
    std::string endOfRun(int64_t frames);
    bool watching() const { return watch_ != nullptr; }
    // Ends the playback at the end of the coming frame: back to the game as it was.
    void endWatch();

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
    // Text typed on the keyboard (UTF-8: a window's characters), for an entry on the screen (the
    // board's name); control characters and double quotes are dropped.
    void typeText(const std::string& text);
    // The network is back (the page's `online`): the runs kept unsent go now.
    void networkBack();
    // The date the game believes it is, and whether it reaches a board.
    const std::string& today() const { return today_; }
    bool hasBoard() const { return link_ != nullptr; }

private:
    SessionDesc desc_;
    uint64_t seed_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<TimelinePlayer> player_;
    std::unique_ptr<Autopilot> pilot_;
    std::unique_ptr<Recorder> recorder_;
    // The run now played, recorded in memory from the scene load that began it (with a best-run
    // store or a --run-out file); the one that a load in this frame ended.
    std::unique_ptr<Recorder> memory_, endedRun_;
    std::unique_ptr<BestRunStore> bestRun_;
    bool inEngineFrame_ = false;
    bool runDone_ = false;        // the run now played has its results counted
    bool endAfterFrame_ = false;  // endedRun_ finished: its end is the state after this frame
    std::optional<int32_t> lastTotal_;
    std::optional<std::string> lastRun_;
    int64_t lastRunFrame_ = -1;       // the frame after which lastRun_ was made
    Script* results_ = nullptr;       // the results' script of the scene loaded
    int resultsLoads_ = -1;           // the scene load results_ was found in
    std::optional<std::string> day_;  // the timeline's `day` line: a run's head repeats it
    CarryOver carried_;               // what the timeline's `carry` lines give the engine
    std::string today_;
    bool boardOn_ = false;  // the game reaches a board (recorded: `board on`)
    std::unique_ptr<BoardLink> link_;
    bool dayLoad_ = false;                   // the coming scene load begins a run on the day's road
    bool sendAsked_ = false;                 // Gönder was pressed: the run goes once it is finished
    std::optional<std::string> lastRunDay_;  // the day's road lastRun_ is on (none: an ordinary run)
    bool carry_ = false;
    double dtCarry_ = 0.0;  // real frame times on the recording's grid: the rounding carried over
    int32_t rekorBefore_ = 0;
    std::optional<std::string> bestRunText_;  // the best run that İzle plays
    bool replaying_ = false;                  // the timeline is a recording: it says what is watchable
    std::unique_ptr<Watch> watch_;            // the playback of a recording, while one runs
    int64_t skipUntil_ = -1;                  // a replayed `watched` line: the game's engine waits until then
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
    void beforeLoad();                       // a scene load begins a run: its recording starts
    void checkRunDone(bool atLoad);          // the run's results have counted up: it is finished
    void writeRunOut();
    std::vector<std::string> headLines() const;
    void refuseBestRun(const std::string& why);  // the kept best run cannot be played: set aside
    void tell(const std::string& line);
    void setAvailable(bool available);  // a best run can be watched (recorded: `bestrun`)
    void watchFrame(float realDt);      // a frame of the player's while the playback runs
    void finishWatch();
    friend class TimelinePlayer;
    friend struct ActionPlays;
    void recordControl(const char* verb, SceneObject& control, const char* suffix = "");
    void releasePad();  // every button up and the stick at rest
    // The board: a `board` line the game hears (recorded as the game's, even while watching).
    void boardLine(const std::string& text, const std::vector<std::string>& args);
    void boardLines(const std::vector<std::string>& lines);
    void boardAnswers();   // the start of a frame: what the board answered
    void boardRequests();  // after the frame: what the scripts asked
    void startDayRun();
    void sendRun();
};

}  // namespace zy::app
