// The simulator: arguments, the frame loop, timeline actions and probe answers.
#include "app/sim/simulator.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/sim/option_number.h"
#include "game/register_scripts.h"
#include "platform/audio/audio.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"
#include "platform/services/camera_shake.h"
#include "platform/ui/ui.h"

namespace zy::sim {

namespace {
// A number of a timeline action (checked when the timeline was read).
float timelineNumber(const std::string& text) {
    float v = 0;
    readNumber(text, v);
    return v;
}
}  // namespace

std::string defaultScenePath() { return std::string(ZY_SCENE_DIR) + "/main.scene.json"; }

std::string usage() {
    return "usage: zirhli-sim [--scene FILE] [--prefs FILE] [--frames N] [--fps F] [--seed N]\n"
           "                  [--timeline FILE|-] [--autopilot] [--quiet] [--decimal C]\n"
           "  --scene FILE     scene to run (default: the shipped main scene)\n"
           "  --prefs FILE     preferences file (default: kept in memory, nothing written)\n"
           "  --frames N       frames to run, 0 to N-1 (default 600)\n"
           "  --fps F          frames per second; each frame lasts 1/F s of real time (default 60)\n"
           "  --seed N         seed of the random generator (default 1)\n"
           "  --timeline FILE  actions and probes, one per line: <frame> <action> [args]; - reads stdin\n"
           "  --autopilot      a built-in player: starts, steers, fires and restarts by itself\n"
           "  --quiet          leave the engine log out; probe answers still print\n"
           "  --decimal C      decimal separator for number texts (default .)\n";
}

Options parseArgs(const std::vector<std::string>& args, bool& help) {
    Options o;
    o.scene = defaultScenePath();
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw InputError(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--scene")
            o.scene = value();
        else if (a == "--prefs")
            o.prefs = value();
        else if (a == "--frames") {
            o.frames = optionNumber<int64_t>(a, value());
            if (o.frames < 0) throw InputError("--frames must be 0 or more");
        } else if (a == "--fps") {
            o.fps = optionNumber<double>(a, value());
            if (!(o.fps > 0)) throw InputError("--fps must be above 0");
        } else if (a == "--seed")
            o.seed = optionNumber<uint64_t>(a, value());
        else if (a == "--timeline")
            o.timeline = value();
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--decimal") {
            const std::string& v = value();
            if (v.size() != 1) throw InputError("--decimal takes one character, such as . or ,");
            o.decimal = v[0];
        } else
            throw InputError("unknown option '" + a + "'");
    }
    return o;
}

namespace {

SceneObject* findObject(Engine& e, const std::string& name) {
    if (!name.empty() && name[0] == '#') return e.scene().findByTag(name.substr(1));
    return e.scene().find(name);
}

std::string boolText(bool b) { return b ? "true" : "false"; }

// Properties of one component, by the component's kind.
std::optional<std::string> componentProperty(Component& c, const std::string& prop) {
    if (prop == "enabled") return boolText(c.enabled());
    if (auto* t = dynamic_cast<Text*>(&c)) {
        if (prop == "text") return t->text;
    } else if (auto* im = dynamic_cast<Image*>(&c)) {
        if (prop == "fill") return formatFloat(im->fill());
        if (prop == "sprite") return im->sprite ? im->sprite->name() : "";
    } else if (auto* a = dynamic_cast<AudioSource*>(&c)) {
        if (prop == "playing") return boolText(a->isPlaying());
        if (prop == "pitch") return formatFloat(a->pitch);
        if (prop == "clip") return a->clip ? a->clip->name() : "";
        if (prop == "loop") return boolText(a->loop);
        if (prop == "time") return formatFloat(a->time());
    } else if (auto* b = dynamic_cast<RigidBody*>(&c)) {
        if (prop == "velocity") return formatVec3(b->velocity());
        if (prop == "kinematic") return boolText(b->isKinematic());
        if (prop == "drag") return formatFloat(b->drag());
        if (prop == "useGravity") return boolText(b->useGravity());
    } else if (auto* col = dynamic_cast<BoxCollider*>(&c)) {
        if (prop == "trigger") return boolText(col->isTrigger);
    } else if (auto* s = dynamic_cast<SpriteRenderer*>(&c)) {
        if (prop == "sprite") return s->sprite ? s->sprite->name() : "";
    } else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) {
        if (prop == "plays") return std::to_string(p->playCount());
    } else if (auto* sh = dynamic_cast<CameraShake*>(&c)) {
        if (prop == "trauma") return formatFloat(sh->trauma());
    }
    return std::nullopt;
}

Component* componentByKind(SceneObject& o, const std::string& kind) {
    if (kind == "canvas") return o.get<Canvas>();
    if (kind == "text") return o.get<Text>();
    if (kind == "image") return o.get<Image>();
    if (kind == "button") return o.get<Button>();
    if (kind == "mesh") return o.get<MeshRenderer>();
    if (kind == "sprite") return o.get<SpriteRenderer>();
    if (kind == "audio") return o.get<AudioSource>();
    if (kind == "collider") return o.get<BoxCollider>();
    if (kind == "body") return o.get<RigidBody>();
    if (kind == "particles") return o.get<ParticleSystem>();
    return nullptr;
}

Script* scriptByClass(SceneObject& o, const std::string& cls) {
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && s->classInfo().name() == cls) return s;
    return nullptr;
}

std::string evalObject(Engine& e, SceneObject& o, const std::vector<std::string>& p, size_t i,
                       const std::string& expr) {
    auto bad = [&](const std::string& why) -> std::string { throw InputError("'" + expr + "': " + why); };
    if (i >= p.size()) return o.name();
    const std::string& k = p[i];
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
        if (Component* c = componentByKind(o, k)) {
            if (i + 2 != p.size()) return bad("a component property ends the expression");
            auto v = componentProperty(*c, p[i + 1]);
            if (!v) return bad(std::string(c->typeName()) + " has no property '" + p[i + 1] + "'");
            return *v;
        }
        if (Script* s = scriptByClass(o, k)) {
            const FieldAccess* f = s->classInfo().field(p[i + 1]);
            if (!f) {
                if (i + 2 == p.size()) {
                    if (auto v = componentProperty(*s, p[i + 1])) return *v;
                }
                return bad(k + " has no field '" + p[i + 1] + "'");
            }
            if (i + 2 == p.size()) return f->print(*s);
            if (Component* c = f->component(*s)) {
                if (i + 3 != p.size()) return bad("a component property ends the expression");
                auto v = componentProperty(*c, p[i + 2]);
                if (!v) return bad(std::string(c->typeName()) + " has no property '" + p[i + 2] + "'");
                return *v;
            }
            return bad("field '" + p[i + 1] + "' holds no component to read '" + p[i + 2] + "' from");
        }
    }
    (void)e;
    return bad("'" + o.name() + "' has no property, component or script '" + k + "'");
}

}  // namespace

std::string evaluate(Engine& e, const std::string& expr) {
    if (expr == "frame") return std::to_string(e.frameCount() == 0 ? 0 : e.frameCount() - 1);
    if (expr == "time") return formatFloat(static_cast<float>(e.time()));
    if (expr == "timeScale") return formatFloat(e.timeScale());
    if (expr.rfind("int:", 0) == 0) return std::to_string(e.prefs().getInt(expr.substr(4)));
    if (expr.rfind("str:", 0) == 0) return e.prefs().getString(expr.substr(4));
    const std::vector<std::string> p = splitPath(expr);
    SceneObject* o = findObject(e, p[0]);
    if (!o) throw InputError("'" + expr + "': no object '" + p[0] + "'");
    return evalObject(e, *o, p, 1, expr);
}

namespace {

class TimelineResolver : public RefResolver {
public:
    explicit TimelineResolver(Engine& e) : e_(e) {}
    SceneObject* object(const std::string& ref) override { return findObject(e_, ref); }
    Sprite* sprite(const std::string& name) override { return e_.scene().sprite(name); }
    AudioClip* clip(const std::string& name) override { return e_.scene().clip(name); }

private:
    Engine& e_;
};

}  // namespace

struct TimelinePlayer::Impl {
    Engine& engine;
    std::vector<Action> actions;
    std::map<int64_t, std::vector<const Action*>> byFrame;
    std::vector<Key> tapsToRelease;
    std::vector<const Action*> prints;
    float dt;

    [[noreturn]] void fail(const Action& a, const std::string& why) {
        throw InputError("timeline line " + std::to_string(a.line) + ": " + why + " (in \"" + a.text + "\")");
    }

    SceneObject& object(const Action& a, const std::string& name) {
        SceneObject* o = findObject(engine, name);
        if (!o) fail(a, "no object '" + name + "'");
        return *o;
    }

    void apply(const Action& a, std::vector<const Action*>& prints) {
        const std::string& v = a.verb;
        if (v == "dt")
            dt = timelineNumber(a.args[0]);
        else if (v == "click")
            engine.click(object(a, a.args[0]));
        else if (v == "press")
            engine.pointerPress(object(a, a.args[0]));
        else if (v == "release")
            engine.pointerRelease(object(a, a.args[0]), true);
        else if (v == "keydown" || v == "keyup" || v == "tap") {
            const Key k = *keyFromName(a.args[0]);
            engine.input().setKey(k, v != "keyup");
            if (v == "tap") tapsToRelease.push_back(k);
        } else if (v == "setint")
            engine.prefs().setInt(a.args[0], std::stoi(a.args[1]));
        else if (v == "setstr")
            engine.prefs().setString(a.args[0], a.args[1]);
        else if (v == "set" || v == "call") {
            const auto p = splitPath(a.args[0]);
            if (p.size() != 3)
                fail(a, "expected <object>.<Class>.<" + std::string(v == "set" ? "field" : "method") + ">");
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
                .setPosition(Vec3(timelineNumber(a.args[1]), timelineNumber(a.args[2]), timelineNumber(a.args[3])));
        } else if (v == "activate")
            object(a, a.args[0]).setActive(true);
        else if (v == "deactivate")
            object(a, a.args[0]).setActive(false);
        else if (v == "ads")
            engine.ads().forceReady(a.args[0] == "ready");
        else if (v == "print")
            prints.push_back(&a);
    }
};

TimelinePlayer::TimelinePlayer(Engine& engine, std::vector<Action> actions, float dt)
    : impl_(new Impl{engine, std::move(actions), {}, {}, {}, dt}) {
    for (const Action& a : impl_->actions) impl_->byFrame[a.frame].push_back(&a);
}

TimelinePlayer::~TimelinePlayer() = default;

float TimelinePlayer::dt() const { return impl_->dt; }

void TimelinePlayer::beforeFrame(int64_t frame) {
    Impl& r = *impl_;
    for (Key k : r.tapsToRelease) r.engine.input().setKey(k, false);
    r.tapsToRelease.clear();
    r.prints.clear();
    if (auto it = r.byFrame.find(frame); it != r.byFrame.end())
        for (const Action* a : it->second) r.apply(*a, r.prints);
}

void TimelinePlayer::afterFrame(std::ostream& out) {
    Impl& r = *impl_;
    for (const Action* a : r.prints) {
        try {
            out << a->args[0] << " = " << evaluate(r.engine, a->args[0]) << '\n';
        } catch (const InputError& e) {
            r.fail(*a, e.what());
        }
    }
    r.prints.clear();
}

std::vector<Action> readTimeline(const std::string& path) {
    std::string text, label = path;
    if (path == "-") {
        std::stringstream buf;
        buf << std::cin.rdbuf();
        text = buf.str();
        label = "(stdin)";
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw InputError("cannot read the timeline " + path);
        std::stringstream buf;
        buf << in.rdbuf();
        text = buf.str();
    }
    return parseTimeline(text, label);
}

int run(const Options& opts, std::ostream& out, std::ostream& err) {
    std::vector<Action> actions;
    if (!opts.timeline.empty()) {
        try {
            actions = readTimeline(opts.timeline);
        } catch (const InputError& e) {
            err << "zirhli-sim: " << e.what() << "\n";
            return 2;
        }
    }

    EngineDesc desc;
    desc.buildScenes = {opts.scene};
    desc.prefsPath = opts.prefs;
    desc.seed = opts.seed;
    desc.decimalSeparator = opts.decimal;
    Engine engine(game::scriptRegistry(), desc);
    if (!opts.quiet) engine.log().addSink([&out](const std::string& l) { out << l << '\n'; });
    try {
        engine.loadBuildScene(0);
    } catch (const InputError& e) {
        out.flush();
        err << "zirhli-sim: " << e.what() << "\n";
        return 2;
    }

    std::unique_ptr<Autopilot> pilot;
    if (opts.autopilot) {
        pilot = makeAutopilot();
        if (!pilot) {
            err << "zirhli-sim: this build has no autopilot\n";
            return 2;
        }
    }

    TimelinePlayer player(engine, std::move(actions), static_cast<float>(1.0 / opts.fps));
    try {
        for (int64_t f = 0; f < opts.frames; ++f) {
            player.beforeFrame(f);
            if (pilot) pilot->beforeFrame(engine);
            engine.frame(player.dt());
            player.afterFrame(out);
        }
    } catch (const InputError& e) {
        out.flush();
        err << "zirhli-sim: " << e.what() << "\n";
        return 2;
    }
    out.flush();
    return 0;
}

}  // namespace zy::sim
