// Timeline parsing: tokens, quotes, actions and their argument counts.
#include "app/session/timeline.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "app/session/board_link.h"
#include "app/session/carry_text.h"
#include "app/session/frame_code.h"
#include "app/session/option_number.h"
#include "app/session/read_file.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/input.h"
#include "platform/foundation/number_text.h"

namespace zy::app {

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
        if (!t[i].empty() && t[i][0] == '#' && i != 2) {
            t.resize(i);
            return;
        }
    }
}

struct Shape {
    int min, max;  // argument counts
};

const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> m = {
        {"dt", {1, 1}},         {"click", {1, 1}},  {"press", {1, 1}},  {"release", {1, 2}}, {"keydown", {1, 1}},
        {"keyup", {1, 1}},      {"tap", {1, 1}},    {"blur", {0, 0}},   {"focus", {0, 0}},   {"setint", {2, 2}},
        {"setstr", {2, 2}},     {"set", {2, 2}},    {"call", {1, 1}},   {"move", {4, 4}},    {"activate", {1, 1}},
        {"deactivate", {1, 1}}, {"ads", {1, 1}},    {"print", {1, 1}},  {"seed", {1, 1}},    {"startint", {2, 2}},
        {"startstr", {2, 2}},   {"frames", {2, 2}}, {"device", {2, 3}}, {"bestrun", {1, 1}}, {"watched", {1, 1}},
        {"carry", {2, 9}},      {"day", {1, 1}},    {"pad", {2, 2}},    {"today", {1, 1}},   {"board", {1, 6}},
        {"type", {1, 1}},
    };
    return m;
}

// `pad <name> <value>`: a button (or `connected`) 0 or 1, the stick from -1 to 1.
void checkPad(const Action& a, const std::function<void(const std::string&)>& fail) {
    const std::string& name = a.args[0];
    const std::string& value = a.args[1];
    if (padButtonFromName(name) || name == "connected") {
        if (value != "0" && value != "1") fail("'pad " + name + "' takes 0 or 1, not '" + value + "'");
        return;
    }
    float f = 0;
    if (!padAxisFromName(name))
        fail("unknown gamepad control '" + name +
             "' (a, start, dpadleft, dpadright, righttrigger, leftx or connected)");
    if (!numberWithin(value, -1.0f, 1.0f, f))
        fail("'pad " + name + "' takes a number from -1 to 1, not '" + value + "'");
}

// The values of an action whose argument count is right; `fail` throws.
void checkValues(const Action& a, const std::function<void(const std::string&)>& fail) {
    const std::string& v = a.verb;
    float f = 0;
    int32_t i = 0;
    uint64_t u = 0;
    if (v == "dt" && !numberWithin(a.args[0], 0.0f, kMaxFrameSeconds, f))
        fail("'dt' needs a duration in seconds from 0 to 1000, not '" + a.args[0] + "'");
    if ((v == "setint" || v == "startint") && !readNumber(a.args[1], i))
        fail("'" + v + "' needs a 32-bit integer, not '" + a.args[1] + "'");
    // The seed and the starting store are read before the scene loads, ahead of frame 0.
    if ((v == "seed" || v == "startint" || v == "startstr" || v == "device" || v == "carry" || v == "day") &&
        a.frame != 0)
        fail("'" + v + "' applies before the scene loads: write it at frame 0");
    if (v == "seed" && !readNumber(a.args[0], u))
        fail("'seed' needs a whole number (0 or more), not '" + a.args[0] + "'");
    if (v == "release" && a.args.size() == 2 && a.args[1] != "away")
        fail("'release' takes an object and, for a release away from it (no click), away; not '" + a.args[1] + "'");
    if (v == "move")
        for (size_t k = 1; k < 4; ++k)
            if (!numberWithin(a.args[k], -kMaxCoordinate, kMaxCoordinate, f))
                fail("'move' needs three numbers x y z from -1000000 to 1000000, not '" + a.args[k] + "'");
    if ((v == "keydown" || v == "keyup" || v == "tap") && !keyFromName(a.args[0]))
        fail("unknown key '" + a.args[0] + "' (Left, Right, Space, S, K, L, G, P, Escape, Enter, A, D or W)");
    if (v == "pad") checkPad(a, fail);
    if (v == "frames") {
        const auto n = countFrames(a.args[1]);
        if (!numberWithin(a.args[0], 0.0f, kMaxFrameSeconds, f) || !n)
            fail("'frames' needs a frame time in seconds from 0 to 1000 and the frames' code");
        if (a.frame + static_cast<int64_t>(*n) > kMaxTimelineFrame)
            fail("'frames' reaches beyond frame " + std::to_string(kMaxTimelineFrame) + ", a recording's last");
    }
    if (v == "carry") {
        CarryOver c;
        std::string why;
        if (!readCarry(a.args, c, why)) fail(why);
    }
    if ((v == "day" || v == "today") && !isDay(a.args[0]))
        fail("'" + v + "' needs a date YYYY-MM-DD, not '" + a.args[0] + "'");
    if (v == "board") {
        BoardDesk desk;
        std::string why;
        if (!applyBoardLine(desk, a.args, why)) fail(why);
    }
    if (v == "device" &&
        ((a.args[0] != "keyboard" && a.args[0] != "touch") || (a.args[1] != "quit" && a.args[1] != "noquit") ||
         (a.args.size() > 2 && a.args[2] != "vibrate" && a.args[2] != "novibrate")))
        fail("'device' takes keyboard or touch, then quit or noquit, then vibrate or novibrate; not '" + a.args[0] +
             " " + a.args[1] + (a.args.size() > 2 ? " " + a.args[2] : "") + "'");
    if (v == "bestrun" && a.args[0] != "yes" && a.args[0] != "no")
        fail("'bestrun' takes yes or no, not '" + a.args[0] + "'");
    if (v == "watched" && (!readNumber(a.args[0], i) || i < 1))
        fail("'watched' needs a number of frames (1 or more), not '" + a.args[0] + "'");
    if (v == "ads" && a.args[0] != "ready" && a.args[0] != "notready")
        fail("'ads' takes ready or notready, not '" + a.args[0] + "'");
}

}  // namespace

bool isDay(const std::string& t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9') return false;
    const int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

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
    parts.push_back(cur);
    return parts;
}

std::vector<Action> parseTimeline(const std::string& text, const std::string& fileLabel) {
    std::vector<Action> out;
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (lines > kMaxTimelineLines + 1)
        throw InputError(fileLabel + ": too many lines: a timeline holds at most " + std::to_string(kMaxTimelineLines) +
                         " lines, this has " + std::to_string(lines - 1));
    out.reserve(lines);
    std::string raw;
    int lineNo = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        raw.assign(text, at, end - at);
        at = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        bool unterminated = false;
        std::vector<std::string> t = tokens(raw, unterminated);
        dropComment(t);
        auto fail = [&](const std::string& why) {
            throw InputError(fileLabel + ":" + std::to_string(lineNo) + ": " + why + " (in \"" + raw + "\")");
        };
        if (unterminated) fail("unterminated quote");
        if (t.empty()) continue;
        Action a;
        a.line = lineNo;
        a.text = raw;
        const std::string& f = t[0];
        if (!readNumber(f, a.frame) || a.frame < 0 || a.frame >= kMaxTimelineFrame)
            fail("a line must start with a frame number from 0 to " + std::to_string(kMaxTimelineFrame - 1) +
                 ", not '" + f + "'");
        if (t.size() < 2) fail("missing action after the frame number");
        a.verb = t[1];
        auto it = shapes().find(a.verb);
        if (it == shapes().end()) fail("unknown action '" + a.verb + "'");
        std::vector<std::string> args(t.begin() + 2, t.end());
        // setstr and startstr take the rest of the line as their text.
        if ((a.verb == "setstr" || a.verb == "startstr") && args.size() > 2) {
            std::string joined = args[1];
            for (size_t i = 2; i < args.size(); ++i) joined += " " + args[i];
            args.resize(2);
            args[1] = joined;
        }
        if (static_cast<int>(args.size()) < it->second.min || static_cast<int>(args.size()) > it->second.max) {
            const std::string count = it->second.min == it->second.max
                                          ? std::to_string(it->second.min)
                                          : std::to_string(it->second.min) + " or " + std::to_string(it->second.max);
            fail("'" + a.verb + "' takes " + count + " argument" + (it->second.max == 1 ? "" : "s") + ", found " +
                 std::to_string(args.size()));
        }
        // Paths keep their quotes for splitPath; plain arguments lose them.
        const bool pathArg = a.verb == "set" || a.verb == "call" || a.verb == "print";
        for (size_t i = 0; i < args.size(); ++i) a.args.push_back(pathArg && i == 0 ? args[i] : unquote(args[i]));
        if (pathArg) {
            try {
                splitPath(a.args[0]);
            } catch (const InputError& e) {
                fail(e.what());
            }
        }
        checkValues(a, fail);
        if (a.verb == "frames") a.codedFrames = static_cast<uint32_t>(*countFrames(a.args[1]));
        out.push_back(std::move(a));
    }
    return out;
}

std::string readTimelineText(const std::string& path) {
    std::string text, why;
    const bool ok = path == "-" ? readBounded(std::cin, kMaxTimelineBytes, text, why)
                                : readRegularFile(path, kMaxTimelineBytes, text, why);
    if (!ok) throw InputError("cannot read the timeline " + path + ": " + why);
    return text;
}

std::string timelineLabel(const std::string& path) { return path == "-" ? "(stdin)" : path; }

std::vector<Action> readTimeline(const std::string& path) {
    return parseTimeline(readTimelineText(path), timelineLabel(path));
}

std::optional<std::string> quoteArgument(const std::string& text) {
    if (text.find_first_of("\"\r\n") != std::string::npos) return std::nullopt;
    if (!text.empty() && text.find_first_of(" \t#") == std::string::npos) return text;
    return "\"" + text + "\"";
}

}  // namespace zy::app
