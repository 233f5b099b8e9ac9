// The table of timeline actions: what each takes, checks, resolves and does, and its reference rows.
#include "app/session/timeline_actions.h"

#include <map>
#include <utility>

#include "app/session/board_link.h"
#include "app/session/carry_text.h"
#include "app/session/frame_code.h"
#include "app/session/option_number.h"
#include "app/session/probe.h"
#include "app/session/recorder.h"
#include "app/session/session.h"
#include "app/session/timeline_player.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/input.h"
#include "platform/foundation/number_text.h"  // numbers read the same whatever the locale

namespace zy::app {

namespace {

// The parser has checked every number: reading one again cannot fail.
template <class N>
N number(const std::string& text) {
    // The result of readNumber is dropped, so a row whose play calls number<N> needs a check that
    // has already read the same argument in a range N can hold: int32At for `setint`, checkMove
    // for `move`, checkWatched for `watched`.
    N v{};
    readNumber(text, v);
    return v;
}

// Handed to a field's fromText by `set`, so a value that refers to an object, sprite or clip is
// looked up in the engine's scene at the moment the line plays. It only borrows the engine and
// lives for one call.
class TimelineResolver : public RefResolver {
public:
    explicit TimelineResolver(Engine& e) : e_(e) {}
    SceneObject* object(const std::string& ref) override { return findObject(e_, ref); }
    Sprite* sprite(const std::string& name) override { return e_.scene().sprite(name); }
    AudioClip* clip(const std::string& name) override { return e_.scene().clip(name); }

private:
    Engine& e_;
};

// --- the checks: an argument's kind and range, and where the line may stand --------------------

// The seed and the starting store are read before the scene loads, ahead of frame 0.
ActionCheck atFrameZero() {
    // `0 seed 5` passes and `3 seed 5` fails. `board` and `today` go without this check because
    // they may also stand at later frames.
    return [](Action& a, const ActionFail& fail) {
        if (a.frame != 0) fail("'" + a.verb + "' applies before the scene loads: write it at frame 0");
    };
}

// Argument `at` is a number from lo to hi; `says` opens the message, which ends with the value.
ActionCheck numberIn(size_t at, float lo, float hi, std::string says) {
    // The check is stored in the table and outlives this call, so it owns its copy of `says`. The
    // number read into f is thrown away; playing the line reads the text again. `at` must lie
    // below the row's minArgs, since args[at] is not bounds-checked.
    return [at, lo, hi, says = std::move(says)](Action& a, const ActionFail& fail) {
        float f = 0;
        if (!numberWithin(a.args[at], lo, hi, f)) fail(says + ", not '" + a.args[at] + "'");
    };
}

// Reads into the same type that `setint` later asks of number<int32_t>, so a text accepted here is
// one that play can read. In its rows the key is argument 0 and the integer argument 1.
ActionCheck int32At(size_t at) {
    return [=](Action& a, const ActionFail& fail) {
        int32_t i = 0;
        if (!readNumber(a.args[at], i)) fail("'" + a.verb + "' needs a 32-bit integer, not '" + a.args[at] + "'");
    };
}

// The first argument is one of two words.
ActionCheck eitherWord(const char* one, const char* other) {
    // The lambda keeps the two pointers, not copies of the words, so a caller must pass strings
    // that live as long as the table, as the literals in the `ads` and `bestrun` rows do. Playing
    // compares with one word only and takes the other as false, which holds because nothing else
    // gets past this check.
    return [=](Action& a, const ActionFail& fail) {
        if (a.args[0] != one && a.args[0] != other)
            fail("'" + a.verb + "' takes " + one + " or " + other + ", not '" + a.args[0] + "'");
    };
}

// `keydown`, `keyup` and `tap` dereference keyFromName's answer without testing it, so each of
// their rows must carry this check. The names in the message are written out by hand and need the
// same change when a key is added.
ActionCheck aKey() {
    return [](Action& a, const ActionFail& fail) {
        if (!keyFromName(a.args[0]))
            fail("unknown key '" + a.args[0] + "' (Left, Right, Space, S, K, L, G, P, Escape, Enter, A, D or W)");
    };
}

ActionCheck aDay() {
    return [](Action& a, const ActionFail& fail) {
        if (!isDay(a.args[0])) fail("'" + a.verb + "' needs a date YYYY-MM-DD, not '" + a.args[0] + "'");
    };
}

// `pad <name> <value>`: a button (or `connected`) 0 or 1, the stick from -1 to 1.
void checkPad(Action& a, const ActionFail& fail) {
    const std::string& name = a.args[0];
    const std::string& value = a.args[1];
    // The value is compared as text, so `01` or `1.0` is refused for a button; playing then only
    // has to ask whether it is `1`. These names are settled here and never reach the stick's range
    // test.
    if (padButtonFromName(name) || name == "connected") {
        if (value != "0" && value != "1") fail("'pad " + name + "' takes 0 or 1, not '" + value + "'");
        return;
    }
    float f = 0;
    // fail throws, so an unknown name never gets to the range test below, and ActionPlays::pad may
    // dereference padAxisFromName for a name that is neither a button nor `connected`.
    if (!padAxisFromName(name))
        fail("unknown gamepad control '" + name +
             "' (a, start, dpadleft, dpadright, righttrigger, leftx or connected)");
    if (!numberWithin(value, -1.0f, 1.0f, f))
        fail("'pad " + name + "' takes a number from -1 to 1, not '" + value + "'");
}

void checkRelease(Action& a, const ActionFail& fail) {
    // Playing looks only at the number of arguments, not at the second word, so this check is what
    // makes two arguments mean `away`.
    if (a.args.size() == 2 && a.args[1] != "away")
        fail("'release' takes an object and, for a release away from it (no click), away; not '" + a.args[1] + "'");
}

void checkMove(Action& a, const ActionFail& fail) {
    float f = 0;
    // Argument 0 is the object, so the loop covers 1, 2 and 3, which are x, y and z. The first bad
    // one ends the check, because fail throws.
    for (size_t k = 1; k < 4; ++k)
        if (!numberWithin(a.args[k], -kMaxCoordinate, kMaxCoordinate, f))
            fail("'move' needs three numbers x y z from -1000000 to 1000000, not '" + a.args[k] + "'");
}

void checkSeed(Action& a, const ActionFail& fail) {
    // Read as an unsigned 64-bit number, so the type itself sets the upper bound. The row has no
    // play: the check only validates and keeps nothing.
    uint64_t u = 0;
    if (!readNumber(a.args[0], u)) fail("'seed' needs a whole number (0 or more), not '" + a.args[0] + "'");
}

void checkFrames(Action& a, const ActionFail& fail) {
    float f = 0;
    const auto n = countFrames(a.args[1]);
    // This must come before the next test: fail throws when the code cannot be counted, and only
    // then is *n sure to hold a value.
    if (!numberWithin(a.args[0], 0.0f, kMaxFrameSeconds, f) || !n)
        fail("'frames' needs a frame time in seconds from 0 to 1000 and the frames' code");
    // The sum is the frame after the last one covered: 50 coded frames at frame 100 cover 100 to
    // 149 and give 150, which must not exceed the limit. It is computed in 64 bits, so a large
    // count cannot wrap round.
    if (a.frame + static_cast<int64_t>(*n) > kMaxTimelineFrame)
        fail("'frames' reaches beyond frame " + std::to_string(kMaxTimelineFrame) + ", a recording's last");
    // The player's applyCoded uses this count to see where the line ends. With 50 frames from
    // frame 100, frame 149 is index 49 and still coded, while frame 150 is index 50 and is left
    // alone.
    a.codedFrames = static_cast<uint32_t>(*n);
}

// A trial reading into a CarryOver that is then dropped. readCarry supplies the reason itself, so
// the message stays in step with what it accepts.
void checkCarry(Action& a, const ActionFail& fail) {
    CarryOver c;
    std::string why;
    if (!readCarry(a.args, c, why)) fail(why);
}

// Each line is tried on a fresh desk, so it is judged by its own words and not by the board lines
// before it.
void checkBoard(Action& a, const ActionFail& fail) {
    BoardDesk desk;
    std::string why;
    if (!applyBoardLine(desk, a.args, why)) fail(why);
}

// The words have a fixed order: `touch noquit` passes, `noquit touch` does not. The third is
// optional, so args[2] is read only after the size has been tested, here and in the message.
void checkDevice(Action& a, const ActionFail& fail) {
    if ((a.args[0] != "keyboard" && a.args[0] != "touch") || (a.args[1] != "quit" && a.args[1] != "noquit") ||
        (a.args.size() > 2 && a.args[2] != "vibrate" && a.args[2] != "novibrate"))
        fail("'device' takes keyboard or touch, then quit or noquit, then vibrate or novibrate; not '" + a.args[0] +
             " " + a.args[1] + (a.args.size() > 2 ? " " + a.args[2] : "") + "'");
}

// Zero is refused as well as a negative number, so the frame that `watched` computes to skip to
// always lies after the line's own.
void checkWatched(Action& a, const ActionFail& fail) {
    int32_t i = 0;
    if (!readNumber(a.args[0], i) || i < 1)
        fail("'watched' needs a number of frames (1 or more), not '" + a.args[0] + "'");
}

}  // namespace

// --- what playing each does (the player's and the session's friend) ----------------------------

struct ActionPlays {
    // The duration stays until something else sets it. Within a frame the player applies a
    // `frames` line first, so a `dt` on a coded frame wins for that frame, and the next coded
    // frame sets its own again.
    static void dt(TimelinePlayer& p, const Action& a) { p.dt_ = number<float>(a.args[0]); }

    // A tap on a control lands at its centre and passes a touch's hit test (TimelinePlayer::reaches).
    static void click(TimelinePlayer& p, const Action& a) {
        SceneObject& control = p.object(a, a.args[0]);
        // When the tap does not reach the control, nothing more is due here: reaches has already
        // logged the reason and recorded the line.
        if (p.reaches(a, control)) p.session_.click(control);
    }
    static void press(TimelinePlayer& p, const Action& a) {
        SceneObject& control = p.object(a, a.args[0]);
        if (p.reaches(a, control)) p.session_.press(control);
    }
    // The release reaches the control as a pointer's does; it clicks only over the control.
    static void release(TimelinePlayer& p, const Action& a) {
        SceneObject& control = p.object(a, a.args[0]);
        // The order of this test matters, because reaches logs and records when it fails. `release
        // O away` has two arguments, so reaches is never asked and the click flag is false.
        // `release O` over a reachable control passes true. If it is covered, reaches has recorded
        // the line already, so the release goes straight to the controls, past the session,
        // without a click.
        if (a.args.size() == 2 || p.reaches(a, control))
            p.session_.release(control, a.args.size() < 2);
        else
            p.session_.engine().services().ui.controls().release(control,
                                                                 false);  // the recording holds the line as written
    }
    static void keydown(TimelinePlayer& p, const Action& a) { p.session_.setKey(*keyFromName(a.args[0]), true); }
    static void keyup(TimelinePlayer& p, const Action& a) { p.session_.setKey(*keyFromName(a.args[0]), false); }
    static void tap(TimelinePlayer& p, const Action& a) {
        const Key k = *keyFromName(a.args[0]);
        p.session_.setKey(k, true);
        // The player's next beforeFrame lets these keys go before it applies anything else. A `tap
        // Space` at frame 10 is up at the start of frame 11, and a `keydown Space` written at
        // frame 11 then presses it afresh.
        p.tapsToRelease_.push_back(k);
    }
    static void pad(TimelinePlayer& p, const Action& a) {
        const std::string& name = a.args[0];
        // The names are told apart by the same tests as in checkPad, so whatever passed there
        // finds its branch here. The last branch dereferences the axis without a test and relies
        // on that.
        if (name == "connected")
            p.session_.padConnected(a.args[1] == "1");
        else if (auto b = padButtonFromName(name))
            p.session_.padButton(*b, a.args[1] == "1");
        else
            p.session_.padAxis(*padAxisFromName(name), number<float>(a.args[1]));
    }
    static void blur(TimelinePlayer& p, const Action&) { p.session_.focusLost(); }
    static void focus(TimelinePlayer& p, const Action&) { p.session_.focusGained(); }
    static void ads(TimelinePlayer& p, const Action& a) { p.session_.adsAnswer(a.args[0] == "ready"); }
    static void type(TimelinePlayer& p, const Action& a) { p.session_.typeText(a.args[0]); }

    // Writes the store directly, not through one of the session's input calls, which is why the
    // row sets `recorded` and the player's apply writes the line into the recording.
    static void setint(TimelinePlayer& p, const Action& a) {
        p.session_.engine().services().prefs.setInt(a.args[0], number<int32_t>(a.args[1]));
    }
    static void setstr(TimelinePlayer& p, const Action& a) {
        p.session_.engine().services().prefs.setString(a.args[0], a.args[1]);
    }
    static void set(TimelinePlayer& p, const Action& a) {
        std::string field;
        // script splits the path, puts its last part into `field` and fails unless the class has
        // that field, so the pointer used below is not null. For `O.Class.speed`, `field` becomes
        // `speed`.
        Script& s = p.script(a, field);
        TimelineResolver r(p.session_.engine());
        // resolveAll checks only the path in advance; the value is first read here. An InputError
        // from that reading is thrown again through fail, which adds the line's place and text. As
        // that throws, the player never gets to recording the line.
        try {
            s.classInfo().field(field)->fromText(s, a.args[1], r);
        } catch (const InputError& e) {
            p.fail(a, e.what());
        }
    }
    static void call(TimelinePlayer& p, const Action& a) {
        std::string method;
        Script& s = p.script(a, method);
        // script has already made sure the method exists, so m is not null when the hook runs. The
        // name passed by c_str belongs to the local `method` and is good only until this function
        // returns.
        const ClassInfo::Method* m = s.classInfo().method(method);
        p.session_.engine().runHook(s, method.c_str(), [&s, m] { (*m)(s); });
    }
    static void move(TimelinePlayer& p, const Action& a) {
        p.object(a, a.args[0])
            .setPosition(Vec3(number<float>(a.args[1]), number<float>(a.args[2]), number<float>(a.args[3])));
    }
    static void activate(TimelinePlayer& p, const Action& a) { p.object(a, a.args[0]).setActive(true); }
    static void deactivate(TimelinePlayer& p, const Action& a) { p.object(a, a.args[0]).setActive(false); }
    // Only a pointer into the player's own list of actions is kept. The probe is evaluated in
    // afterFrame, so it shows the state the frame left behind, not the state when this line
    // played.
    static void print(TimelinePlayer& p, const Action& a) { p.prints_.push_back(&a); }

    // What the board answered: the game's desk hears it, as it heard the network. `board on` at
    // frame 0 was read before the scene loaded.
    static void board(TimelinePlayer& p, const Action& a) {
        // Only `on` at frame 0 is skipped. Other board lines at frame 0 and a `board on` at a
        // later frame go on to the session.
        if (a.frame == 0 && a.args[0] == "on") return;
        p.session_.boardLine(TimelinePlayer::written(a), a.args);
    }
    static void today(TimelinePlayer& p, const Action& a) {
        p.session_.today_ = a.args[0];  // the date the game believes it is from now on
    }
    // What the recorded game offered to watch; this session watches nothing of its own.
    static void bestrun(TimelinePlayer& p, const Action& a) {
        p.session_.engine_->services().playback.setAvailable(a.args[0] == "yes");
    }
    // The recorded game waited these frames while a best run was watched; the line is recorded
    // again when the wait is over (as a live session records it).
    static void watched(TimelinePlayer& p, const Action& a) {
        // `watched 25` at frame 40 sets the skip to frame 65. The line goes to both recorders
        // under its own frame number, and either of them may be absent. The row leaves `recorded`
        // unset, so that apply does not write the line as well.
        Session& s = p.session_;
        s.skipUntil_ = a.frame + number<int32_t>(a.args[0]);
        for (Recorder* r : {s.recorder_.get(), s.memory_.get()})
            if (r) r->action(a.frame, TimelinePlayer::written(a));
    }

    static std::vector<TimelineAction> table();
};

namespace {

ActionDocRow row(ActionDocs where, std::string cells) { return {where, std::move(cells)}; }
constexpr ActionDocs kActions = ActionDocs::actions, kBeforeLoad = ActionDocs::beforeLoad, kBoard = ActionDocs::board,
                     kRecordings = ActionDocs::recordings;
constexpr ActionTime kBeforeLoadTime = ActionTime::beforeLoad;
constexpr ActionResolve kObject = ActionResolve::object;

}  // namespace

// Fields a row leaves out keep their defaults: no arguments, played at its frame, nothing to
// resolve, not recorded, no play. Rows with the time beforeLoad set no play, and the player's
// apply passes over them. The order of the rows is also the order of the help and of the
// reference.
std::vector<TimelineAction> ActionPlays::table() {
    using P = ActionPlays;
    std::vector<TimelineAction> t;
    // Growing the vector can move the rows, so no pointer to a row may be taken until the table is
    // complete; findAction takes its pointers only then.
    auto add = [&t](TimelineAction s) { t.push_back(std::move(s)); };

    // Inputs: what a person (or the autopilot) could have done, through the session's doors; the
    // session records them.
    add({.name = "dt",
         .minArgs = 1,
         .maxArgs = 1,
         .checks = {numberIn(0, 0.0f, kMaxFrameSeconds, "'dt' needs a duration in seconds from 0 to 1000")},
         .play = &P::dt,
         .help = "dt",
         .docs = {row(kActions,
                      " `dt S` | seconds, 0 to 1000 | the real duration of this frame and the later ones "
                      "(the default is 1/`--fps`) |")}});
    add({.name = "click",
         .minArgs = 1,
         .maxArgs = 1,
         .resolve = kObject,
         .play = &P::click,
         .help = "click",
         .docs = {row(kActions,
                      " `click O` | a control | a tap on the on-screen control: press, release over it, "
                      "and its bound method |")}});
    add({.name = "press",
         .minArgs = 1,
         .maxArgs = 1,
         .resolve = kObject,
         .play = &P::press,
         .help = "press",
         .docs = {row(kActions, " `press O` | a control | a pointer goes down on the control |")}});
    // One action with two reference rows, one for each number of arguments it accepts.
    add({.name = "release",
         .minArgs = 1,
         .maxArgs = 2,
         .resolve = kObject,
         .checks = {checkRelease},
         .play = &P::release,
         .help = "release",
         .docs = {row(kActions,
                      " `release O` | a control | the pointer is let go over it: its release, then its "
                      "bound method |"),
                  row(kActions,
                      " `release O away` | a control, `away` | the pointer is let go away from it: its "
                      "release, no click |")}});
    add({.name = "keydown",
         .minArgs = 1,
         .maxArgs = 1,
         .checks = {aKey()},
         .play = &P::keydown,
         .help = "keydown",
         .docs = {row(kActions, " `keydown K` / `keyup K` | a key | the key goes down / up and stays so |")}});
    // No reference row of its own, because the one for `keydown` describes both. `focus` and
    // `deactivate` are likewise covered by the row before them.
    add({.name = "keyup", .minArgs = 1, .maxArgs = 1, .checks = {aKey()}, .play = &P::keyup, .help = "keyup"});
    add({.name = "tap",
         .minArgs = 1,
         .maxArgs = 1,
         .checks = {aKey()},
         .play = &P::tap,
         .help = "tap",
         .docs = {row(kActions, " `tap K` | a key | down now, up at the start of the next frame |")}});
    add({.name = "pad",
         .minArgs = 2,
         .maxArgs = 2,
         .checks = {checkPad},
         .play = &P::pad,
         .help = "pad",
         .docs = {row(kActions,
                      " `pad NAME V` | a gamepad's button and 0 or 1, or its stick and a number from −1 "
                      "to 1 | the gamepad's state from now on (below) |")}});
    add({.name = "blur",
         .play = &P::blur,
         .help = "blur",
         .docs = {row(kActions,
                      " `blur` / `focus` | none | the window (or the browser tab) loses / regains the "
                      "focus; losing it lets go of every key, pointer and gamepad button |")}});
    add({.name = "focus", .play = &P::focus, .help = "focus"});

    // Not inputs, but part of what made the run: the recording keeps the line as written.
    add({.name = "setint",
         .minArgs = 2,
         .maxArgs = 2,
         .checks = {int32At(1)},
         .play = &P::setint,
         .recorded = true,
         .help = "setint",
         .docs = {row(kActions, " `setint KEY N` | a key, a 32-bit integer | writes the preferences store |")}});
    // With restIsText the words after the key become one argument, so `setstr name Big Bear` has
    // the arguments `name` and `Big Bear` and still meets the limit of two.
    add({.name = "setstr",
         .minArgs = 2,
         .maxArgs = 2,
         .restIsText = true,
         .play = &P::setstr,
         .recorded = true,
         .help = "setstr",
         .docs = {row(kActions,
                      " `setstr KEY TEXT` | a key, the rest of the line | writes the store (the words "
                      "after the key, joined by single spaces; quotes group and are dropped) |")}});
    // The resolve value does more than the advance check: the player's script reads it to decide
    // whether the last part of the path must be a field or a method. A wrong value here would look
    // for the wrong kind of member.
    add({.name = "set",
         .minArgs = 2,
         .maxArgs = 2,
         .pathArg = true,
         .resolve = ActionResolve::field,
         .play = &P::set,
         .recorded = true,
         .help = "set",
         .docs = {row(kActions, " `set O.Class.field V` | a path, a value | writes a script's field (below) |")}});
    add({.name = "call",
         .minArgs = 1,
         .maxArgs = 1,
         .pathArg = true,
         .resolve = ActionResolve::method,
         .play = &P::call,
         .recorded = true,
         .help = "call",
         .docs = {row(kActions,
                      " `call O.Class.method` | a path | calls a method the class declares, without "
                      "arguments (as a delayed call or a control would) |")}});
    add({.name = "move",
         .minArgs = 4,
         .maxArgs = 4,
         .resolve = kObject,
         .checks = {checkMove},
         .play = &P::move,
         .recorded = true,
         .help = "move",
         .docs = {row(kActions,
                      " `move O X Y Z` | an object, three numbers from −1000000 to 1000000 | sets the "
                      "object's world position |")}});
    add({.name = "activate",
         .minArgs = 1,
         .maxArgs = 1,
         .resolve = kObject,
         .play = &P::activate,
         .recorded = true,
         .help = "activate",
         .docs = {row(kActions, " `activate O` / `deactivate O` | an object | sets the object active / inactive |")}});
    add({.name = "deactivate",
         .minArgs = 1,
         .maxArgs = 1,
         .resolve = kObject,
         .play = &P::deactivate,
         .recorded = true,
         .help = "deactivate"});
    add({.name = "ads",
         .minArgs = 1,
         .maxArgs = 1,
         .checks = {eitherWord("ready", "notready")},
         .play = &P::ads,
         .help = "ads",
         .docs = {row(kActions,
                      " `ads ready` / `ads notready` | `ready` or `notready` | the advertisement "
                      "service's answer from now on |")}});
    add({.name = "type",
         .minArgs = 1,
         .maxArgs = 1,
         .play = &P::type,
         .help = "type",
         .docs = {row(kActions,
                      " `type TEXT` | a text (in quotes with spaces) | text typed on the keyboard before "
                      "the frame (the desktop window's characters), for the name entry `AdGirişi` |")}});
    // The probe is also evaluated once by resolveAll, so a bad expression fails before the first
    // frame instead of at its own. One that starts with `#` is left until its frame, as its object
    // may become active later.
    add({.name = "print",
         .minArgs = 1,
         .maxArgs = 1,
         .pathArg = true,
         .resolve = ActionResolve::probe,
         .play = &P::print,
         .recorded = true,
         .help = "print",
         .docs = {row(kActions, " `print EXPR` | a probe | after the frame, prints `EXPR = value` |")}});

    // Read before the scene loads, at frame 0.
    add({.name = "seed",
         .minArgs = 1,
         .maxArgs = 1,
         .time = kBeforeLoadTime,
         .checks = {atFrameZero(), checkSeed},
         .help = "seed N",
         .docs = {row(kBeforeLoad, " `0 seed N` | the random generator's seed (in place of `--seed`) |")}});
    // The longest form, `board row today RANK TOTAL ID NAME`, has six arguments after the verb and
    // sets maxArgs. The time stays at the line's frame because the board may answer at any frame;
    // the beforeLoad reference row is what makes actionsHelp list `board on` among the lines read
    // before the scene.
    add({.name = "board",
         .minArgs = 1,
         .maxArgs = 6,
         .checks = {checkBoard},
         .play = &P::board,
         .help = "board ...",
         .docs = {row(kBeforeLoad,
                      " `0 board on` | the game reaches a board (its controls show); a recording made "
                      "with a board has it |"),
                  row(kBoard, " `board on` | a board is reached (at frame 0: from the start) |"),
                  row(kBoard,
                      " `board send STATUS [\"DETAIL\"]` | how sending the run on the results goes; STATUS "
                      "is `none`, `working`, `sent`, `ranked`, `queued`, `refused`, `offline`, `slow` or "
                      "`failed` (DETAIL: a refusal's reason) |"),
                  row(kBoard, " `board read STATUS DAY` | a reading of the board of DAY (`working` clears its rows) |"),
                  row(kBoard,
                      " `board row today`/`yesterday RANK TOTAL ID \"NAME\"` | a row of the day's or "
                      "yesterday's board |"),
                  row(kBoard, " `board place RANK TOTAL` | the player's own place on the day's board |")}});
    // Checks run in order and the first failure throws, so a line with both a bad integer and a
    // wrong frame is reported for the integer.
    add({.name = "startint",
         .minArgs = 2,
         .maxArgs = 2,
         .time = kBeforeLoadTime,
         .checks = {int32At(1), atFrameZero()},
         .help = "startint KEY N",
         .docs = {row(kBeforeLoad, " `0 startint KEY N` | the store holds the integer when the scene loads |")}});
    add({.name = "startstr",
         .minArgs = 2,
         .maxArgs = 2,
         .restIsText = true,
         .time = kBeforeLoadTime,
         .checks = {atFrameZero()},
         .help = "startstr KEY TEXT",
         .docs = {row(kBeforeLoad, " `0 startstr KEY TEXT` | the store holds the text when the scene loads |")}});
    add({.name = "device",
         .minArgs = 2,
         .maxArgs = 3,
         .time = kBeforeLoadTime,
         .checks = {atFrameZero(), checkDevice},
         .help = "device",
         .docs = {row(kBeforeLoad,
                      " `0 device ...` | the recorded front end's device (see [Recordings](#recordings)) "
                      "|")}});
    add({.name = "carry",
         .minArgs = 2,
         .maxArgs = 9,
         .time = kBeforeLoadTime,
         .checks = {atFrameZero(), checkCarry},
         .help = "carry ITEM VALUES",
         .docs = {row(kBeforeLoad,
                      " `0 carry ITEM VALUES` | what the engine carried into a recorded run's scene load "
                      "(see [A run's recording](#a-runs-recording)) |")}});
    add({.name = "day",
         .minArgs = 1,
         .maxArgs = 1,
         .time = kBeforeLoadTime,
         .checks = {atFrameZero(), aDay()},
         .help = "day YYYY-MM-DD",
         .docs = {row(kBeforeLoad, " `0 day YYYY-MM-DD` | the day's road the run was played on (a real date) |")}});
    // Not marked beforeLoad, because the date may change at any frame; a line at frame 0 is
    // therefore played like the others too.
    add({.name = "today",
         .minArgs = 1,
         .maxArgs = 1,
         .checks = {aDay()},
         .play = &P::today,
         .recorded = true,
         .help = "today DATE",
         .docs = {row(kBoard,
                      " `today YYYY-MM-DD` | the date the game believes it is (at frame 0: from the start, in "
                      "place of `--day`) |")}});

    // What a recording holds beside the inputs.
    add({.name = "frames",
         .minArgs = 2,
         .maxArgs = 2,
         .time = ActionTime::coded,
         .checks = {checkFrames},
         .help = "frames",
         .docs = {row(kRecordings, " `F frames DT CODE` | the frames' real durations and their coded keys |")}});
    add({.name = "bestrun",
         .minArgs = 1,
         .maxArgs = 1,
         .checks = {eitherWord("yes", "no")},
         .play = &P::bestrun,
         .recorded = true,
         .help = "bestrun",
         .docs = {
             row(kRecordings, " `F bestrun yes|no` | whether the game offered a best run to watch from then on |")}});
    add({.name = "watched",
         .minArgs = 1,
         .maxArgs = 1,
         .checks = {checkWatched},
         .play = &P::watched,
         .help = "watched",
         .docs = {row(kRecordings, " `F watched N` | the game waited N frames there while a best run was watched |")}});
    return t;
}

const std::vector<TimelineAction>& timelineActions() {
    // Built on the first call and never changed afterwards, so references and pointers to its rows
    // stay valid for as long as the program uses them.
    static const std::vector<TimelineAction> t = ActionPlays::table();
    return t;
}

const TimelineAction* findAction(std::string_view name) {
    // std::less<> lets find take the string_view as it is, without building a string. Names must
    // be unique: of two rows with one name, the later would silently replace the earlier in this
    // map.
    static const std::map<std::string, const TimelineAction*, std::less<>> byName = [] {
        std::map<std::string, const TimelineAction*, std::less<>> m;
        for (const TimelineAction& s : timelineActions()) m[s.name] = &s;
        return m;
    }();
    const auto it = byName.find(name);
    // The player dereferences this result without a test in its constructor, apply, script and
    // resolveAll, so the actions it is given must carry verbs found in the table.
    return it == byName.end() ? nullptr : it->second;
}

std::string actionsHelp() {
    std::string played, recorded, beforeLoad;
    auto add = [](std::string& list, const std::string& word) { list += (list.empty() ? "" : ", ") + word; };
    for (const TimelineAction& s : timelineActions()) {
        // Only the first reference row decides. The test for empty docs is needed because rows
        // such as `keyup` have none; these count as played.
        const bool inRecordings = !s.docs.empty() && s.docs[0].where == ActionDocs::recordings;
        add(s.time == ActionTime::beforeLoad ? beforeLoad : inRecordings ? recorded : played, s.help);
        // This lists an action a second time when it also has a form read before the load. `board`
        // appears as `board ...` among the played ones and as `board on` here. The ` on` is fixed,
        // so another action with such a row would be listed with it too.
        for (const ActionDocRow& r : s.docs)
            if (r.where == ActionDocs::beforeLoad && s.time != ActionTime::beforeLoad) add(beforeLoad, s.name + " on");
    }
    const std::string text = "Timeline actions: " + played + "; in recordings " + recorded +
                             "; and at frame 0, before the scene loads: " + beforeLoad + ".";
    // Wrapped at spaces.
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the joining space: a line of 94 takes a word of 5 and ends at exactly 100,
        // while a word of 6 starts the next line. The test for an empty line keeps a word longer
        // than 100 from putting a blank line before itself.
        if (!line.empty() && line.size() + 1 + word.size() > 100) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Steps over the space. After the last word, end is the text's size, so `at` passes it and
        // the loop stops; the line still being filled is added by the return.
        at = end + 1;
    }
    return out + line + "\n";
}

// The cells are stored without their first bar, which is put back here: " `dt S` | ..." becomes "|
// `dt S` | ...". An action can give several rows to one table, as `release` does, and they keep
// their order.
std::vector<std::string> actionDocRows(ActionDocs where) {
    std::vector<std::string> rows;
    for (const TimelineAction& s : timelineActions())
        for (const ActionDocRow& r : s.docs)
            if (r.where == where) rows.push_back("|" + r.cells);
    return rows;
}

}  // namespace zy::app
