// Session: the engine, the timeline, the autopilot and the recording of one run, and its frame.
#include "app/session/session.h"

#include <algorithm>
#include <iostream>
#include <ostream>

#include "app/session/best_run.h"
#include "app/session/build_id.h"
#include "app/session/probe.h"
#include "app/session/recorder.h"
#include "app/session/timeline_player.h"
#include "game/common/keys.h"
#include "game/register_scripts.h"
#include "platform/foundation/number_text.h"

namespace zy::app {

std::string defaultScenePath() { return std::string(ZY_SCENE_DIR) + "/main.scene.json"; }

bool isDeveloperKey(Key key) { return key == Key::S || key == Key::K || key == Key::L || key == Key::G; }

namespace {

// A timeline's `seed` line (the parser allows it at frame 0 only) takes the place of the given seed.
uint64_t seedOf(const SessionDesc& d) {
    uint64_t seed = d.seed;
    for (const Action& a : d.timeline)
        if (a.verb == "seed") readNumber(a.args[0], seed);
    return seed;
}

// A timeline's `device` line (a recording's) takes the place of the front end's own. Whether the
// device vibrates shows in the menus (the vibration switch): a line without it is of a build that
// showed the switch everywhere.
void deviceOf(SessionDesc& d) {
    for (const Action& a : d.timeline)
        if (a.verb == "device") {
            d.keyboard = a.args[0] == "keyboard";
            d.canQuit = a.args[1] == "quit";
            d.canVibrate = a.args.size() < 3 || a.args[2] == "vibrate";
        }
}

std::string deviceLine(const SessionDesc& d) {
    return std::string("device ") + (d.keyboard ? "keyboard" : "touch") + (d.canQuit ? " quit" : " noquit") +
           (d.canVibrate ? " vibrate" : " novibrate");
}

EngineDesc engineDesc(const SessionDesc& d, uint64_t seed) {
    EngineDesc e;
    e.buildScenes = d.buildScenes;
    e.prefsPath = d.prefsPath;
    e.prefsStorage = d.prefsStorage;
    e.seed = seed;
    e.decimalSeparator = d.decimalSeparator;
    e.canQuit = d.canQuit;
    return e;
}

}  // namespace

Session::Session(SessionDesc desc) : desc_(std::move(desc)), seed_(seedOf(desc_)) {
    deviceOf(desc_);
    if (!desc_.buildScenes.empty()) build_ = buildId(desc_.buildScenes[0]);
    if (!desc_.recordPath.empty()) recorder_ = std::make_unique<Recorder>(desc_.recordPath, desc_.program, build_);
    if (desc_.bestRunStorage)
        bestRun_ = desc_.bestRunStorage();
    else if (!desc_.prefsPath.empty() && !desc_.prefsStorage)
        bestRun_ = fileBestRunStore(bestRunPathFor(desc_.prefsPath));
    if (bestRun_) memory_ = std::make_unique<Recorder>(desc_.program, build_);
    engine_ = std::make_unique<Engine>(game::scriptRegistry(), engineDesc(desc_, seed_));
    if (desc_.out && desc_.logToOut)
        engine_->log().addSink([out = desc_.out](const std::string& l) { *out << l << '\n'; });
    audio_ = desc_.audio;
    if (desc_.audio) engine_->setAudioBackend(desc_.audio);
    engine_->mix().frontEndMuted = desc_.mute;  // never the game's sound switch: nothing is stored
    engine_->input().setHasKeyboard(desc_.keyboard);
    engine_->device().setCanVibrate(desc_.canVibrate);
    engine_->setScreen(desc_.screen);
    if (desc_.autopilot) pilot_ = makeAutopilot();
    pointers_ = std::make_unique<PointerInput>(engine_->controls(), this);
    for (const Action& a : desc_.timeline) {
        if (a.verb == "startint" || a.verb == "startstr") startLines_.push_back(a);
        if (a.verb == "bestrun") replaying_ = true;
    }
    player_ = std::make_unique<TimelinePlayer>(*this, std::move(desc_.timeline), desc_.frameDt);
    desc_.timeline.clear();
}

Session::~Session() {
    // Sound sources let go of their voices as the scene goes; the backend may go first.
    watch_.reset();
    engine_->setAudioBackend(nullptr);
    if (recorder_ && !finished_) {
        try {
            recorder_->finish(frame_, endOfRun());
        } catch (const InputError&) {
            // Nothing to tell it to now; finish() reports it to a front end that asks.
        }
    }
}

void Session::setScreenSize(float w, float h) {
    UiScreen s = engine_->screen();
    s.w = w;
    s.h = h;
    setScreen(s);
}

void Session::setSafeArea(SafeArea safe) {
    UiScreen s = engine_->screen();
    s.safe = safe;
    setScreen(s);
}

// The game's engine and a playback's lay out on the same screen.
void Session::setScreen(const UiScreen& s) {
    engine_->setScreen(s);
    if (watch_) watch_->setScreen(s);
}

void Session::start() {
    Prefs& store = engine_->prefs();
    for (const Action& a : startLines_) {
        if (a.verb == "startint") {
            int32_t v = 0;
            readNumber(a.args[1], v);
            store.setInt(a.args[0], v);
        } else {
            store.setString(a.args[0], a.args[1]);
        }
    }
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->begin(seed_, desc_.decimalSeparator, deviceLine(desc_), store);
    engine_->loadBuildScene(0);
    loadsSeen_ = engine_->sceneLoads();
    rekorBefore_ = store.getInt(game::keys::Rekor);
    // The kept best run, unless the timeline is a recording: then its lines say what was watchable.
    if (bestRun_ && !replaying_) {
        std::string why;
        if (auto text = bestRun_->load(why)) {
            try {
                checkRecordingBuild(*text, bestRun_->label(), build_);
                bestRunText_ = std::move(*text);
            } catch (const InputError& e) {
                std::cerr << desc_.program << ": " << e.what() << "\n";
            }
        } else if (!why.empty()) {
            std::cerr << desc_.program << ": the best run is not watchable: " << why << "\n";
        }
        setAvailable(bestRunText_.has_value());
    }
}

void Session::setAvailable(bool available) {
    if (engine_->playback().available() == available) return;
    record(available ? "bestrun yes" : "bestrun no");
    engine_->playback().setAvailable(available);
}

void Session::setAudioBackend(AudioBackend* backend) {
    audio_ = backend;
    if (watch_ && watchShown_)
        watch_->setAudioBackend(backend);
    else
        engine_->setAudioBackend(backend);
}

int Session::sceneGeneration() {
    const Engine& e = engine();
    if (&e != generationEngine_ || e.sceneLoads() != generationLoads_) {
        generationEngine_ = &e;
        generationLoads_ = e.sceneLoads();
        ++generation_;
    }
    return generation_;
}

namespace {

// The frames a recording runs: its end line's, or up to its last line's frame.
int64_t recordingFrames(const std::string& text, const std::vector<Action>& actions) {
    const size_t at = text.rfind("\n# end: ");
    int64_t n = 0;
    if (at != std::string::npos) {
        const size_t from = at + 8, to = text.find(' ', from);
        if (readNumber(text.substr(from, to - from), n) && n > 0) return n;
    }
    for (const Action& a : actions) {
        n = std::max(n, a.frame + 1);
        if (a.verb == "frames")
            if (auto f = decodeFrames(0.0f, a.args[1])) n = std::max(n, a.frame + static_cast<int64_t>(f->size()));
    }
    return n;
}

// Where the watched run begins: a best run names the frame its run's scene loaded ("# watch from:
// F"; else the start); the playback shows it from the first press after that, the start press.
int64_t recordingFrom(const std::string& text, const std::vector<Action>& actions) {
    const size_t at = text.rfind("\n# watch from: ");
    int64_t from = 0;
    if (at != std::string::npos) {
        const size_t a = at + 15, b = text.find('\n', a);
        if (!readNumber(text.substr(a, b - a), from) || from < 0) from = 0;
    }
    std::optional<int64_t> press;
    for (const Action& a : actions)
        if (a.frame >= from && (a.verb == "click" || a.verb == "press" || a.verb == "tap" || a.verb == "keydown" ||
                                (a.verb == "pad" && a.args[0] != "connected")))  // a pad plugged in is no press
            press = std::min(press.value_or(a.frame), a.frame);
    return press.value_or(from);
}

}  // namespace

void Session::watch(const std::string& text, const std::string& label) {
    checkRecordingBuild(text, label, build_);
    SessionDesc d;
    d.buildScenes = desc_.buildScenes;
    d.timeline = parseTimeline(text, label);
    d.seed = desc_.seed;
    d.decimalSeparator = desc_.decimalSeparator;
    d.keyboard = desc_.keyboard;  // a recording's device line takes their place
    d.canQuit = desc_.canQuit;
    d.canVibrate = desc_.canVibrate;
    d.mute = desc_.mute;
    d.program = "watch";
    const int64_t end = recordingFrames(text, d.timeline);
    const int64_t from = recordingFrom(text, d.timeline);
    d.screen = engine_->screen();
    auto w = std::make_unique<Session>(std::move(d));  // no store file, no recording: writes nothing
    w->engine_->playback().setWatching(true);
    w->start();
    if (watch_) finishWatch();
    // Let go in the game of what is held now: from here on the keys and the gamepad are the
    // viewer's, and their releases would never reach the game.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) setKey(static_cast<Key>(k), false);
    releasePad();
    watch_ = std::move(w);
    watchEnd_ = end;
    watchFrom_ = std::min(from, end);
    watchBegan_ = frame_;
    watchShown_ = false;
    // Read by the probe while the playback catches up; the game's engine runs no frame meanwhile,
    // so none of its scripts sees it.
    engine_->playback().setWatching(true);
    watchHeld_ = false;
    watchAway_ = !engine_->focused();
    endWatch_ = false;
    pointers_->releaseAll();
}

void Session::watchFrame() {
    player_->beforeFrame(frame_);  // the front end's timeline: probes, Geç and Hızlı
    Session& w = *watch_;
    if (!watchShown_) {
        // Up to the watched run, unseen and unheard, some frames at a time (a frame budget keeps
        // it the same on every machine).
        constexpr int kCatchUpFrames = 1500;
        for (int n = 0; n < kCatchUpFrames && w.frameIndex() < watchFrom_; ++n) w.frame();
        if (w.frameIndex() >= watchFrom_) {
            watchShown_ = true;
            engine_->setAudioBackend(nullptr);
            w.setAudioBackend(audio_);
        }
    } else if (!watchHeld_ && !watchAway_ && w.frameIndex() < watchEnd_) {
        const int speed = w.engine().playback().speed();
        for (int n = 0; n < speed && w.frameIndex() < watchEnd_; ++n) w.frame();
    } else {
        w.engine().holdSounds();  // on hold, or over on its results: the picture stays
    }
    if (w.engine().playback().takeEndRequest()) endWatch_ = true;
    player_->afterFrame(desc_.out);
    ++frame_;
    downThisFrame_.clear();  // the viewer's keys are not the game's
    upAfterFrame_.clear();
    if (endWatch_) finishWatch();
}

void Session::finishWatch() {
    // The frames the game's engine waited, for a replay of this session to wait as long.
    const int64_t waited = frame_ - watchBegan_;
    if (waited > 0)
        for (Recorder* r : {recorder_.get(), memory_.get()})
            if (r) r->action(watchBegan_, "watched " + std::to_string(waited));
    watch_.reset();
    watchShown_ = false;
    endWatch_ = false;
    engine_->playback().setWatching(false);
    engine_->setAudioBackend(audio_);
}

bool Session::watchControl(SceneObject& control) {
    if (!watch_ || &control.engine() != &watch_->engine()) return false;
    Playback& p = watch_->engine().playback();
    if (control.name() == "Geç") endWatch_ = true;
    if (control.name() == "Hızlı") p.setSpeed(p.speed() >= 4 ? 1 : p.speed() * 2);
    // The recorded run's pause control is the viewer's too (a phone has no P): it holds the
    // playback and goes on with it, and the recorded run never hears it.
    if (control.name() == "Duraklat" || control.name() == "Devam") watchHeld_ = !watchHeld_;
    return true;  // nothing else of the playback answers the viewer
}

void Session::frame(float realDt) {
    if (watch_) {
        watchFrame();
        return;
    }
    if (holdTime_) return;
    player_->beforeFrame(frame_);
    if (frame_ < skipUntil_) {
        // A replayed `watched` line: the game waited here while a best run was watched.
        player_->afterFrame(desc_.out);
        ++frame_;
        return;
    }
    if (pilot_) pilot_->beforeFrame(*engine_, *this);
    // Real frame times go on the recording's grid (frame_code.h), the sum following the clock.
    const float dt = desc_.realFrameTimes ? onFrameTimeGrid(realDt, dtCarry_) : player_->dt();
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->frameTime(frame_, dt);
    pointers_->setBlocked(engine_->ads().showing());
    rekorBefore_ = engine_->prefs().getInt(game::keys::Rekor);  // a timeline's setint is no record
    engine_->frame(dt);
    player_->afterFrame(desc_.out);
    ++frame_;
    keepIfRecord();
    if (engine_->sceneLoads() != loadsSeen_) {
        loadsSeen_ = engine_->sceneLoads();
        runFrom_ = frame_;
    }
    if (engine_->playback().takeWatchRequest() && bestRunText_ && !replaying_) {
        try {
            watch(*bestRunText_, bestRun_->label());
        } catch (const InputError& e) {
            std::cerr << desc_.program << ": " << e.what() << "\n";
        }
    }
    // Releases that waited for the frame to see their press belong to the next frame.
    const std::vector<Key> ups = std::move(upAfterFrame_);
    upAfterFrame_.clear();
    downThisFrame_.clear();
    for (Key k : ups) setKey(k, false);
}

void Session::run(int64_t frames) {
    for (int64_t f = 0; f < frames; ++f) frame();
    finish();
}

void Session::finish() {
    if (watch_) finishWatch();
    rekorBefore_ = engine_->prefs().getInt(game::keys::Rekor);
    engine_->notifyQuit();  // before the recording's last state and the program's end
    keepIfRecord();         // a record the results stored as the program ends
    if (finished_) return;
    finished_ = true;
    if (recorder_) recorder_->finish(frame_, endOfRun());
}

std::string Session::endOfRun() {
    return std::to_string(frame_) + " frames, game time " + formatFloat(static_cast<float>(engine_->time())) +
           ", state " + stateDigest(*engine_);
}

void Session::record(const std::string& action) {
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->action(frame_, action);
}

void Session::keepIfRecord() {
    const int32_t rekor = engine_->prefs().getInt(game::keys::Rekor);
    if (!memory_ || rekor <= rekorBefore_) return;
    rekorBefore_ = rekor;
    std::string why;
    std::string text = memory_->snapshot(frame_, endOfRun(), runFrom_);
    if (!bestRun_->save(text, why)) {
        std::cerr << desc_.program << ": cannot keep the best run in " << bestRun_->label() << ": " << why << "\n";
        return;
    }
    bestRunText_ = std::move(text);
    setAvailable(true);
}

void Session::recordControl(const char* verb, SceneObject& control, const char* suffix) {
    if (!recorder_ && !memory_) return;
    auto note = [&](const std::string& text) {
        for (Recorder* r : {recorder_.get(), memory_.get()})
            if (r) r->note(text);
    };
    const auto name = quoteArgument(control.name());
    if (!name) {
        note(std::string("a ") + verb + " of a control whose name no timeline can hold was left out");
        return;
    }
    if (findObject(*engine_, control.name()) != &control)
        note("'" + control.name() + "' names another object first: a replay's " + verb + " reaches that one");
    record(std::string(verb) + " " + *name + suffix);
}

void Session::setKey(Key key, bool down) {
    if (watch_) {
        // The viewer's keys: Escape ends the playback, P holds and resumes it; no other reaches it.
        if (down && key == Key::Escape) endWatch_ = true;
        if (down && key == Key::P) watchHeld_ = !watchHeld_;
        return;
    }
    if (engine_->input().raw(key) == down) return;
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->key(frame_, key, down);
    engine_->input().setKey(key, down);
}

void Session::keyDown(Key key) {
    if (!desc_.devKeys && isDeveloperKey(key)) return;
    setKey(key, true);
    downThisFrame_.push_back(key);
}

void Session::keyUp(Key key) {
    if (!desc_.devKeys && isDeveloperKey(key)) return;
    if (std::find(downThisFrame_.begin(), downThisFrame_.end(), key) != downThisFrame_.end())
        upAfterFrame_.push_back(key);
    else
        setKey(key, false);
}

void Session::padButton(PadButton button, bool down) {
    if (watch_) {
        if (down && button == PadButton::Start) watchHeld_ = !watchHeld_;  // as P holds the playback
        return;
    }
    Input& in = engine_->input();
    if (in.rawPad(button) == down) return;
    record(std::string("pad ") + padButtonName(button) + (down ? " 1" : " 0"));
    in.setPadButton(button, down);
}

void Session::padAxis(PadAxis axis, float value) {
    if (watch_) return;
    const float v = padAxisValue(value);
    Input& in = engine_->input();
    if (in.rawPadAxis(axis) == v) return;
    record(std::string("pad ") + padAxisName(axis) + " " + formatFloat(v));
    in.setPadAxis(axis, v);
}

void Session::padConnected(bool connected) {
    if (watch_) return;
    Input& in = engine_->input();
    if (in.rawPadConnected() == connected) return;
    record(connected ? "pad connected 1" : "pad connected 0");
    in.setPadConnected(connected);
    if (connected) return;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) in.setPadButton(static_cast<PadButton>(b), false);
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) in.setPadAxis(static_cast<PadAxis>(a), 0.0f);
}

void Session::releasePad() {
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) padButton(static_cast<PadButton>(b), false);
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) padAxis(static_cast<PadAxis>(a), 0.0f);
}

void Session::press(SceneObject& control) {
    if (watch_) return;  // a playback's controls answer their click (watchControl)
    recordControl("press", control);
    engine_->controls().press(control);
}

void Session::release(SceneObject& control, bool click) {
    if (watch_) {
        if (click) watchControl(control);
        return;
    }
    recordControl("release", control, click ? "" : " away");
    engine_->controls().release(control, click);
}

void Session::click(SceneObject& control) {
    if (watch_) {
        watchControl(control);
        return;
    }
    recordControl("click", control);
    engine_->controls().click(control);
}

void Session::pointerDown(int pointer, float x, float y, float w, float h) {
    if (!watch_) pointers_->press(pointer, x, y, w, h);
}

void Session::pointerUp(int pointer, float x, float y, float w, float h) {
    if (!watch_) {
        pointers_->release(pointer, x, y, w, h);
        return;
    }
    // The viewer's touch: only the playback's own controls answer it.
    if (!watchShown_) return;
    if (SceneObject* c = watch_->engine().controls().controlAt(w, h, x, y)) watchControl(*c);
}

std::vector<const SceneObject*> Session::heldControls() {
    if (watch_) return {};
    return pointers_->held();
}

// What every front end draws: the scene the player sees (a playback's while a best run is
// watched), with the scene generation its caches go by.
FrameOutput Session::output() {
    FrameOutput out = frameOutput(engine(), heldControls());
    out.sceneLoads = sceneGeneration();
    return out;
}

const FrameData& Session::drawData(int width, int height, const FontAtlas* font) {
    return buildFrame(frames_, output(), width, height, font);
}

void Session::focusLost() {
    if (watch_) {
        watchAway_ = true;  // held while the window (or the tab) is away
        return;
    }
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) setKey(static_cast<Key>(k), false);
    releasePad();
    downThisFrame_.clear();
    upAfterFrame_.clear();
    pointers_->releaseAll();
    record("blur");
    engine_->setFocused(false);
}

void Session::focusGained() {
    if (watch_) {
        watchAway_ = false;
        return;
    }
    record("focus");
    engine_->setFocused(true);
}

void Session::adsAnswer(bool ready) {
    if (watch_) return;
    record(ready ? "ads ready" : "ads notready");
    engine_->ads().forceReady(ready);
}

}  // namespace zy::app
