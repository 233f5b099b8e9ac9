// Engine: the frame loop and hook dispatch (the hook order is written down in scene/script.h).
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera_shake.h"
#include "platform/loader/scene_loader.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace zy {

namespace {
// Frame durations arrive as floats: a delay that ends within a microsecond of now is due now.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// openPrefs reads desc_ and writes to log_ while prefs_ is being initialised, so both of those
// members must be constructed before prefs_.
Engine::Engine(const Registry& registry, EngineDesc desc)
    : registry_(registry),
      desc_(std::move(desc)),
      kinds_(desc_.componentKinds ? *desc_.componentKinds : engineComponentKinds()),
      prefs_(openPrefs()),
      random_(desc_.seed),
      numbers_(desc_.decimalSeparator),
      ads_(desc_.ads),
      life_(desc_.canQuit),
      clock_(desc_.fixedStep),
      services_{clock_, sceneAccess_, input_,    ui_,    sound_,  life_,    device_,
                ads_,   *prefs_,      playback_, board_, random_, numbers_, log_} {
    physics_ = std::make_unique<PhysicsWorld>(log_);
    physics_->setGravity(sceneAccess_.gravity());
}

// A storage factory in the description wins over prefsPath. The logger captures this, so the store
// must not log once the engine is gone.
std::unique_ptr<Prefs> Engine::openPrefs() {
    log_.keep(desc_.keepLog);  // before the store speaks of what it found
    Prefs::Logger logPrefs = [this](const std::string& l) { log_.write(l); };
    return desc_.prefsStorage ? std::make_unique<Prefs>(desc_.prefsStorage(), std::move(logPrefs))
                              : std::make_unique<Prefs>(desc_.prefsPath, std::move(logPrefs));
}

Engine::~Engine() {
    ui_.controls().setScene(nullptr);
    scene_.reset();  // components leave the physics world before it goes
}

// Takes plain values that restore puts back field by field; a value added to one must be added to
// the other. The scene, the queued calls and the step accumulator are not part of it.
CarryOver Engine::carryOver() const {
    CarryOver c;
    c.frames = clock_.frames_;
    c.steps = clock_.steps_;
    c.callSeq = callSeq_;
    c.time = clock_.time_;
    c.realTime = clock_.realTime_;
    c.timeScale = clock_.timeScale_;
    c.gravity = sceneAccess_.gravity();
    c.paused = life_.paused();
    c.focused = life_.focused();
    c.quitRequested = life_.quitRequested();
    const AudioMix m = sound_.mix();
    c.soundOff = m.switchedOff;
    c.quiet = m.quiet;
    c.keysRaw = input_.rawBits();
    c.keysHeld = input_.heldBits();
    c.random = random_.saved();
    c.ads = ads_.saved();
    c.vibrationOn = device_.vibrationOn();
    c.keepAwake = device_.keepAwake();
    c.vibrations = device_.vibrationsAsked();
    c.playbackAvailable = playback_.available();
    return c;
}

void Engine::restore(const CarryOver& c) {
    clock_.frames_ = c.frames;
    clock_.steps_ = c.steps;
    callSeq_ = c.callSeq;
    clock_.time_ = c.time;
    clock_.realTime_ = c.realTime;
    clock_.setTimeScale(c.timeScale);
    sceneAccess_.setGravity(c.gravity);
    life_.paused_ = c.paused;
    life_.focused_ = c.focused;
    life_.quitRequested_ = c.quitRequested;
    sound_.mix().switchedOff = c.soundOff;
    sound_.mix().quiet = c.quiet;
    input_.restoreBits(c.keysRaw, c.keysHeld);
    random_.restore(c.random);
    ads_.restore(c.ads);
    device_.restore(c.vibrationOn, c.vibrations, c.keepAwake);
    playback_.setAvailable(c.playbackAvailable);
}

void Engine::loadBuildScene(int index) {
    // The negative check comes first because the index is cast to size_t below. With three build
    // scenes, 0 to 2 are accepted and 3 throws; loadPending logs that error, while direct callers
    // receive it.
    if (index < 0 || index >= static_cast<int>(desc_.buildScenes.size()))
        throw InputError("no scene with build index " + std::to_string(index));
    loadSceneFile(desc_.buildScenes[static_cast<size_t>(index)]);
}

void Engine::loadSceneFile(const std::string& path) {
    // Parse and build first: a broken file leaves the current scene as it is.
    std::unique_ptr<Scene> next = std::make_unique<Scene>(*this);
    SceneLoader loader(registry_, kinds_);
    loader.build(path, *next);
    adoptScene(std::move(next));
}

// Keeps the order of loadSceneFile: the new scene is built completely before adoptScene touches
// the current one, so an exception from the loader changes nothing that is running.
void Engine::loadSceneJson(const nlohmann::json& doc, const std::string& label, const std::string& baseDir) {
    std::unique_ptr<Scene> next = std::make_unique<Scene>(*this);
    SceneLoader loader(registry_, kinds_);
    loader.buildJson(doc, label, baseDir, *next);
    adoptScene(std::move(next));
}

// The order matters. Calls, the start queue and the events hold raw pointers to scripts and
// colliders of the scene, so they are emptied before it is destroyed; the old physics world is
// replaced only after the scene's components have left it. Zeroing the accumulator keeps a part
// step of the old scene from reaching the new one.
void Engine::resetSceneState() {
    calls_.clear();
    ui_.controls().setScene(nullptr);
    startQueue_.clear();
    events_.clear();
    scene_.reset();
    physics_ = std::make_unique<PhysicsWorld>(log_);
    physics_->setGravity(sceneAccess_.gravity());
    stepAccumulator_ = 0.0;
}

void Engine::adoptScene(std::unique_ptr<Scene> scene) {
    // Runs while the old scene and its physics world still exist, so the callback can still look
    // at them.
    if (beforeLoad_) beforeLoad_();
    resetSceneState();
    scene_ = std::move(scene);
    ui_.controls().setScene(scene_.get());
    ++sceneLoads_;
    // Snapshot the roots: scripts may make objects in onCreate.
    std::vector<SceneObject*> roots = scene_->roots();
    for (SceneObject* r : roots) scene_->addToScene(*r);
    startScene();
}

void Engine::startScene() {
    // A copy, because onCreate may instantiate objects and grow the scene's own list. Scripts
    // added that way get their onCreate from instantiate, not from this loop.
    std::vector<Script*> all = scene_->scripts();
    for (Script* s : all) {
        // Set before the hook so that a script that becomes live from here on is queued by
        // Script::onLiveChanged, which ignores scripts not yet created.
        s->created_ = true;
        runHookUnstarted(*s, "onCreate", [s] { s->onCreate(); });
    }
    // A second pass, so each script of the loaded scene has had its onCreate before the first
    // onSceneStart from this loop. Scripts that are not live are passed over and start when they
    // become live.
    for (Script* s : all) {
        if (s->live() && !s->started_) {
            s->started_ = true;
            runHookUnstarted(*s, "onSceneStart", [s] { s->onSceneStart(); });
        }
    }
    flushStarts();
}

// The two flags keep a script from standing in the queue twice and from being queued after it has
// started.
void Engine::queueStart(Script& s) {
    if (s.startQueued_ || s.started_) return;
    s.startQueued_ = true;
    startQueue_.push_back(&s);
}

void Engine::flushStarts() {
    while (!startQueue_.empty()) {
        // The queue is moved out because onSceneStart may queue further scripts, which would
        // disturb a loop over startQueue_ itself. The outer loop goes on until no hook has added
        // another.
        std::vector<Script*> q = std::move(startQueue_);
        startQueue_.clear();
        for (Script* s : q) {
            // Cleared before the checks, so a script skipped here because it is not live can be
            // queued again when it becomes live.
            s->startQueued_ = false;
            if (s->started_ || !s->live() || s->object().destroyed()) continue;
            s->started_ = true;
            runHookUnstarted(*s, "onSceneStart", [s] { s->onSceneStart(); });
        }
    }
}

void Engine::reportError(const Script& s, const char* hook, const std::string& what) {
    log_.write(std::string("error: ") + s.typeName() + "." + hook + " on '" + s.object().name() + "': " + what);
}

// Runs the hook without starting the script first, as onCreate and onSceneStart themselves need. A
// std::exception is logged and goes no further, so the other scripts still get their turn.
void Engine::runHookUnstarted(Script& s, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportError(s, hook, e.what());
    }
}

void Engine::runHook(Script& s, const char* hook, const std::function<void()>& fn) {
    // Makes sure onSceneStart comes before any other hook that passes through here, even if the
    // script is still waiting in the queue; flushStarts then skips it. started_ is set first, so a
    // hook raised from within onSceneStart does not start it again.
    if (!s.started_ && s.created_) {
        s.started_ = true;
        runHookUnstarted(s, "onSceneStart", [&s] { s.onSceneStart(); });
    }
    runHookUnstarted(s, hook, fn);
}

void Engine::frame(float realDt) {
    if (!scene_) return;
    // The negated comparison turns a NaN into 0 as well as a negative duration.
    if (!(realDt >= 0.0f)) realDt = 0.0f;
    clock_.frameReal_ = realDt;
    ++clock_.frames_;
    quitNotified_ = false;  // the program went on after all: the next ending is told again
    input_.beginFrame();
    flushStarts();
    ui_.controls().deliver(*this);  // the pause panel's controls work while paused

    if (life_.paused()) {
        // Nothing of the game moves: only the classes that keep their onFrame while paused run.
        clock_.realDelta_ = 0.0f;
        clock_.frameDelta_ = 0.0f;
        flushStarts();
        // A copy, since hooks may add scripts to the scene's list while it is being walked. The
        // shake offsets are neither removed nor applied in this branch, which is what holds the
        // camera still.
        hookScratch_ = scene_->frameScripts();
        for (Script* s : hookScratch_) {
            if (s->classInfo().framesWhilePaused() && s->live() && !s->object().destroyed())
                runHook(*s, "onFrame", [s] { s->onFrame(); });
        }
        syncAudio(0.0f);
        scene_->flushDestroyed();
        loadPending();  // a control of the pause panel may ask for one
        return;
    }
    clock_.realDelta_ = realDt;
    clock_.realTime_ += realDt;
    ads_.advance(realDt);
    // The shake's offsets come off before anything of this frame writes the shaken objects, and
    // go on again once every onFrame has written them.
    shakeScratch_ = scene_->registry<CameraShake>();
    for (CameraShake* c : shakeScratch_) c->removeOffset();

    // Physics, game time and delayed calls follow the scaled time. With a time scale of 0 the
    // whole block below is skipped, yet onFrame still runs with a frame delta of 0.
    const double scaled = static_cast<double>(realDt) * static_cast<double>(clock_.timeScale_);
    clock_.frameDelta_ = static_cast<float>(scaled);
    if (scaled > 0.0) {
        const float fixedStep = clock_.fixedStep_;
        stepAccumulator_ += scaled;
        int n = 0;
        // With a step of 0.02 and a cap of 3, a frame of 0.13 runs three steps and leaves 0.07;
        // the remainder below cuts that to 0.01, so a slow frame does not pile up work for later
        // ones.
        while (stepAccumulator_ + kTimeEpsilon >= fixedStep && n < desc_.maxStepsPerFrame) {
            stepAccumulator_ -= fixedStep;
            physicsStep();
            ++n;
        }
        // Surplus game time beyond the cap runs no steps.
        if (stepAccumulator_ >= fixedStep)
            stepAccumulator_ = std::fmod(stepAccumulator_, static_cast<double>(fixedStep));
        // The tolerance can let a step run up to a microsecond early, which leaves the accumulator
        // just below 0.
        if (stepAccumulator_ < 0) stepAccumulator_ = 0;
        // Advanced after the steps, so hooks inside a step still see the time of the previous
        // frame, while the calls run next see the new one.
        clock_.time_ += scaled;
        runDueCalls();
    }

    // Steps and delayed calls may have made scripts live; their onSceneStart runs before the
    // frame's onFrame hooks.
    flushStarts();
    hookScratch_ = scene_->frameScripts();
    for (Script* s : hookScratch_) {
        if (s->live() && !s->object().destroyed()) runHook(*s, "onFrame", [s] { s->onFrame(); });
    }
    // Read again rather than reusing the earlier copy, because scripts may have added or removed
    // receivers since the offsets came off.
    shakeScratch_ = scene_->registry<CameraShake>();
    for (CameraShake* c : shakeScratch_) c->applyOffset();

    syncAudio(realDt);

    scene_->flushDestroyed();
    // Last, because a load destroys the current scene, and the loops above hold pointers to its
    // scripts.
    loadPending();
}

void Engine::notifyQuit() {
    // The flag makes repeated calls for the same ending tell the scripts once; the next frame with
    // a scene clears it.
    if (!scene_ || quitNotified_) return;
    quitNotified_ = true;
    // A snapshot: a script may make or destroy objects as it ends.
    const std::vector<Script*> all = scene_->scripts();
    for (Script* s : all) {
        if (s->classInfo().has(HookQuit) && s->live() && !s->object().destroyed())
            runHook(*s, "onQuit", [s] { s->onQuit(); });
    }
}

void Engine::loadPending() {
    if (sceneAccess_.pendingLoad_ < 0) return;
    const int index = sceneAccess_.pendingLoad_;
    // Cleared before loading, so a scene that fails to load is not tried again each frame, and a
    // request made by the new scene's start hooks is kept for the next frame.
    sceneAccess_.pendingLoad_ = -1;
    try {
        loadBuildScene(index);
    } catch (const std::exception& e) {
        log_.write(std::string("error: scene load failed: ") + e.what());
    }
}

void Engine::holdSounds() {
    if (!scene_) return;
    // The pause is set only around one sync with no time passing. The earlier value is put back,
    // so a game that was already paused stays paused.
    const bool was = life_.paused();
    life_.setPaused(true);
    syncAudio(0.0f);
    life_.setPaused(was);
}

void Engine::syncAudio(float realDt) {
    // The components' own clocks first (the audio sources' among them), then the device.
    const AudioMix m = sound_.mix();
    // Runs even without an audio backend, so the component clocks keep moving when there is no
    // device to play on.
    kinds_.runFrameHooks(*scene_, FrameTick{realDt, m.held});
    if (!audio_) return;
    auto& sources = scene_->registry<AudioSource>();
    SceneObject* listener = nullptr;
    // The first live camera in the registry is the listener; without one, distances are measured
    // from the origin.
    for (Camera* c : scene_->registry<Camera>())
        if (c->live()) {
            listener = &c->object();
            break;
        }
    audio_->sync(sources, listener ? listener->position() : Vec3(0.0f), m);
}

void Engine::physicsStep() {
    // Stays set through the step hooks, the simulation and the event handlers, so code run by any
    // of them can tell it is inside a step.
    clock_.inStep_ = true;
    ++clock_.steps_;
    flushStarts();
    hookScratch_ = scene_->stepScripts();
    for (Script* s : hookScratch_) {
        // These hooks run before the simulation, so what they change on a body counts in this same
        // step.
        if (s->live() && !s->object().destroyed()) runHook(*s, "onPhysicsStep", [s] { s->onPhysicsStep(); });
    }
    events_.clear();
    physics_->step(clock_.fixedStep_, events_);
    dispatchEvents();
    clock_.inStep_ = false;
}

namespace {

// The objects that hear an event on collider c: its own object and its body's object.
struct Receivers {
    SceneObject* objs[2] = {nullptr, nullptr};
};

Receivers receiversOf(BoxCollider& c) {
    Receivers r;
    r.objs[0] = &c.object();
    RigidBody* b = c.attachedBody();
    // A body on the collider's own object adds no second receiver; otherwise its scripts would
    // hear the same event twice.
    if (b && &b->object() != &c.object()) r.objs[1] = &b->object();
    return r;
}

// Contacts report the body's object when there is one, so a hit on a child collider names the
// object that moves. Triggers report the collider's own object instead.
SceneObject& contactObject(BoxCollider& c) {
    RigidBody* b = c.attachedBody();
    return b ? b->object() : c.object();
}

}  // namespace

void Engine::dispatchEvents() {
    // Each event's receivers are chosen before any of its hooks run, so a handler that
    // deactivates its partner does not keep the partner from hearing the same event.
    // Handlers cannot run a physics step, so events_ stays as it is while they run.
    auto& deliveries = deliveries_;
    for (const PhysicsEvent& e : events_) {
        deliveries.clear();
        const unsigned hook = e.kind == PhysicsEvent::TriggerEnter   ? HookTrigger
                              : e.kind == PhysicsEvent::ContactBegin ? HookContactBegin
                              : e.kind == PhysicsEvent::ContactStay  ? HookContactStay
                                                                     : HookContactEnd;
        // Both sides hear the event, each with the other's collider. A script counts only if its
        // class has the hook and it is live at this moment.
        for (int side = 0; side < 2; ++side) {
            BoxCollider* self = side == 0 ? e.a : e.b;
            BoxCollider* other = side == 0 ? e.b : e.a;
            Receivers r = receiversOf(*self);
            for (SceneObject* o : r.objs) {
                if (!o) continue;
                for (auto& c : o->components()) {
                    auto* s = dynamic_cast<Script*>(c.get());
                    if (s && s->classInfo().has(static_cast<Hook>(hook)) && s->live() && !o->destroyed())
                        deliveries.push_back({s, other});
                }
            }
        }
        for (auto& d : deliveries) {
            Script* s = d.s;
            BoxCollider& other = *d.other;
            switch (e.kind) {
                case PhysicsEvent::TriggerEnter:
                    runHook(*s, "onTriggerEntry", [&] { s->onTriggerEntry(TriggerHit{other, other.object()}); });
                    break;
                case PhysicsEvent::ContactBegin:
                    runHook(*s, "onContactBegin", [&] { s->onContactBegin(ContactHit{contactObject(other), other}); });
                    break;
                case PhysicsEvent::ContactStay:
                    runHook(*s, "onContactStay", [&] { s->onContactStay(ContactHit{contactObject(other), other}); });
                    break;
                case PhysicsEvent::ContactEnd:
                    runHook(*s, "onContactEnd", [&] { s->onContactEnd(ContactHit{contactObject(other), other}); });
                    break;
            }
        }
    }
}

void Engine::callLater(Script& s, const std::string& method, float delay) {
    const ClassInfo::Method* m = s.classInfo().method(method);
    // The method is looked up when the call is made, so a wrong name throws to the caller at once
    // instead of failing when the delay ends.
    if (!m) throw MissingReference("callLater: " + s.classInfo().name() + " has no method '" + method + "'");
    // A delay of 0.5 asked for at time 2.0 comes due at 2.5. The sequence number orders calls that
    // share a due time.
    calls_.push_back({clock_.time_ + static_cast<double>(delay), callSeq_++, &s, m, method});
}

void Engine::runDueCalls() {
    // Calls due by now run in due order, ties in the order they were made. A call made while
    // running comes due at the earliest in the next frame.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        // At time 1.5 a call due at 1.5000005 runs now. Due calls are moved out before any runs,
        // because a method may use callLater and add to calls_.
        if (it->due <= clock_.time_ + kTimeEpsilon) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& c : due) {
        Script* s = c.script;
        // Only destruction cancels a call here; a script that is merely not live still gets it.
        // The call does not start the script first.
        if (s->object().destroyed()) continue;
        const ClassInfo::Method* m = c.method;
        runHookUnstarted(*s, c.name.c_str(), [s, m] { (*m)(*s); });
    }
}

void Engine::dropCallsOf(const SceneObject& root) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const Call& c) {
                                    // Walks up the parents, so entries of the whole subtree under
                                    // root go, not just those of root's own scripts. Both lists
                                    // hold raw script pointers, which must not outlive the
                                    // objects.
                                    for (const SceneObject* o = &c.script->object(); o; o = o->parent())
                                        if (o == &root) return true;
                                    return false;
                                }),
                 calls_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [&](Script* s) {
                                         for (const SceneObject* o = &s->object(); o; o = o->parent())
                                             if (o == &root) return true;
                                         return false;
                                     }),
                      startQueue_.end());
}

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
    SceneObject& copy = scene_->clone(original, nullptr);
    // Placed before addToScene and the onCreate hooks, so these already find the copy where it
    // belongs.
    copy.setPosition(position);
    copy.setRotation(rotation);
    const size_t before = scene_->scripts().size();
    scene_->addToScene(copy);
    // The copy's scripts are the ones added at the end of the list.
    std::vector<Script*> added(scene_->scripts().begin() + static_cast<long>(before), scene_->scripts().end());
    for (Script* s : added) {
        s->created_ = true;
        runHookUnstarted(*s, "onCreate", [s] { s->onCreate(); });
    }
    // The start is only queued, so the caller can set up the returned copy before onSceneStart
    // runs, at the next flush or just before the script's first other hook.
    for (Script* s : added)
        if (s->live()) queueStart(*s);
    return copy;
}

void Engine::pressed(SceneObject& control) {
    for (auto& c : control.components()) {
        auto* s = dynamic_cast<Script*>(c.get());
        if (s && s->classInfo().has(HookPress) && s->live()) runHook(*s, "onPress", [s] { s->onPress(); });
    }
}

void Engine::released(SceneObject& control) {
    for (auto& c : control.components()) {
        auto* s = dynamic_cast<Script*>(c.get());
        if (s && s->classInfo().has(HookRelease) && s->live()) runHook(*s, "onRelease", [s] { s->onRelease(); });
    }
}

// Uses the first script of that class on the object, live or not, and tells a missing script from
// a missing method. A method that throws a std::exception is logged by runHook and still counts as
// Ran.
ControlScripts::Outcome Engine::call(SceneObject& target, const std::string& scriptClass, const std::string& method) {
    Script* script = nullptr;
    for (auto& c : target.components()) {
        auto* s = dynamic_cast<Script*>(c.get());
        if (s && s->classInfo().name() == scriptClass) {
            script = s;
            break;
        }
    }
    if (!script) return Outcome::NoScript;
    const ClassInfo::Method* m = script->classInfo().method(method);
    if (!m) return Outcome::NoMethod;
    runHook(*script, method.c_str(), [script, m] { (*m)(*script); });
    return Outcome::Ran;
}

}  // namespace zy
