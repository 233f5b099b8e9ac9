// Timeline parsing: tokens, quotes, actions and their argument counts.
#include "app/sim/timeline.h"

#include <map>
#include <sstream>
#include <string>

#include "platform/core/errors.h"
#include "platform/io/number_text.h"

namespace zy::sim {

namespace {

// Splits a line into tokens at spaces; double quotes group (and are kept, for splitPath).
std::vector<std::string> tokens(const std::string& line, bool& unterminated) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false, any = false;
    for (char c : line) {
        if (c == '"') {
            inQuote = !inQuote;
            cur += c;
            any = true;
        } else if ((c == ' ' || c == '\t') && !inQuote) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    // An odd number of quotes leaves inQuote set. The count covers the whole line, a trailing
    // comment included, because dropComment runs only afterwards.
    unterminated = inQuote;
    return out;
}

std::string unquote(const std::string& t) {
    std::string out;
    for (char c : t)
        if (c != '"') out += c;
    return out;
}

// '#' starts a comment at the start of any token but the object argument (the third token),
// where "#Tank" names the first active object with that tag.
void dropComment(std::vector<std::string>& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        // A token that opens with a double quote is not a comment. In `10 print #Tank.position #
        // note`, token 2 stays and the list is cut back to three tokens at token 3.
        if (!t[i].empty() && t[i][0] == '#' && i != 2) {
            t.resize(i);
            return;
        }
    }
}

// Both bounds are inclusive. Each entry below has min equal to max, and the count error in
// parseTimeline prints min alone, so a verb with a real range would need that message widened.
struct Shape {
    int min, max;  // argument counts
};

const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> m = {
        {"dt", {1, 1}},       {"click", {1, 1}},      {"press", {1, 1}}, {"release", {1, 1}},
        {"keydown", {1, 1}},  {"keyup", {1, 1}},      {"tap", {1, 1}},   {"setint", {2, 2}},
        {"setstr", {2, 2}},   {"set", {2, 2}},        {"call", {1, 1}},  {"move", {4, 4}},
        {"activate", {1, 1}}, {"deactivate", {1, 1}}, {"ads", {1, 1}},   {"print", {1, 1}},
    };
    return m;
}

}  // namespace

// Dots inside quotes do not split, and the quotes themselves are dropped: `"a.b".position` gives
// `a.b` and `position`.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    bool inQuote = false;
    for (char c : path) {
        if (c == '"')
            inQuote = !inQuote;
        else if (c == '.' && !inQuote) {
            parts.push_back(cur);
            cur.clear();
        } else
            cur += c;
    }
    if (inQuote) throw InputError("unterminated quote in '" + path + "'");
    // The last part is pushed even when it is empty, so the result has at least one part: an empty
    // path gives one empty part, and `a.` gives `a` and an empty one.
    parts.push_back(cur);
    return parts;
}

// Actions come back in file order. Frame numbers are neither sorted nor compared with each other,
// and the first bad line throws, so no partial list is returned.
std::vector<Action> parseTimeline(const std::string& text, const std::string& fileLabel) {
    std::vector<Action> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline cuts at the newline only, so a CRLF file would otherwise leave a carriage return
        // on the last token.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        bool unterminated = false;
        std::vector<std::string> t = tokens(raw, unterminated);
        dropComment(t);
        auto fail = [&](const std::string& why) {
            throw InputError(fileLabel + ":" + std::to_string(lineNo) + ": " + why + " (in \"" + raw + "\")");
        };
        if (unterminated) fail("unterminated quote");
        // Blank and comment-only lines end here. They are already counted in lineNo, so later
        // errors still name the right line.
        if (t.empty()) continue;
        Action a;
        a.line = lineNo;
        a.text = raw;
        const std::string& f = t[0];
        if (!readNumber(f, a.frame) || a.frame < 0)
            fail("a line must start with a frame number (0 or more), not '" + f + "'");
        if (t.size() < 2) fail("missing action after the frame number");
        a.verb = t[1];
        auto it = shapes().find(a.verb);
        if (it == shapes().end()) fail("unknown action '" + a.verb + "'");
        std::vector<std::string> args(t.begin() + 2, t.end());
        // setstr takes the rest of the line as its text.
        if (a.verb == "setstr" && args.size() > 2) {
            // This must come before the count check, which allows setstr two arguments. `3 setstr
            // Name two   words` arrives as three arguments and becomes `Name` and `two words`:
            // unquoted runs of spaces shrink to one, while quoted ones survive.
            std::string joined = args[1];
            for (size_t i = 2; i < args.size(); ++i) joined += " " + args[i];
            args.resize(2);
            args[1] = joined;
        }
        if (static_cast<int>(args.size()) < it->second.min || static_cast<int>(args.size()) > it->second.max)
            fail("'" + a.verb + "' takes " + std::to_string(it->second.min) + " argument" +
                 (it->second.min == 1 ? "" : "s") + ", found " + std::to_string(args.size()));
        // Paths keep their quotes for splitPath; plain arguments lose them.
        const bool pathArg = a.verb == "set" || a.verb == "call" || a.verb == "print";
        for (size_t i = 0; i < args.size(); ++i) a.args.push_back(pathArg && i == 0 ? args[i] : unquote(args[i]));
        if (pathArg) {
            try {
                // The parts are discarded, and the action keeps the quoted path. An error from
                // splitPath carries no file or line, so fail adds them.
                splitPath(a.args[0]);
            } catch (const InputError& e) {
                fail(e.what());
            }
        }
        if (a.verb == "dt") {
            float v = 0;
            // Written as !(v >= 0) so that NaN is refused too; v < 0 would let it through. The
            // number is only checked here, and the action keeps its text.
            if (!readNumber(a.args[0], v) || !(v >= 0))
                fail("'dt' needs a duration in seconds (0 or more), not '" + a.args[0] + "'");
        }
        if (a.verb == "setint") {
            int32_t v = 0;
            if (!readNumber(a.args[1], v)) fail("'setint' needs a 32-bit integer, not '" + a.args[1] + "'");
        }
        if (a.verb == "move") {
            // Argument 0 is the object, so the coordinates are 1 to 3.
            for (size_t i = 1; i < 4; ++i) {
                float v = 0;
                if (!readNumber(a.args[i], v)) fail("'move' needs three numbers x y z, not '" + a.args[i] + "'");
            }
        }
        if (a.verb == "keydown" || a.verb == "keyup" || a.verb == "tap") {
            static const char* keys[] = {"Left", "Right", "Space", "S", "K", "L", "G"};
            bool ok = false;
            // The match is exact, case included. The error text repeats this list by hand, so
            // change both together.
            for (auto* k : keys) ok = ok || a.args[0] == k;
            if (!ok) fail("unknown key '" + a.args[0] + "' (Left, Right, Space, S, K, L or G)");
        }
        if (a.verb == "ads" && a.args[0] != "ready" && a.args[0] != "notready")
            fail("'ads' takes ready or notready, not '" + a.args[0] + "'");
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace zy::sim
