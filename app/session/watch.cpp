// The playback of a recording in the game: its session, its pace, and what the viewer does to it.
#include "app/session/watch.h"

#include <algorithm>

#include "app/session/probe.h"
#include "app/session/recording_limits.h"
#include "app/session/session.h"
#include "game/common/keys.h"
#include "platform/foundation/errors.h"

namespace zy::app {

Watch::Watch(const SessionDesc& game, const UiScreen& screen, const std::string& text, const std::string& label,
             int64_t began, bool away)
    : began_(began), away_(away) {
    SessionDesc d;
    d.buildScenes = game.buildScenes;
    d.timeline = checkedRecording(text, label);  // whole: limits, version, every line parsed
    d.seed = game.seed;
    d.decimalSeparator = game.decimalSeparator;
    d.keyboard = game.keyboard;  // a recording's device line takes their place
    d.canQuit = game.canQuit;
    d.canVibrate = game.canVibrate;
    d.mute = game.mute;
    d.program = "watch";
    d.resolveFirst = true;  // and every line resolved on its scene
    d.timelineLabel = label;
    end_ = recordingFrames(text, d.timeline);
    fast_ = std::min(firstPress(d.timeline), end_);
    d.screen = screen;
    session_ = std::make_unique<Session>(std::move(d));  // no store file, no recording: writes nothing
    session_->engine().services().playback.setWatching(true);
    session_->start();
    session_->frame();  // its first frame, drawn on the next: its Geç shows from then on
}

Watch::~Watch() = default;

Engine& Watch::engine() { return session_->engine(); }

void Watch::setScreen(const UiScreen& screen) { session_->setScreen(screen); }

void Watch::setAudioBackend(AudioBackend* backend) { session_->setAudioBackend(backend); }

std::optional<std::string> Watch::frame(float seconds) {
    Session& w = *session_;
    std::optional<std::string> stopped;
    try {
        if (!held_ && !away_ && w.frameIndex() < end_) {
            // The start screen before the recording's first press goes by quickly: frozen (time
            // scale 0), its frames cost little. A frame budget keeps it the same on every machine.
            constexpr int kIdleFrames = 1500;
            if (w.frameIndex() < fast_)
                for (int n = 0; n < kIdleFrames && w.frameIndex() < fast_; ++n) w.frame();
            else
                for (int n = 0, speed = w.engine().services().playback.speed(); n < speed && w.frameIndex() < end_; ++n)
                    w.frame();
            // A pause the recorded run made (the player's, or its window away, with the countdown
            // after it) goes by at once: nothing moves in it, and its frames cost as little.
            for (int n = 0; n < kIdleFrames && w.engine().services().app.paused() && w.frameIndex() < end_; ++n)
                w.frame();
        } else {
            w.engine().holdSounds();  // on hold, or over on its results: the picture stays
            // Over: the results stand a moment, then the game comes back by itself.
            constexpr float kOverSeconds = 2.0f;
            if (w.frameIndex() >= end_ && !held_ && !away_) {
                overSeconds_ += seconds;
                if (overSeconds_ >= kOverSeconds) over_ = true;
            }
        }
    } catch (const InputError& e) {
        // Checked before it played, a recording can still meet what its scene no longer has (an
        // object gone since): the playback ends there, the game goes on.
        stopped = e.what();
        over_ = true;
    }
    // Only the viewer's Geç and Escape end it (control): a Geç the recording itself holds reaches
    // the recorded run alone.
    w.engine().services().playback.takeEndRequest();
    return stopped;
}

void Watch::key(Key key, bool down) {
    if (down && key == Key::Escape) over_ = true;
    if (down && key == Key::P) held_ = !held_;
}

void Watch::padButton(PadButton button, bool down) {
    if (down && button == PadButton::Start) held_ = !held_;  // as P holds the playback
}

bool Watch::control(SceneObject& control) {
    if (&control.scene().services() != &engine().services()) return false;
    Playback& p = engine().services().playback;
    if (control.name() == "Geç") over_ = true;
    if (control.name() == "Hızlı") p.setSpeed(p.speed() >= 4 ? 1 : p.speed() * 2);
    // The recorded run's pause control is the viewer's too (a phone has no P): it holds the
    // playback and goes on with it, and the recorded run never hears it.
    if (control.name() == "Duraklat" || control.name() == "Devam") held_ = !held_;
    return true;  // nothing else of the playback answers the viewer
}

void Watch::pointerUp(float x, float y, float w, float h) {
    if (SceneObject* c = engine().services().ui.controls().controlAt(w, h, x, y)) control(*c);
}

void Watch::resumeGame(Engine& game, const std::function<void(const std::string&)>& record) {
    if (game.services().app.paused() || game.services().prefs.getInt(game::keys::Yürü) != 1) return;
    SceneObject* panel = findObject(game, "Duraklatıldı");
    Script* s = panel ? scriptByClass(*panel, "Duraklatma") : nullptr;
    if (!s) return;
    for (const char* method : {"Duraklat", "Devam"}) {
        const ClassInfo::Method* m = s->classInfo().method(method);
        if (!m) return;
        record(std::string("call Duraklatıldı.Duraklatma.") + method);
        game.runHook(*s, method, [s, m] { (*m)(*s); });
    }
}

}  // namespace zy::app
