// Timeline parsing: tokens, quotes, and each line read and checked by its action's row (timeline_actions.h).
#include "app/session/timeline.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "app/session/read_file.h"
#include "app/session/timeline_actions.h"
#include "platform/foundation/errors.h"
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
            // Quotes only switch splitting on and off; they stay in the token. Setting any here
            // lets "" count as a token although it holds no text, so an empty argument can be
            // written.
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
    // A token ends only outside quotes, so an open quote swallows the rest of the line into the
    // last token; the caller must reject the line.
    unterminated = inQuote;
    return out;
}

// Drops every double quote, not just an outer pair: a"b c"d becomes ab cd.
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
        // The test sees the token with its quotes still on, so a quoted "#5" is an argument while
        // a bare #5 in fourth place cuts the line there. Index 2 is exempt even when a comment was
        // meant.
        if (!t[i].empty() && t[i][0] == '#' && i != 2) {
            t.resize(i);
            return;
        }
    }
}

}  // namespace

bool isDay(const std::string& t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    // Checking the digits first means std::stoi below gets only short runs of digits and cannot
    // throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9') return false;
    const int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The day is at least 1 by now. 2024-02-29 passes as 28 + 1, while 1900-02-29 fails because
    // 1900 divides by 100 but not by 400.
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Dots inside quotes belong to the name: "A.B".C.x gives A.B, C and x. Empty parts are kept, so
// the result has at least one part, even for an empty path.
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
    // The count is newlines plus one, so a text whose last line ends in a newline counts one
    // extra; the + 1 allows for it. Checking first also bounds the reserve below.
    if (lines > kMaxTimelineLines + 1)
        throw InputError(fileLabel + ": too many lines: a timeline holds at most " + std::to_string(kMaxTimelineLines) +
                         " lines, this has " + std::to_string(lines - 1));
    out.reserve(lines);
    std::string raw;
    int lineNo = 0;
    for (size_t at = 0; at < text.size();) {
        // Without a further newline, find gives npos and min turns it into the text's size; at
        // then passes the end and the loop stops.
        const size_t end = std::min(text.find('\n', at), text.size());
        raw.assign(text, at, end - at);
        at = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        bool unterminated = false;
        std::vector<std::string> t = tokens(raw, unterminated);
        dropComment(t);
        // This always throws, and the code after each call relies on that: row, for one, is used
        // without another null test.
        auto fail = [&](const std::string& why) {
            throw InputError(fileLabel + ":" + std::to_string(lineNo) + ": " + why + " (in \"" + raw + "\")");
        };
        // Quotes were paired over the whole line before the comment was cut, so an odd quote
        // inside a comment is refused too.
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
        const TimelineAction* row = findAction(a.verb);
        if (!row) fail("unknown action '" + a.verb + "'");
        std::vector<std::string> args(t.begin() + 2, t.end());
        // setstr and startstr take the rest of the line as their text.
        if (row->restIsText && args.size() > 2) {
            // Tokens are joined with one space, so wider gaps survive only inside quotes. The
            // joining comes before the count check, which then sees two arguments.
            std::string joined = args[1];
            for (size_t i = 2; i < args.size(); ++i) joined += " " + args[i];
            args.resize(2);
            args[1] = joined;
        }
        if (static_cast<int>(args.size()) < row->minArgs || static_cast<int>(args.size()) > row->maxArgs) {
            const std::string count = row->minArgs == row->maxArgs
                                          ? std::to_string(row->minArgs)
                                          : std::to_string(row->minArgs) + " or " + std::to_string(row->maxArgs);
            fail("'" + a.verb + "' takes " + count + " argument" + (row->maxArgs == 1 ? "" : "s") + ", found " +
                 std::to_string(args.size()));
        }
        // Paths keep their quotes for splitPath; plain arguments lose them.
        for (size_t i = 0; i < args.size(); ++i) a.args.push_back(row->pathArg && i == 0 ? args[i] : unquote(args[i]));
        if (row->pathArg) {
            try {
                splitPath(a.args[0]);
            } catch (const InputError& e) {
                fail(e.what());
            }
        }
        if (!row->checks.empty()) {
            const ActionFail failing = fail;
            for (const ActionCheck& check : row->checks) check(a, failing);
        }
        // Actions stay in the order of the text; nothing here sorts them by frame.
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
    // An empty text needs quotes or it would yield no token, a space or tab would split it, and a
    // leading # could start a comment. Ali stays bare, while Ali Veli is quoted and read back as
    // one argument.
    if (!text.empty() && text.find_first_of(" \t#") == std::string::npos) return text;
    return "\"" + text + "\"";
}

}  // namespace zy::app
