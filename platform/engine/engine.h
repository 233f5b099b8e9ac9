// Engine: the frame loop, time and time scale, fixed physics steps, callLater, hook dispatch
// with per-hook error isolation, pointer events, deferred destruction and scene reloads.
// One Engine serves the desktop game, the simulator and the tests alike; the front ends differ
// only in the backends they hand it (see EngineDesc).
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
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/services/ads.h"
#include "platform/services/device_requests.h"

namespace zy {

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
};

class Engine final : public SceneHost {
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

    // Pointer events on on-screen controls, delivered at the start of the next frame.
    void pointerPress(SceneObject& control);
    void pointerRelease(SceneObject& control, bool click);
    void click(SceneObject& control);  // press, release and the bound method
    // Hit-testing for front ends with a screen: the control whose picture is topmost under the
    // point (an image drawn over a control covers it; texts take no hits).
    SceneObject* controlAt(float screenW, float screenH, float x, float y) const;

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
    DeviceRequests& device() { return device_; }  // vibrations, a wakeful screen
    PhysicsWorld& physics() override { return *physics_; }
    void setAudioBackend(AudioBackend* b) { audio_ = b; }
    AudioBackend* audioBackend() const override { return audio_; }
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

    // Sound: the game's sound switch, the front end's own mute (never stored) and a quiet mode
    // the game uses for a while (the window away); all three only silence the output, the
    // model goes on. Sounds are held back (paused where they are) during a pause and while the
    // advertisement card covers the screen.
    void setMuted(bool m) { muted_ = m; }
    bool mutedBySwitch() const { return muted_; }
    void setFrontEndMuted(bool m) { frontEndMuted_ = m; }
    bool muted() const { return muted_ || frontEndMuted_; }
    void setQuiet(bool q) { quiet_ = q; }
    bool quiet() const { return quiet_; }
    bool audioHeld() const { return paused_ || ads_.showing(); }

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

    // Called by scripts when they become live or are added (queues onSceneStart).
    void queueStart(Script& s) override;

private:
    const Registry& registry_;
    EngineDesc desc_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    Input input_;
    Log log_;
    Random random_;
    NumberFormat numbers_;
    AdService ads_;
    DeviceRequests device_;
    AudioBackend* audio_ = nullptr;
    bool focused_ = true;

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float timeScale_ = 1.0f;
    double time_ = 0.0, realTime_ = 0.0;
    double stepAccumulator_ = 0.0;
    float fixedStep_;
    float frameDelta_ = 0.0f, realDelta_ = 0.0f;
    bool inStep_ = false;
    bool paused_ = false;
    bool muted_ = false, frontEndMuted_ = false, quiet_ = false;
    bool quitRequested_ = false;
    bool quitNotified_ = false;  // since the last frame
    uint64_t frames_ = 0, steps_ = 0;
    int sceneLoads_ = 0;
    int pendingLoad_ = -1;

    struct Call {
        double due;
        uint64_t seq;
        Script* script;
        const ClassInfo::Method* method;
        std::string name;
    };
    std::vector<Call> calls_;
    uint64_t callSeq_ = 0;

    struct PointerEvent {
        enum Kind { Press, Release, Click } kind;
        SceneObject* control;
        bool click;
    };
    std::vector<PointerEvent> pointer_;
    std::vector<Script*> startQueue_;
    std::vector<PhysicsEvent> events_;
    struct Delivery {
        Script* s;
        BoxCollider* other;
    };
    std::vector<Delivery> deliveries_;  // scratch of dispatchEvents
    std::vector<Script*> hookScratch_;

    void startScene();
    void runHookUnstarted(Script& s, const char* hook, const std::function<void()>& fn);
    void flushStarts();
    void physicsStep();
    void syncAudio(float realDt);
    void loadPending();
    void dispatchEvents();
    void runDueCalls();
    void deliverPointer();
    void dropCallsOf(const SceneObject& root) override;
    void dispatchTrigger(BoxCollider& self, BoxCollider& other);
    void dispatchContact(PhysicsEvent::Kind kind, BoxCollider& self, BoxCollider& other);
    void resetSceneState();
    friend class Scene;
};

}  // namespace zy
