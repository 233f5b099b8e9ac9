// Engine: the loop. It owns the scene and runs the frame: input edges, the on-screen controls'
// events (ui/controls.h) handed to the scripts, fixed physics steps and their events, delayed
// calls, every hook with per-hook error isolation, the component kinds' frame hooks and the audio
// device, deferred destruction and scene loads; it carries a run over to the next scene and
// tells the scripts when the program ends. What scripts and front ends reach of it are its named
// services (services.h), each keeping its own state.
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

#include "platform/engine/services.h"
#include "platform/physics/world.h"
#include "platform/scene/component_kinds.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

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
// store, gathered from the services that keep it and the loop's count of delayed calls made. A
// front end that records a run from the scene load that began it writes this down, and a replay
// of that run alone restores it before loading the scene (Engine::restore).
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
    // Takes a scene made in code (tests) or built apart from the engine (a load in steps,
    // SceneLoader::Steps, into newScene()): replaces the current one, running onCreate and
    // onSceneStart exactly as a load does (the loads above end here).
    void adoptScene(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> newScene() { return std::make_unique<Scene>(*this); }

    // One rendered frame of realDt seconds of real time.
    void frame(float realDt);
    // Holds every sound where it is without running a frame (a front end that stops calling
    // frame() for a while: a playback on hold); the next frame sounds them as the game has them.
    void holdSounds();
    // The program is ending, whatever the reason: every live script's onQuit, in scene order, so
    // the game can store what would otherwise be lost. Called by the front end before the scene
    // goes. Once per ending: a second call does nothing until another frame has run.
    void notifyQuit();

    // What carries over to the next scene, and going on from it (before a load: see CarryOver).
    CarryOver carryOver() const;
    void restore(const CarryOver& c);
    // Told just before every scene load replaces the scene (a recorder starts a run's head there).
    void setBeforeLoad(std::function<void()> f) { beforeLoad_ = std::move(f); }

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    int sceneLoads() const { return sceneLoads_; }
    const ComponentKinds& componentKinds() const override { return kinds_; }  // what its scenes may hold
    // What scripts and front ends reach: time, the scene, input, the UI, the mix, the app's
    // life, the device, ads, preferences, playback, the board, random numbers, numbers, the log.
    Services& services() override { return services_; }
    const Services& services() const { return services_; }
    void setAudioBackend(AudioBackend* b) { audio_ = b; }
    PhysicsWorld& physics() override { return *physics_; }  // the scene's, made anew at each load

    // The delayed calls waiting (SceneAccess::callLater makes them): due in game time, dropped
    // with the subtree of their script when it leaves the scene.
    size_t pendingCalls() const { return calls_.size(); }

    // Runs fn as a hook of script s: starts it first if needed, and turns any error into one
    // log line naming the script, its object and the hook.
    void runHook(Script& s, const char* hook, const std::function<void()>& fn);
    // The error line for a failed hook (also used by the simulator's `call`).
    void reportError(const Script& s, const char* hook, const std::string& what);

private:
    const Registry& registry_;
    EngineDesc desc_;
    const ComponentKinds& kinds_;
    // The services, each keeping its own state (what CarryOver is made of).
    Log log_;
    std::unique_ptr<Prefs> prefs_;
    Input input_;
    Random random_;
    NumberFormat numbers_;
    AdService ads_;
    AppLife life_;
    SoundMix sound_{life_, ads_};
    GameClock clock_;
    SceneAccess sceneAccess_{*this};
    ScreenUi ui_{log_};
    Playback playback_;
    BoardDesk board_;
    DeviceRequests device_;
    Services services_;

    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    AudioBackend* audio_ = nullptr;
    double stepAccumulator_ = 0.0;
    bool quitNotified_ = false;  // since the last frame
    int sceneLoads_ = 0;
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
    void loadPending();
    void dispatchEvents();
    void runDueCalls();
    // ControlScripts: the hooks and bound methods of the controls' scripts.
    void pressed(SceneObject& control) override;
    void released(SceneObject& control) override;
    Outcome call(SceneObject& target, const std::string& scriptClass, const std::string& method) override;
    // SceneHost: what the scene and its components need of the loop.
    AudioBackend* audioBackend() const override { return audio_; }
    double time() const override { return clock_.time(); }
    uint64_t stepCount() const override { return clock_.stepCount(); }
    bool soundsHeld() const override { return sound_.held(); }
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation) override;
    void queueStart(Script& s) override;
    void dropCallsOf(const SceneObject& root) override;
    void dispatchTrigger(BoxCollider& self, BoxCollider& other);
    void dispatchContact(PhysicsEvent::Kind kind, BoxCollider& self, BoxCollider& other);
    void resetSceneState();
    std::unique_ptr<Prefs> openPrefs();
    void callLater(Script& s, const std::string& method, float delay);
    friend class Scene;
    friend class SceneAccess;
};

}  // namespace zy
