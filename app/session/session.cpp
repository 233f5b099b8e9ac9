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

namespace {

// A timeline's `seed` line (the parser allows it at frame 0 only) takes the place of the given seed.
uint64_t seedOf(const SessionDesc& d) {
    uint64_t seed = d.seed;
    for (const Action& a : d.timeline)
        if (a.verb == "seed") readNumber(a.args[0], seed);
    return seed;
}

// A timeline's `device` line (a recording's) takes the place of the front end's own.
void deviceOf(SessionDesc& d) {
    for (const Action& a : d.timeline)
        if (a.verb == "device") {
            d.keyboard = a.args[0] == "keyboard";
            d.canQuit = a.args[1] == "quit";
        }
}

std::string deviceLine(const SessionDesc& d) {
    return std::string("device ") + (d.keyboard ? "keyboard" : "touch") + (d.canQuit ? " quit" : " noquit");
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
    if (desc_.audio) engine_->setAudioBackend(desc_.audio);
    engine_->setFrontEndMuted(desc_.mute);  // never the game's sound switch: nothing is stored
    engine_->input().setHasKeyboard(desc_.keyboard);
    if (desc_.autopilot) pilot_ = makeAutopilot();
    pointers_ = std::make_unique<PointerInput>(*engine_, this);
    for (const Action& a : desc_.timeline)
        if (a.verb == "startint" || a.verb == "startstr") startLines_.push_back(a);
    player_ = std::make_unique<TimelinePlayer>(*this, std::move(desc_.timeline), desc_.frameDt);
    desc_.timeline.clear();
}

Session::~Session() {
    // Sound sources let go of their voices as the scene goes; the backend may go first.
    engine_->setAudioBackend(nullptr);
    if (recorder_ && !finished_) {
        try {
            recorder_->finish(frame_, endOfRun());
        } catch (const InputError&) {
            // Nothing to tell it to now; finish() reports it to a front end that asks.
        }
    }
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
    rekorBefore_ = store.getInt(game::keys::Rekor);
}

void Session::frame(float realDt) {
    player_->beforeFrame(frame_);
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
    if (!bestRun_->save(memory_->snapshot(frame_, endOfRun()), why))
        std::cerr << desc_.program << ": cannot keep the best run in " << bestRun_->label() << ": " << why << "\n";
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
    if (engine_->input().raw(key) == down) return;
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->key(frame_, key, down);
    engine_->input().setKey(key, down);
}

void Session::keyDown(Key key) {
    setKey(key, true);
    downThisFrame_.push_back(key);
}

void Session::keyUp(Key key) {
    if (std::find(downThisFrame_.begin(), downThisFrame_.end(), key) != downThisFrame_.end())
        upAfterFrame_.push_back(key);
    else
        setKey(key, false);
}

void Session::press(SceneObject& control) {
    recordControl("press", control);
    engine_->pointerPress(control);
}

void Session::release(SceneObject& control, bool click) {
    recordControl("release", control, click ? "" : " away");
    engine_->pointerRelease(control, click);
}

void Session::click(SceneObject& control) {
    recordControl("click", control);
    engine_->click(control);
}

void Session::pointerDown(int pointer, float x, float y, float w, float h) { pointers_->press(pointer, x, y, w, h); }

void Session::pointerUp(int pointer, float x, float y, float w, float h) { pointers_->release(pointer, x, y, w, h); }

std::vector<const SceneObject*> Session::heldControls() { return pointers_->held(); }

void Session::focusLost() {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) setKey(static_cast<Key>(k), false);
    downThisFrame_.clear();
    upAfterFrame_.clear();
    pointers_->releaseAll();
    record("blur");
    engine_->setFocused(false);
}

void Session::focusGained() {
    record("focus");
    engine_->setFocused(true);
}

void Session::adsAnswer(bool ready) {
    record(ready ? "ads ready" : "ads notready");
    engine_->ads().forceReady(ready);
}

}  // namespace zy::app
