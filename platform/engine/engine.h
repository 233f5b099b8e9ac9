// Engine: the frame loop, time and time scale, fixed physics steps, callLater, hook dispatch
// with per-hook error isolation, deferred destruction and scene reloads; it hands the events of
// on-screen controls (ui/controls.h) to the scripts at the start of a frame.
// One Engine serves the desktop game, the simulator and the tests alike; the front ends differ
// in the EngineDesc they give it (scenes, the store, the seed, whether a game may quit) and the
// audio backend they hand it (setAudioBackend); what is drawn is theirs, from the frame's draw
// data the session builds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/foundation/input.h"
#include "platform/foundation/log.h"
#include "platform/foundation/number_format.h"
#include "platform/foundation/prefs.h"
#include "platform/foundation/random.h"
#include "platform/physics/world.h"
#include "platform/scene/component_kinds.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/services/ads.h"
#include "platform/services/board_desk.h"
#include "platform/services/device_requests.h"
#include "platform/services/playback.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

namespace zy {

class CameraShake;

struct EngineDesc {
    std::vector<std::string> buildScenes;  // scene files by build index (0: the main scene)
    std::string prefsPath;                 // empty: in memory only
    // Where the store keeps its document when not in a file (the browser's page storage); when
    // set, prefsPath is not used.
    std::function<std::unique_ptr<PrefsStorage>()> prefsStorage;
    uint64_t seed = 1;
    char decimalSeparator = '.';
    AdService::Settings ads;
    float fixedStep = 0.02f;   // seconds of game time per physics step
    int maxStepsPerFrame = 8;  // a hitch cannot spiral: surplus game time runs no steps
    bool keepLog = false;      // keep log lines in memory (tests)
    bool canQuit = false;      // the platform lets a game quit itself (a desktop window; not a browser tab)
    // The kinds of component its scenes may hold (nullptr: the engine's, engineComponentKinds());
    // must outlive the engine. Each kind's frame hook runs every frame.
    const ComponentKinds* componentKinds = nullptr;
};

// What an engine carries from one scene to the next: everything but the scene itself and the
// store. A front end that records a run from the scene load that began it writes this down, and a
// replay of that run alone restores it before loading the scene (Engine::restore).
struct CarryOver {
    uint64_t frames = 0, steps = 0, callSeq = 0;
    double time = 0.0, realTime = 0.0;
    float timeScale = 1.0f;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool paused = false, focused = true, quitRequested = false;
    bool soundOff = false, quiet = false;  // the mix's game-side switches
    unsigned keysRaw = 0, keysHeld = 0;    // Input's bits
    Random::State random;
    AdService::State ads;
    bool vibrationOn = true, keepAwake = false;
    int vibrations = 0;
    bool playbackAvailable = false;
};

class Engine final : public SceneHost, private ControlScripts {
public:
    // `registry` must outlive the engine: the script classes it knows.
    Engine(const Registry& registry, EngineDesc desc);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads the scene of a build index (or a file) now, replacing the current one. On error the
    // current scene stays and InputError names the file, the JSON path and the reason.
    void loadBuildScene(int index);
    void loadSceneFile(const std::string& path);
    // The same from JSON in memory (tests); prefab paths are relative to baseDir.
    void loadSceneJson(const nlohmann::json& doc, const std::string& label, const std::string& baseDir = ".");
    // Takes a scene made in code (tests): runs onCreate and onSceneStart as a load does.
    void adoptScene(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> newScene() { return std::make_unique<Scene>(*this); }

    // One rendered frame of realDt seconds of real time.
    void frame(float realDt);

    // The on-screen controls of the scene: hit testing (controlAt) and their press, release and
    // click events, which the frame hands on to the scripts before anything else.
    ScreenControls& controls() { return controls_; }
    const ScreenControls& controls() const { return controls_; }

    // The screen the canvases lay out in: its size and safe area. Front ends keep it current
    // (a window's size, the simulator's --size and --safe-area); 1280 × 720 until told.
    void setScreen(const UiScreen& s) {
        screen_ = s;
        controls_.setSafeArea(s.safe);
    }
    const UiScreen& screen() const { return screen_; }

    // What carries over to the next scene, and going on from it (before a load: see CarryOver).
    CarryOver carryOver() const;
    void restore(const CarryOver& c);
    // Told just before every scene load replaces the scene (a recorder starts a run's head there).
    void setBeforeLoad(std::function<void()> f) { beforeLoad_ = std::move(f); }

    // State
    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    const Registry& registry() const { return registry_; }
    Engine& engine() override { return *this; }
    Prefs& prefs() { return *prefs_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    NumberFormat& numbers() { return numbers_; }
    AdService& ads() { return ads_; }
    const AdService& ads() const { return ads_; }
    Playback& playback() { return playback_; }    // a recorded run's playback (the front end's)
    BoardDesk& board() { return board_; }         // the day's road and the board (the front end's)
    DeviceRequests& device() { return device_; }  // vibrations, a wakeful screen
    PhysicsWorld& physics() override { return *physics_; }
    void setAudioBackend(AudioBackend* b) { audio_ = b; }
    AudioBackend* audioBackend() const override { return audio_; }
    const ComponentKinds& componentKinds() const override { return kinds_; }
    bool soundsHeld() const override { return heldBack(); }
    // Whether the window (or the browser tab) has the focus; front ends report its changes.
    void setFocused(bool focused) { focused_ = focused; }
    bool focused() const { return focused_; }

    // Global gravity; kept across scene loads.
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double time() const override { return time_; }  // scaled game time since the scene loaded
    double realTime() const { return realTime_; }   // real time since the engine started
    float deltaTime() const { return inStep_ ? fixedStep_ : frameDelta_; }
    float unscaledDeltaTime() const { return realDelta_; }
    // The real duration of this frame, paused or not (a countdown over a pause counts by it).
    float frameRealTime() const { return frameReal_; }
    float fixedStep() const { return fixedStep_; }
    uint64_t frameCount() const { return frames_; }
    uint64_t stepCount() const override { return steps_; }
    int sceneLoads() const { return sceneLoads_; }

    // Pause: no game time passes (scaled or unscaled), no physics step runs, no delayed call
    // comes due and no hook of the frame loop runs but the onFrame of classes that keep it while
    // paused; pointer events still reach the controls; every sound holds where it is, silent.
    // Resuming goes on exactly where the pause began.
    void setPaused(bool p) { paused_ = p; }
    bool paused() const { return paused_; }

    // Sound: the one description of the mix (audio/audio.h), set here and nowhere else. The game
    // sets its sound switch and its quiet mode, the front end its own mute; `held` is the loop's,
    // true during a pause and while the advertisement card covers the screen (what is written
    // there is replaced at every read).
    AudioMix& mix() {
        mix_.held = heldBack();
        return mix_;
    }
    AudioMix mix() const {
        AudioMix m = mix_;
        m.held = heldBack();
        return m;
    }
    // Holds every sound where it is without running a frame (a front end that stops calling
    // frame() for a while: a playback on hold); the next frame sounds them as the game has them.
    void holdSounds();

    // Quitting: a script asks, the front end honours it where the platform allows (canQuit).
    bool canQuit() const { return desc_.canQuit; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The program is ending, whatever the reason: every live script's onQuit, in scene order, so
    // the game can store what would otherwise be lost. Called by the front end before the scene
    // goes. Once per ending: a second call does nothing until another frame has run.
    void notifyQuit();

    // Script services
    void callLater(Script& s, const std::string& method, float delay);
    size_t pendingCalls() const { return calls_.size(); }
    void requestSceneLoad(int buildIndex) { pendingLoad_ = buildIndex; }
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation) override;
    void destroy(SceneObject& obj);

    // Runs fn as a hook of script s: starts it first if needed, and turns any error into one
    // log line naming the script, its object and the hook.
    void runHook(Script& s, const char* hook, const std::function<void()>& fn);
    // The error line for a failed hook (also used by the simulator's `call`).
    void reportError(const Script& s, const char* hook, const std::string& what);

private:
    const Registry& registry_;
    EngineDesc desc_;
    const ComponentKinds& kinds_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    Input input_;
    Log log_;
    Random random_;
    NumberFormat numbers_;
    AdService ads_;
    ScreenControls controls_{log_};
    Playback playback_;
    BoardDesk board_;
    DeviceRequests device_;
    AudioBackend* audio_ = nullptr;
    bool focused_ = true;
    UiScreen screen_;

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float timeScale_ = 1.0f;
    double time_ = 0.0, realTime_ = 0.0;
    double stepAccumulator_ = 0.0;
    float fixedStep_;
    float frameDelta_ = 0.0f, realDelta_ = 0.0f, frameReal_ = 0.0f;
    bool inStep_ = false;
    bool paused_ = false;
    AudioMix mix_;
    bool quitRequested_ = false;
    bool quitNotified_ = false;  // since the last frame
    uint64_t frames_ = 0, steps_ = 0;
    int sceneLoads_ = 0;
    int pendingLoad_ = -1;
    std::function<void()> beforeLoad_;

    struct Call {
        double due;
        uint64_t seq;
        Script* script;
        const ClassInfo::Method* method;
        std::string name;
    };
    std::vector<Call> calls_;
    uint64_t callSeq_ = 0;

    std::vector<Script*> startQueue_;
    std::vector<PhysicsEvent> events_;
    struct Delivery {
        Script* s;
        BoxCollider* other;
    };
    std::vector<Delivery> deliveries_;  // scratch of dispatchEvents
    std::vector<Script*> hookScratch_;
    std::vector<CameraShake*> shakeScratch_;

    void startScene();
    void runHookUnstarted(Script& s, const char* hook, const std::function<void()>& fn);
    void flushStarts();
    void physicsStep();
    void syncAudio(float realDt);  // the component kinds' frame hooks, then the audio device
    bool heldBack() const { return paused_ || ads_.showing(); }
    void loadPending();
    void dispatchEvents();
    void runDueCalls();
    // ControlScripts: the hooks and bound methods of the controls' scripts.
    void pressed(SceneObject& control) override;
    void released(SceneObject& control) override;
    Outcome call(SceneObject& target, const std::string& scriptClass, const std::string& method) override;
    // SceneHost: a script became live or was added (queues onSceneStart); a subtree left.
    void queueStart(Script& s) override;
    void dropCallsOf(const SceneObject& root) override;
    void dispatchTrigger(BoxCollider& self, BoxCollider& other);
    void dispatchContact(PhysicsEvent::Kind kind, BoxCollider& self, BoxCollider& other);
    void resetSceneState();
    friend class Scene;
};

}  // namespace zy
