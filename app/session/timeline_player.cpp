// The timeline player: a frame's actions, in the order written, then its probe answers.
#include "app/session/timeline_player.h"

#include <optional>
#include <ostream>

#include "app/session/probe.h"
#include "app/session/recorder.h"
#include "app/session/session.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"  // numbers read the same whatever the locale
#include "platform/ui/ui.h"

namespace zy::app {

namespace {

// The parser has checked every number: reading one again cannot fail.
template <class N>
N number(const std::string& text) {
    N v{};
    readNumber(text, v);
    return v;
}

class TimelineResolver : public RefResolver {
public:
    explicit TimelineResolver(Engine& e) : e_(e) {}
    SceneObject* object(const std::string& ref) override { return findObject(e_, ref); }
    Sprite* sprite(const std::string& name) override { return e_.scene().sprite(name); }
    AudioClip* clip(const std::string& name) override { return e_.scene().clip(name); }

private:
    Engine& e_;
};

// The line after its frame number, as written.
std::string afterFrameNumber(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    i = line.find_first_of(" \t", i);
    i = line.find_first_not_of(" \t", i);
    return i == std::string::npos ? std::string() : line.substr(i);
}

// What keeps a pointer at the control's centre from the control, as the engine's hit test finds it
// for a player's touch there; nothing when the pointer reaches it.
std::optional<std::string> whatKeepsFrom(const Engine& e, SceneObject& control) {
    const UiElement* face = nullptr;
    if (control.activeInHierarchy()) {
        if (const Button* b = control.get<Button>(); b && b->shown()) face = b;
        for (const auto& c : control.components()) {
            const auto* el = dynamic_cast<const UiElement*>(c.get());
            if (!face && el && !dynamic_cast<const Text*>(el) && el->shown()) face = el;
        }
    }
    if (!face) return "it is not on the screen";
    const ScreenRect r = face->screenRect(e.services().ui.screen());
    SceneObject* picture = nullptr;
    SceneObject* hit = e.services().ui.controls().controlAt(e.services().ui.screen().w, e.services().ui.screen().h,
                                                            r.x + r.w / 2, r.y + r.h / 2, &picture);
    if (hit == &control) return std::nullopt;
    if (hit) return "'" + hit->name() + "' covers it";
    bool own = false;
    for (const SceneObject* o = picture; o && !own; o = o->parent()) own = o == &control;
    if (picture && !own) return "'" + picture->name() + "' covers it";
    return "it takes no touches";
}

}  // namespace

TimelinePlayer::TimelinePlayer(Session& session, std::vector<Action> actions, float dt, std::string label)
    : session_(session), actions_(std::move(actions)), dt_(dt), label_(std::move(label)) {
    for (const Action& a : actions_) {
        if (a.verb == "frames")
            coded_[a.frame] = &a;
        else
            byFrame_[a.frame].push_back(&a);
    }
}

// A `frames` line's frame: its duration, and its key changes before the frame's other lines.
void TimelinePlayer::applyCoded(int64_t frame) {
    auto it = coded_.upper_bound(frame);
    if (it == coded_.begin()) return;
    --it;
    const auto at = static_cast<size_t>(frame - it->first);
    if (at >= it->second->codedFrames) return;
    if (decodedFrom_ != it->first) {
        const Action& line = *it->second;
        decoded_ = *decodeFrames(number<float>(line.args[0]), line.args[1]);  // checked by the parser
        decodedFrom_ = it->first;
    }
    const CodedFrame& f = decoded_[at];
    dt_ = f.dt;
    static constexpr Key kCoded[kCodedKeyCount] = {Key::Left, Key::Right, Key::Space};
    for (int k = 0; k < kCodedKeyCount; ++k)
        if (f.toggles & (1 << k)) session_.setKey(kCoded[k], !session_.engine().services().input.raw(kCoded[k]));
}

void TimelinePlayer::fail(const Action& a, const std::string& why) const {
    const std::string where =
        label_.empty() ? "timeline line " + std::to_string(a.line) : label_ + ":" + std::to_string(a.line);
    throw InputError(where + ": " + why + " (in \"" + a.text + "\")");
}

SceneObject& TimelinePlayer::object(const Action& a, const std::string& name) const {
    SceneObject* o = findObject(session_.engine(), name);
    if (!o) fail(a, "no object '" + name + "'");
    return *o;
}

void TimelinePlayer::beforeFrame(int64_t frame) {
    for (Key k : tapsToRelease_) session_.setKey(k, false);
    tapsToRelease_.clear();
    prints_.clear();
    applyCoded(frame);
    if (auto it = byFrame_.find(frame); it != byFrame_.end())
        for (const Action* a : it->second) apply(*a);
}

void TimelinePlayer::afterFrame(std::ostream* out) {
    for (const Action* a : prints_) {
        try {
            const std::string value = evaluate(session_.engine(), a->args[0]);
            if (out) *out << a->args[0] << " = " << value << '\n';
        } catch (const InputError& e) {
            fail(*a, e.what());
        }
    }
    prints_.clear();
}

// A tap on a control lands at its centre and passes the hit test a player's touch does: a covered or
// hidden control does not answer, and the log says what is in the way. The line stays in a
// recording, whose replay then meets the same.
bool TimelinePlayer::reaches(const Action& a, SceneObject& control) {
    const auto why = whatKeepsFrom(session_.engine(), control);
    if (!why) return true;
    session_.engine().services().log.write("timeline frame " + std::to_string(a.frame) + ": " +
                                           afterFrameNumber(a.text) + " does not reach the control (" + *why + ")");
    session_.record(afterFrameNumber(a.text));
    return false;
}

// Inputs: what a person (or the autopilot) could have done, through the session's doors.
bool TimelinePlayer::applyInput(const Action& a) {
    const std::string& v = a.verb;
    if (v == "click" || v == "press") {
        SceneObject& control = object(a, a.args[0]);
        if (!reaches(a, control)) return true;
        if (v == "click")
            session_.click(control);
        else
            session_.press(control);
    } else if (v == "release") {
        // The release reaches the control as a pointer's does; it clicks only over the control.
        SceneObject& control = object(a, a.args[0]);
        if (a.args.size() == 2 || reaches(a, control))
            session_.release(control, a.args.size() < 2);
        else
            // the recording holds the line as written
            session_.engine().services().ui.controls().release(control, false);
    } else if (v == "keydown" || v == "keyup" || v == "tap") {
        const Key k = *keyFromName(a.args[0]);
        session_.setKey(k, v != "keyup");
        if (v == "tap") tapsToRelease_.push_back(k);
    } else if (v == "pad") {
        const std::string& name = a.args[0];
        if (name == "connected")
            session_.padConnected(a.args[1] == "1");
        else if (auto b = padButtonFromName(name))
            session_.padButton(*b, a.args[1] == "1");
        else
            session_.padAxis(*padAxisFromName(name), number<float>(a.args[1]));
    } else if (v == "blur")
        session_.focusLost();
    else if (v == "focus")
        session_.focusGained();
    else if (v == "ads")
        session_.adsAnswer(a.args[0] == "ready");
    else if (v == "type")
        session_.typeText(a.args[0]);
    else
        return false;
    return true;
}

void TimelinePlayer::resolveAll() {
    for (const Action& a : actions_) {
        const std::string& v = a.verb;
        // "#tag" names the first *active* object with the tag, which may come later.
        if (!a.args.empty() && !a.args[0].empty() && a.args[0][0] == '#') continue;
        if (v == "click" || v == "press" || v == "release" || v == "move" || v == "activate" || v == "deactivate") {
            object(a, a.args[0]);
        } else if (v == "set" || v == "call") {
            const auto p = splitPath(a.args[0]);
            if (p.size() != 3)
                fail(a, "expected <object>.<Class>.<" + std::string(v == "set" ? "field" : "method") + ">");
            SceneObject& o = object(a, p[0]);
            Script* s = scriptByClass(o, p[1]);
            if (!s) fail(a, "'" + o.name() + "' has no script " + p[1]);
            if (v == "set" ? !s->classInfo().field(p[2]) : !s->classInfo().method(p[2]))
                fail(a, p[1] + " has no " + (v == "set" ? "field '" : "method '") + p[2] + "'");
        } else if (v == "print") {
            try {
                evaluate(session_.engine(), a.args[0]);
            } catch (const InputError& e) {
                fail(a, e.what());
            }
        }
    }
}

void TimelinePlayer::apply(const Action& a) {
    const std::string& v = a.verb;
    if (v == "seed" || v == "startint" || v == "startstr" || v == "device" || v == "carry" || v == "day" ||
        (v == "board" && a.args[0] == "on" && a.frame == 0))
        return;  // read before the scene loaded
    if (v == "today") {
        session_.today_ = a.args[0];  // the date the game believes it is from now on
        session_.record(afterFrameNumber(a.text));
        return;
    }
    if (v == "dt") {
        dt_ = number<float>(a.args[0]);
        return;
    }
    if (applyInput(a)) return;
    if (v == "bestrun") {
        // What the recorded game offered to watch; this session watches nothing of its own.
        session_.engine_->services().playback.setAvailable(a.args[0] == "yes");
        session_.record(afterFrameNumber(a.text));
        return;
    }
    if (v == "board") {
        // What the board answered: the game's desk hears it, as it heard the network.
        session_.boardLine(afterFrameNumber(a.text), a.args);
        return;
    }
    if (v == "watched") {
        // The recorded game waited these frames while a best run was watched; the line is
        // recorded again when the wait is over (as a live session records it).
        session_.skipUntil_ = a.frame + number<int32_t>(a.args[0]);
        for (Recorder* r : {session_.recorder_.get(), session_.memory_.get()})
            if (r) r->action(a.frame, afterFrameNumber(a.text));
        return;
    }
    Engine& engine = session_.engine();
    if (v == "setint")
        engine.services().prefs.setInt(a.args[0], number<int32_t>(a.args[1]));
    else if (v == "setstr")
        engine.services().prefs.setString(a.args[0], a.args[1]);
    else if (v == "set" || v == "call") {
        const auto p = splitPath(a.args[0]);
        if (p.size() != 3) fail(a, "expected <object>.<Class>.<" + std::string(v == "set" ? "field" : "method") + ">");
        SceneObject& o = object(a, p[0]);
        Script* s = scriptByClass(o, p[1]);
        if (!s) fail(a, "'" + o.name() + "' has no script " + p[1]);
        if (v == "set") {
            const FieldAccess* f = s->classInfo().field(p[2]);
            if (!f) fail(a, p[1] + " has no field '" + p[2] + "'");
            TimelineResolver r(engine);
            try {
                f->fromText(*s, a.args[1], r);
            } catch (const InputError& e) {
                fail(a, e.what());
            }
        } else {
            const ClassInfo::Method* m = s->classInfo().method(p[2]);
            if (!m) fail(a, p[1] + " has no method '" + p[2] + "'");
            engine.runHook(*s, p[2].c_str(), [s, m] { (*m)(*s); });
        }
    } else if (v == "move") {
        object(a, a.args[0])
            .setPosition(Vec3(number<float>(a.args[1]), number<float>(a.args[2]), number<float>(a.args[3])));
    } else if (v == "activate")
        object(a, a.args[0]).setActive(true);
    else if (v == "deactivate")
        object(a, a.args[0]).setActive(false);
    else if (v == "print")
        prints_.push_back(&a);
    // Not an input, but part of what made the run: a recording keeps the line as written.
    session_.record(afterFrameNumber(a.text));
}

}  // namespace zy::app
