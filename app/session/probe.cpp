// Probe expressions: what a timeline's `print` lines read from the running engine.
#include "app/session/probe.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "app/session/board_client.h"
#include "app/session/frame_output.h"
#include "app/session/timeline.h"
#include "app/session/ui_probes.h"
#include "platform/engine/ui_measure.h"
#include "platform/physics/body.h"  // the digest holds every body's velocity

namespace zy::app {

// Turns an expression into text in stages. evaluate() tries the fixed words first, then the UI
// probes, then the store keys behind "int:" and "str:", and last splits the expression into a
// path: findObject() resolves its first word and evalObject() walks the rest through properties,
// components and script fields. A path that leads nowhere ends in an InputError quoting the whole
// expression. stateDigest() stands apart from this: it writes clock, scene and store into one text
// and hashes it, sharing the same number and vector formatting.
SceneObject* findObject(Engine& e, const std::string& name) {
    if (!name.empty() && name[0] == '#') return e.scene().findByTag(name.substr(1));
    return e.scene().find(name);
}

// Components that are not scripts fail the cast and are passed over; the class name must match
// exactly.
Script* scriptByClass(SceneObject& o, const std::string& cls) {
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && s->classInfo().name() == cls) return s;
    return nullptr;
}

namespace {

std::string boolText(bool b) { return b ? "true" : "false"; }

// A property of a component, by its kind's table; a script (a field holding one) answers with a
// field of its class or whether it is enabled.
std::optional<std::string> componentProperty(Engine& e, Component& c, const std::string& prop) {
    // Scripts are answered from their class's fields, before the table of component kinds is
    // asked.
    if (auto* s = dynamic_cast<Script*>(&c)) {
        // Looked up before the built-in word, so a field that is itself called "enabled" hides the
        // script's own flag.
        if (const FieldAccess* f = s->classInfo().field(prop)) return f->print(*s);
        if (prop == "enabled") return boolText(s->enabled());
        return std::nullopt;
    }
    const ComponentKind* kind = e.componentKinds().find(c.typeName());
    // An unknown kind gives no value, just as an unknown property does; evalObject() turns either
    // into its error.
    return kind ? kind->probe(c, prop) : std::nullopt;
}

// The object's own component that probes call `word` ("body", "text"), if it has one.
Component* componentByProbeName(Engine& e, SceneObject& o, const std::string& word) {
    // The probe word is first mapped to a kind, then the components are matched by that kind's
    // type name; the first match wins, so a second one of the same kind cannot be reached this
    // way.
    const ComponentKind* kind = e.componentKinds().findByProbeName(word);
    if (!kind) return nullptr;
    for (auto& c : o.components())
        if (c->typeName() == kind->name()) return c.get();
    return nullptr;
}

// `p` is the split path and `i` the index of the first word after the object; `expr` serves the
// error messages only. For p = {"Ball", "position"} and i = 1, the last word is "position" and the
// object answers itself.
std::string evalObject(Engine& e, SceneObject& o, const std::vector<std::string>& p, size_t i,
                       const std::string& expr) {
    // Never returns: the string return type only lets callers write `return bad(...)` where a
    // value is due.
    auto bad = [&](const std::string& why) -> std::string { throw InputError("'" + expr + "': " + why); };
    if (i >= p.size()) return o.name();
    const std::string& k = p[i];
    // These words count only as the last of the path. With more words after it, "name" or "tag" is
    // looked up as a component or a script class instead.
    if (i + 1 == p.size()) {
        if (k == "position") return formatVec3(o.position());
        if (k == "localPosition") return formatVec3(o.localPosition());
        if (k == "rotation") return formatVec3(quatToEuler(o.rotation()));
        if (k == "scale") return formatVec3(o.localScale());
        if (k == "active") return boolText(o.activeInHierarchy());
        if (k == "activeSelf") return boolText(o.activeSelf());
        if (k == "name") return o.name();
        if (k == "tag") return o.tag();
        if (k == "childCount") return std::to_string(o.childCount());
    }
    if (i + 1 < p.size()) {
        // Component kinds come before script classes: a script class with the same name as a
        // kind's probe word is hidden when the object has that component.
        if (Component* c = componentByProbeName(e, o, k)) {
            if (i + 2 != p.size()) return bad("a component property ends the expression");
            auto v = componentProperty(e, *c, p[i + 1]);
            if (!v) return bad(std::string(c->typeName()) + " has no property '" + p[i + 1] + "'");
            return *v;
        }
        if (Script* s = scriptByClass(o, k)) {
            const FieldAccess* f = s->classInfo().field(p[i + 1]);
            // "enabled" is the fallback when the class has no such field, and only at the end of
            // the path.
            if (!f) {
                if (i + 2 == p.size() && p[i + 1] == "enabled") return boolText(s->enabled());
                return bad(k + " has no field '" + p[i + 1] + "'");
            }
            if (i + 2 == p.size()) return f->print(*s);
            // A field that holds a component allows one more word. With i = 1, {"Ball", "Mover",
            // "target", "enabled"} has i + 3 = 4 words and reads "enabled" of the component in
            // `target`; a fifth word is refused.
            if (Component* c = f->component(*s)) {
                if (i + 3 != p.size()) return bad("a component property ends the expression");
                auto v = componentProperty(e, *c, p[i + 2]);
                if (!v) return bad(std::string(c->typeName()) + " has no property '" + p[i + 2] + "'");
                return *v;
            }
            return bad("field '" + p[i + 1] + "' holds no component to read '" + p[i + 2] + "' from");
        }
    }
    // Also reached when a component or script is named with nothing after it, as in {"Ball",
    // "body"}: both lookups need a following word.
    return bad("'" + o.name() + "' has no property, component or script '" + k + "'");
}

}  // namespace

// Fixed words are compared with the whole expression, so they win over an object of the same name:
// "time" is the game time even if an object is called that, while a longer path starting with that
// object still reaches it.
std::string evaluate(Engine& e, const std::string& expr) {
    // The count becomes a number from zero: a count of 5 is frame 4. Before the first frame the
    // count is 0 and stays 0 instead of going below it.
    if (expr == "frame")
        return std::to_string(e.services().time.frameCount() == 0 ? 0 : e.services().time.frameCount() - 1);
    if (expr == "time") return formatFloat(static_cast<float>(e.services().time.time()));
    if (expr == "timeScale") return formatFloat(e.services().time.timeScale());
    if (expr == "paused") return boolText(e.services().app.paused());           // by the player or by a lost focus
    if (expr == "watching") return boolText(e.services().playback.watching());  // a best run is being played back
    if (expr == "muted")
        return boolText(e.services().sound.mix().muted());      // the sound switch, or the front end's mute
    if (expr == "adCard") return adCardWords(frameOverlay(e));  // as the front ends draw it
    // What a player sees of the texts and controls on the engine's screen (size and safe area).
    if (expr == "ui.minTextCap") return formatFloat(measureUi(e).minTextCap);
    if (expr == "ui.minControl") return formatFloat(measureUi(e).minControl);
    if (expr == "ui.outside") return std::to_string(measureUi(e).outside);
    if (expr == "vibrations") return std::to_string(e.services().device.vibrationsAsked());
    if (expr == "keepAwake") return boolText(e.services().device.keepAwake());
    if (auto v = uiProbe(e, expr)) return *v;  // label:<object>, rect:<object>
    // All that follows the four characters of the prefix is the key, unsplit: "int:best" reads the
    // key "best".
    if (expr.rfind("int:", 0) == 0) return std::to_string(e.services().prefs.getInt(expr.substr(4)));
    if (expr.rfind("str:", 0) == 0) return e.services().prefs.getString(expr.substr(4));
    const std::vector<std::string> p = splitPath(expr);
    SceneObject* o = findObject(e, p[0]);
    if (!o) throw InputError("'" + expr + "': no object '" + p[0] + "'");
    // Word 0 was the object, so the walk starts at 1.
    return evalObject(e, *o, p, 1, expr);
}

// The hash covers the text byte by byte, so the order of objects, components and fields counts as
// much as their values. Changing a separator, a number format or the order here changes the
// digests, and they no longer compare with those kept at the end of earlier recordings.
std::string stateDigest(Engine& e) {
    std::string text = std::to_string(e.services().time.frameCount()) + " " +
                       std::to_string(e.services().time.stepCount()) + " " +
                       formatFloat(static_cast<float>(e.services().time.time())) + " " +
                       formatFloat(e.services().time.timeScale()) + "\n";
    // Without a scene the digest covers the clock and the store alone.
    if (e.hasScene()) {
        for (const SceneObject* o : e.scene().objects()) {
            text += o->name() + "|" + o->tag() + "|" + boolText(o->activeSelf()) + "|" + formatVec3(o->position()) +
                    "|" + formatVec3(quatToEuler(o->rotation())) + "|" + formatVec3(o->localScale()) + "\n";
            for (const auto& c : o->components()) {
                text += std::string(c->typeName()) + ":" + boolText(c->enabled());
                if (const auto* b = dynamic_cast<const RigidBody*>(c.get())) {
                    text += ' ';  // appended apart: GCC 12 misreads " " + a temporary as overlapping (-Wrestrict)
                    text += formatVec3(b->velocity());
                }
                if (const auto* s = dynamic_cast<const Script*>(c.get()))
                    for (const auto& f : s->classInfo().fields()) text += " " + f->name() + "=" + f->print(*s);
                text += "\n";
            }
        }
    }
    // Integers are written bare and strings in quotes, so a key holding 5 and one holding "5" give
    // different text.
    for (const auto& [k, v] : e.services().prefs.ints()) text += k + "=" + std::to_string(v) + "\n";
    for (const auto& [k, v] : e.services().prefs.strings())
        if (k != kDeviceKeyPref) text += k + "=\"" + v + "\"\n";  // the device's own: in no recording
    uint64_t h = 1469598103934665603ull;                          // FNV-1a, 64 bits
    // Unsigned, so the product wraps modulo 2^64 as the hash needs, and a byte such as 0xC3 enters
    // as 195; as a signed char it would be extended and flip the upper bits too.
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    // 16 digits and the closing zero; the format pads with zeros on the left, so digests have one
    // length.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace zy::app
