// The timeline player: a frame's actions, in the order written, then its probe answers.
#include "app/session/timeline_player.h"

#include <optional>
#include <ostream>

#include "app/session/probe.h"
#include "app/session/session.h"
#include "app/session/timeline_actions.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"  // numbers read the same whatever the locale
#include "platform/ui/ui.h"

namespace zy::app {

namespace {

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
        if (findAction(a.verb)->time == ActionTime::coded)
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
        float dt = 0;
        readNumber(line.args[0], dt);
        decoded_ = *decodeFrames(dt, line.args[1]);  // checked by the parser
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

std::string TimelinePlayer::written(const Action& a) { return afterFrameNumber(a.text); }

// A path's script: `O.Class.member`, the member a field (set) or a method (call) the class declares.
Script& TimelinePlayer::script(const Action& a, std::string& member) const {
    const bool field = findAction(a.verb)->resolve == ActionResolve::field;
    const auto p = splitPath(a.args[0]);
    if (p.size() != 3) fail(a, "expected <object>.<Class>.<" + std::string(field ? "field" : "method") + ">");
    SceneObject& o = object(a, p[0]);
    Script* s = scriptByClass(o, p[1]);
    if (!s) fail(a, "'" + o.name() + "' has no script " + p[1]);
    if (field ? !s->classInfo().field(p[2]) : !s->classInfo().method(p[2]))
        fail(a, p[1] + " has no " + (field ? "field '" : "method '") + p[2] + "'");
    member = p[2];
    return *s;
}

void TimelinePlayer::resolveAll() {
    for (const Action& a : actions_) {
        // "#tag" names the first *active* object with the tag, which may come later.
        if (!a.args.empty() && !a.args[0].empty() && a.args[0][0] == '#') continue;
        std::string member;
        switch (findAction(a.verb)->resolve) {
            case ActionResolve::nothing:
                break;
            case ActionResolve::object:
                object(a, a.args[0]);
                break;
            case ActionResolve::field:
            case ActionResolve::method:
                script(a, member);
                break;
            case ActionResolve::probe:
                try {
                    evaluate(session_.engine(), a.args[0]);
                } catch (const InputError& e) {
                    fail(a, e.what());
                }
                break;
        }
    }
}

// A line's row in the table of actions plays it; lines read before the scene loaded do nothing now.
void TimelinePlayer::apply(const Action& a) {
    const TimelineAction& row = *findAction(a.verb);
    if (!row.play) return;
    row.play(*this, a);
    // Not an input, but part of what made the run: a recording keeps the line as written.
    if (row.recorded) session_.record(written(a));
}

}  // namespace zy::app
