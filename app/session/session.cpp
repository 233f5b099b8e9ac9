// Session: the engine, the timeline, the autopilot and the recording of one run, and its frame.
#include "app/session/session.h"

#include <algorithm>
#include <iostream>
#include <ostream>
#include <random>

#include "app/session/best_run.h"
#include "app/session/board_client.h"
#include "app/session/board_link.h"
#include "app/session/build_id.h"
#include "app/session/carry_text.h"
#include "app/session/day_road.h"
#include "app/session/probe.h"
#include "app/session/recorder.h"
#include "app/session/recording_limits.h"
#include "app/session/timeline_player.h"
#include "app/session/watch.h"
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
    if (!desc_.recordPath.empty()) recorder_ = std::make_unique<Recorder>(desc_.recordPath, desc_.program);
    if (desc_.bestRunStorage)
        bestRun_ = desc_.bestRunStorage();
    else if (!desc_.prefsPath.empty() && !desc_.prefsStorage)
        bestRun_ = fileBestRunStore(bestRunPathFor(desc_.prefsPath));
    engine_ = std::make_unique<Engine>(game::scriptRegistry(), engineDesc(desc_, seed_));
    engine_->setBeforeLoad([this] { beforeLoad(); });
    if (desc_.out && desc_.logToOut)
        engine_->services().log.addSink([out = desc_.out](const std::string& l) { *out << l << '\n'; });
    audio_ = desc_.audio;
    if (desc_.audio) engine_->setAudioBackend(desc_.audio);
    engine_->services().sound.mix().frontEndMuted = desc_.mute;  // never the game's sound switch: nothing is stored
    engine_->services().input.setHasKeyboard(desc_.keyboard);
    engine_->services().device.setCanVibrate(desc_.canVibrate);
    engine_->services().ui.setScreen(desc_.screen);
    if (desc_.autopilot) pilot_ = makeAutopilot();
    pointers_ = std::make_unique<PointerInput>(engine_->services().ui.controls(), this);
    for (const Action& a : desc_.timeline) {
        if (a.verb == "startint" || a.verb == "startstr") startLines_.push_back(a);
        if (a.verb == "bestrun") replaying_ = true;
        if (a.verb == "day") day_ = a.args[0];
        if (a.verb == "board" && a.args[0] == "on" && a.frame == 0) boardOn_ = true;
        if (a.verb == "today" && a.frame == 0) desc_.today = a.args[0];  // the recorded session's date
        if (a.verb == "carry") {
            // A run's head: checked by the parser, so it reads.
            std::string why;
            readCarry(a.args, carried_, why);
            carry_ = replaying_ = true;
        }
    }
    today_ = desc_.today.empty() ? utcToday() : desc_.today;
    if (desc_.board) {
        std::unique_ptr<Outbox> outbox;
        if (desc_.outbox)
            outbox = desc_.outbox();
        else if (!desc_.prefsPath.empty() && !desc_.prefsStorage)
            outbox = folderOutbox(outboxFolderFor(desc_.prefsPath));
        else
            outbox = memoryOutbox();
        link_ = std::make_unique<BoardLink>(desc_.board(), std::move(outbox), desc_.waitForBoard);
        boardOn_ = true;
    }
    engine_->services().board.setAvailable(boardOn_);
    player_ = std::make_unique<TimelinePlayer>(*this, std::move(desc_.timeline), desc_.frameDt, desc_.timelineLabel);
    desc_.timeline.clear();
}

Session::~Session() {
    // Sound sources let go of their voices as the scene goes; the backend may go first.
    watch_.reset();
    engine_->setAudioBackend(nullptr);
    if (recorder_ && !finished_) {
        try {
            recorder_->finish(frame_, endOfRun(frame_));
        } catch (const InputError&) {
            // Nothing to tell it to now; finish() reports it to a front end that asks.
        }
    }
}

void Session::setScreenSize(float w, float h) {
    UiScreen s = engine_->services().ui.screen();
    s.w = w;
    s.h = h;
    setScreen(s);
}

void Session::setSafeArea(SafeArea safe) {
    UiScreen s = engine_->services().ui.screen();
    s.safe = safe;
    setScreen(s);
}

// The game's engine and a playback's lay out on the same screen.
void Session::setScreen(const UiScreen& s) {
    engine_->services().ui.setScreen(s);
    if (watch_) watch_->setScreen(s);
}

std::string languageOf(const std::string& locale) {
    std::string code;
    for (char ch : locale) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        code += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    return code == "tr" || code == "en" ? code : std::string();
}

void Session::start(std::unique_ptr<Scene> built) {
    Prefs& store = engine_->services().prefs;
    for (const Action& a : startLines_) {
        if (a.verb == "startint") {
            int32_t v = 0;
            readNumber(a.args[1], v);
            store.setInt(a.args[0], v);
        } else {
            store.setString(a.args[0], a.args[1]);
        }
    }
    if (!desc_.systemLanguage.empty() && !replaying_ && store.getString(game::keys::Dil).empty())
        store.setString(game::keys::Dil, desc_.systemLanguage);  // the first start follows the system
    // A run's recording: the engine goes on from what the recorded session carried into the run.
    if (carry_) engine_->restore(carried_);
    if (recorder_) {
        std::vector<std::string> head = headLines();
        head.push_back("today " + today_);  // the day's road a replay meets is the recorded one's
        recorder_->begin(seed_, desc_.decimalSeparator, deviceLine(desc_), store, head);
    }
    dayLoad_ = day_.has_value();  // a run's recording on the day's road: it starts on that road
    if (built)
        engine_->adoptScene(std::move(built));
    else
        engine_->loadBuildScene(0);
    // Runs kept unsent when the game last ran go now.
    if (link_) link_->sendKept(store.getString(kDeviceKeyPref));
    rekorBefore_ = store.getInt(game::keys::Rekor);
    if (desc_.resolveFirst) player_->resolveAll();
    // The kept best run, unless the timeline is a recording: then its lines say what was watchable.
    if (bestRun_ && !replaying_) {
        std::string why;
        if (auto text = bestRun_->load(why)) {
            const RecordingOrigin o = recordingOrigin(*text);
            if (o.kind == RecordingOrigin::older || o.kind == RecordingOrigin::newer) {
                // Another version's: kept for the version that plays it, never played wrong here.
                std::cerr << desc_.program << ": the best run in " << bestRun_->label()
                          << " is kept as it is, not offered to watch: " << o.why << "\n";
            } else {
                try {
                    checkedRecording(*text, bestRun_->label());
                    bestRunText_ = std::move(*text);
                } catch (const InputError& e) {
                    refuseBestRun(e.what());
                }
            }
        } else if (!why.empty()) {
            std::cerr << desc_.program << ": the best run is not watchable: " << why << "\n";
        }
        setAvailable(bestRunText_.has_value());
    }
}

// A scene load begins a run: what the engine carries into it and the store it starts with make
// its recording's head, and its frames are numbered from the next one. A run still without its
// end (a restart in the middle of the count-up settles the results in this frame) ends here.
void Session::beforeLoad() {
    if (engine_->hasScene()) checkRunDone(true);
    runDone_ = false;
    sendAsked_ = false;
    // Only the load that startDayRun (or a day's recording) asked for is on the day's road.
    if (!dayLoad_) day_.reset();
    dayLoad_ = false;
    BoardDesk& desk = engine_->services().board;
    desk.setRunDay(day_ ? *day_ : std::string());
    desk.sendStatus = BoardDesk::Status::none;
    desk.sendDetail.clear();
    if (!bestRun_ && desc_.runOutPath.empty() && !link_) return;
    if (inEngineFrame_) endedRun_ = std::move(memory_);
    memory_ = std::make_unique<Recorder>(desc_.program);
    memory_->begin(seed_, desc_.decimalSeparator, deviceLine(desc_), engine_->services().prefs, headLines(),
                   inEngineFrame_ ? frame_ + 1 : frame_, true);
}

// What a recording's head says beside the seed, the device and the store: what the engine carries
// into the scene load, and the day.
std::vector<std::string> Session::headLines() const {
    std::vector<std::string> head = carryLines(engine_->carryOver());
    if (day_) head.push_back("day " + *day_);
    if (engine_->services().board.available()) head.push_back("board on");
    return head;
}

namespace {

// The total the results counted, once they have counted every category; none before. `s` is the
// results' script (none in a scene without one).
std::optional<int32_t> countedTotal(Script* s) {
    if (!s) return std::nullopt;
    auto field = [&](const char* name) {
        const FieldAccess* f = s->classInfo().field(name);
        return f ? f->print(*s) : std::string();
    };
    if (field("izin") != "true" || field("t") != "false") return std::nullopt;
    int64_t total = 0;
    for (const char* name : {"bar", "var", "yol", "rok", "tank"}) {
        int32_t v = 0;
        readNumber(field(name), v);
        total = std::clamp<int64_t>(total + v, INT32_MIN, INT32_MAX);
    }
    return static_cast<int32_t>(total);
}

}  // namespace

void Session::checkRunDone(bool atLoad) {
    if (runDone_) return;
    if (resultsLoads_ != engine_->sceneLoads()) {
        // Looked up once a scene: the results' script lives as long as the scene.
        resultsLoads_ = engine_->sceneLoads();
        SceneObject* results = findObject(*engine_, "Results");
        results_ = results ? scriptByClass(*results, "RestartKanvası") : nullptr;
    }
    const auto total = countedTotal(results_);
    if (!total) return;
    runDone_ = true;
    lastTotal_ = total;
    if (!memory_) return;
    if (atLoad) {
        endAfterFrame_ = true;  // the replay's last frame loads the scene too: its end is after the load
        return;
    }
    const int64_t n = frame_ - memory_->firstFrame();
    lastRun_ = memory_->snapshot(n, endOfRun(n));
    lastRunFrame_ = frame_;
    lastRunDay_ = day_;
}

void Session::setAvailable(bool available) {
    if (engine_->services().playback.available() == available) return;
    record(available ? "bestrun yes" : "bestrun no");
    engine_->services().playback.setAvailable(available);
}

Engine& Session::engine() { return watch_ ? watch_->engine() : *engine_; }

void Session::endWatch() {
    if (watch_) watch_->end();
}

void Session::setAudioBackend(AudioBackend* backend) {
    audio_ = backend;
    if (watch_)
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

void Session::watch(const std::string& text, const std::string& label) {
    auto w = std::make_unique<Watch>(desc_, engine_->services().ui.screen(), text, label, frame_,
                                     !engine_->services().app.focused());
    if (watch_) finishWatch();
    // Let go in the game of what is held now: from here on the keys and the gamepad are the
    // viewer's, and their releases would never reach the game.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) setKey(static_cast<Key>(k), false);
    releasePad();
    watch_ = std::move(w);
    // Drawn and heard from the next frame on: the run's first frame is its scene load.
    engine_->setAudioBackend(nullptr);
    watch_->setAudioBackend(audio_);
    engine_->services().playback.setWatching(true);
    pointers_->releaseAll();
}

// A frame of the player's while the playback runs: the front end's timeline (its probes, Geç and
// Hızlı) and the playback's frames; the game's engine waits.
void Session::watchFrame(float realDt) {
    player_->beforeFrame(frame_);
    if (auto stopped = watch_->frame(desc_.realFrameTimes ? realDt : player_->dt())) {
        std::cerr << desc_.program << ": the playback stopped: " << *stopped << "\n";
        engine_->services().log.write("the playback stopped: " + *stopped);
        tell("Bu koşu izlenemiyor: " + *stopped);
    }
    player_->afterFrame(desc_.out);
    ++frame_;
    downThisFrame_.clear();  // the viewer's keys are not the game's
    upAfterFrame_.clear();
    if (watch_->over()) finishWatch();
}

void Session::finishWatch() {
    // The frames the game's engine waited, for a replay of this session to wait as long.
    const int64_t waited = frame_ - watch_->began();
    if (waited > 0)
        for (Recorder* r : {recorder_.get(), memory_.get()})
            if (r) r->action(watch_->began(), "watched " + std::to_string(waited));
    watch_.reset();
    engine_->services().playback.setWatching(false);
    engine_->setAudioBackend(audio_);
    // A run the playback interrupted goes on after a countdown; the lines are recorded like a timeline's.
    Watch::resumeGame(*engine_, [this](const std::string& line) { record(line); });
}

void Session::frame(float realDt) {
    boardAnswers();
    if (watch_) {
        watchFrame(realDt);
        return;
    }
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
    pointers_->setBlocked(engine_->services().ads.showing());
    rekorBefore_ = engine_->services().prefs.getInt(game::keys::Rekor);  // a timeline's setint is no record
    inEngineFrame_ = true;
    engine_->frame(dt);
    inEngineFrame_ = false;
    player_->afterFrame(desc_.out);
    ++frame_;
    if (endedRun_) {
        // A load in this frame began another run; the one it ended ends with this frame.
        if (endAfterFrame_) {
            const int64_t n = frame_ - endedRun_->firstFrame();
            lastRun_ = endedRun_->snapshot(n, endOfRun(n));
            lastRunFrame_ = frame_;
            lastRunDay_.reset();  // its scene is gone: nothing can send it
        }
        endedRun_.reset();
    }
    endAfterFrame_ = false;
    checkRunDone(false);
    keepIfRecord();
    if (engine_->services().playback.takeWatchRequest() && bestRunText_ && !replaying_) {
        try {
            watch(*bestRunText_, bestRun_->label());
        } catch (const InputError& e) {
            refuseBestRun(e.what());
        }
    }
    // Releases that waited for the frame to see their press belong to the next frame.
    const std::vector<Key> ups = std::move(upAfterFrame_);
    upAfterFrame_.clear();
    downThisFrame_.clear();
    for (Key k : ups) setKey(k, false);
    boardRequests();
}

void Session::run(int64_t frames) {
    for (int64_t f = 0; f < frames; ++f) frame();
    finish();
}

void Session::finish() {
    if (watch_) finishWatch();
    rekorBefore_ = engine_->services().prefs.getInt(game::keys::Rekor);
    engine_->notifyQuit();  // before the recording's last state and the program's end
    checkRunDone(false);    // results the scripts settled as the program ends
    keepIfRecord();         // a record the results stored as the program ends
    if (finished_) return;
    finished_ = true;
    writeRunOut();
    if (recorder_) recorder_->finish(frame_, endOfRun(frame_));
}

void Session::tell(const std::string& line) {
    if (desc_.notice)
        desc_.notice(line);
    else
        std::cerr << desc_.program << ": " << line << "\n";
}

void Session::refuseBestRun(const std::string& why) {
    // The parser's words on the log, the player's in Turkish; the file is kept for a person to
    // look at, and İzle goes.
    engine_->services().log.write("the best run cannot be watched: " + why);
    tell("Bu koşu izlenemiyor: " + why);
    bestRunText_.reset();
    setAvailable(false);
    std::string where, failed;
    if (bestRun_->setAside(where, failed))
        engine_->services().log.write("the best run is set aside as " + where);
    else
        engine_->services().log.write("the best run could not be set aside: " + failed);
}

void Session::writeRunOut() {
    if (desc_.runOutPath.empty()) return;
    if (!lastRun_) {
        std::cerr << desc_.program << ": no run was finished (its results counted): " << desc_.runOutPath
                  << " is not written\n";
        return;
    }
    std::string why;
    if (!fileBestRunStore(desc_.runOutPath)->save(*lastRun_, why))
        throw InputError("cannot write the run's recording " + desc_.runOutPath + ": " + why);
}

std::string Session::endOfRun(int64_t frames) {
    return std::to_string(frames) + " frames, game time " +
           formatFloat(static_cast<float>(engine_->services().time.time())) + ", state " + stateDigest(*engine_);
}

void Session::record(const std::string& action) {
    if (watch_) return;  // what the viewer does reaches the playback alone: nothing of it is the game's
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->action(frame_, action);
}

void Session::keepIfRecord() {
    const int32_t rekor = engine_->services().prefs.getInt(game::keys::Rekor);
    if (!bestRun_ || rekor <= rekorBefore_) return;
    rekorBefore_ = rekor;
    // The record is the results' last stage: the run that set it has just finished.
    if (!lastRun_ || lastRunFrame_ != frame_) return;
    std::string why;
    const std::string& text = *lastRun_;
    if (text.size() > static_cast<size_t>(kMaxRecordingBytes)) {
        std::cerr << desc_.program << ": the best run is not kept: its recording is larger than "
                  << (kMaxRecordingBytes >> 20) << " MiB\n";
        return;
    }
    if (!bestRun_->save(text, why)) {
        std::cerr << desc_.program << ": cannot keep the best run in " << bestRun_->label() << ": " << why << "\n";
        return;
    }
    bestRunText_ = text;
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
        watch_->key(key, down);  // the viewer's keys reach the playback alone
        return;
    }
    if (engine_->services().input.raw(key) == down) return;
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->key(frame_, key, down);
    engine_->services().input.setKey(key, down);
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
        watch_->padButton(button, down);
        return;
    }
    Input& in = engine_->services().input;
    if (in.rawPad(button) == down) return;
    record(std::string("pad ") + padButtonName(button) + (down ? " 1" : " 0"));
    in.setPadButton(button, down);
}

void Session::padAxis(PadAxis axis, float value) {
    if (watch_) return;
    const float v = padAxisValue(value);
    Input& in = engine_->services().input;
    if (in.rawPadAxis(axis) == v) return;
    record(std::string("pad ") + padAxisName(axis) + " " + formatFloat(v));
    in.setPadAxis(axis, v);
}

void Session::padConnected(bool connected) {
    if (watch_) return;
    Input& in = engine_->services().input;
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
    if (watch_) return;  // a playback's controls answer their click (Watch::control)
    recordControl("press", control);
    engine_->services().ui.controls().press(control);
}

void Session::release(SceneObject& control, bool click) {
    if (watch_) {
        if (click) watch_->control(control);
        return;
    }
    recordControl("release", control, click ? "" : " away");
    engine_->services().ui.controls().release(control, click);
}

void Session::click(SceneObject& control) {
    if (watch_) {
        watch_->control(control);
        return;
    }
    recordControl("click", control);
    engine_->services().ui.controls().click(control);
}

void Session::pointerDown(int pointer, float x, float y, float w, float h) {
    if (!watch_) pointers_->press(pointer, x, y, w, h);
}

void Session::pointerUp(int pointer, float x, float y, float w, float h) {
    if (!watch_) {
        pointers_->release(pointer, x, y, w, h);
        return;
    }
    watch_->pointerUp(x, y, w, h);  // the viewer's touch: only the playback's own controls answer it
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
        watch_->setAway(true);  // held while the window (or the tab) is away
        return;
    }
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) setKey(static_cast<Key>(k), false);
    releasePad();
    downThisFrame_.clear();
    upAfterFrame_.clear();
    pointers_->releaseAll();
    record("blur");
    engine_->services().app.setFocused(false);
}

void Session::focusGained() {
    if (watch_) {
        watch_->setAway(false);
        return;
    }
    record("focus");
    engine_->services().app.setFocused(true);
}

void Session::boardLine(const std::string& text, const std::vector<std::string>& args) {
    std::string why;
    if (!applyBoardLine(engine_->services().board, args, why)) return;
    // The game's, even while a playback is watched: its desk heard it.
    for (Recorder* r : {recorder_.get(), memory_.get()})
        if (r) r->action(frame_, text);
}

void Session::boardLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::vector<Action> a = parseTimeline("0 " + line, "the board's answer");
        if (!a.empty()) boardLine(line, a[0].args);
    }
}

void Session::boardAnswers() {
    if (!link_) return;
    BoardLink::Delivery d = link_->deliver(frame_);
    boardLines(d.lines);
    if (d.watch && !watch_) {
        try {
            watch(*d.watch, *d.watchLabel);
        } catch (const InputError& e) {
            engine_->services().log.write("the board's run cannot be watched: " + std::string(e.what()));
            tell(std::string("Bu koşu izlenemiyor: ") + e.what());
        }
    }
}

void Session::boardRequests() {
    BoardDesk& desk = engine_->services().board;
    if (desk.takeDayRunRequest()) startDayRun();
    if (desk.takeSendRequest()) sendAsked_ = true;
    sendRun();
    const bool read = desk.takeReadRequest();
    const auto watchId = desk.takeWatchRequest();
    if (!link_) return;  // a replay: what the board answered is in its lines
    if (read) boardLines(link_->read(today_));
    if (watchId) boardLines(link_->fetch(*watchId));
}

// A run on the day's road: the scene loads at once with the generator on the day's seed, and the
// run starts on it (GününYolu). The date goes into the recording, so a replay meets the same road.
void Session::startDayRun() {
    engine_->services().random.reseed(dayRoadSeed(today_));
    day_ = today_;
    dayLoad_ = true;
    engine_->loadBuildScene(0);
}

void Session::sendRun() {
    if (!sendAsked_ || !runDone_ || !lastRun_ || !lastRunDay_ || !lastTotal_) return;
    sendAsked_ = false;
    if (!link_) return;
    Prefs& store = engine_->services().prefs;
    auto name = boardName(store.getString(kNamePref));
    if (!name && desc_.askName) {
        if (auto given = desc_.askName()) name = boardName(*given);
        if (name) {
            store.setString(kNamePref, *name);
            if (auto q = quoteArgument(*name)) record("setstr Ad " + *q);
        }
    }
    if (!name) {
        boardLines({"board send failed name"});
        return;
    }
    std::string key = store.getString(kDeviceKeyPref);
    if (key.size() < 16) {
        // Made once, at the first send, from the system's randomness (never the game's generator).
        std::random_device device;
        static const char* hex = "0123456789abcdef";
        key.clear();
        for (int i = 0; i < 32; ++i) key += hex[device() & 15];
        store.setString(kDeviceKeyPref, key);
    }
    boardLines(link_->send(*lastRun_, *lastTotal_, *name, key));
}

void Session::typeText(const std::string& text) {
    if (watch_) return;
    std::string kept;
    for (unsigned char ch : text)
        if (ch >= 0x20 && ch != 0x7f && ch != '"') kept += static_cast<char>(ch);
    if (kept.empty()) return;
    record("type \"" + kept + "\"");
    engine_->services().input.type(kept);
}

void Session::networkBack() {
    if (!link_) return;
    link_->sendKept(engine_->services().prefs.getString(kDeviceKeyPref));
}

void Session::adsAnswer(bool ready) {
    if (watch_) return;
    record(ready ? "ads ready" : "ads notready");
    engine_->services().ads.forceReady(ready);
}

}  // namespace zy::app
