// The game's exchanges with the board.
#include "app/session/board_link.h"

#include <nlohmann/json.hpp>

#include "app/session/day_road.h"
#include "app/session/timeline.h"
#include "game/flow/day_road_board.h"
#include "platform/foundation/number_text.h"

namespace zy::app {

namespace {

using Status = BoardDesk::Status;

// Carries runs and questions to the online board and turns what comes back into text lines such as
// "board send sent", which applyBoardLine() reads into a BoardDesk. Each request takes a ticket
// and leaves an entry in pending_; deliver(), called with the frame number, matches replies to
// entries and lets answer() write the lines. An accepted run is then followed with status
// questions until it is ranked, refused or asked about too often. A run that fails for a passing
// reason goes into the outbox, from which sendKept() submits it again.
constexpr int kTopRows = 10, kYesterdayRows = 3;
constexpr int64_t kAskEvery = 120;  // frames between questions about a sent run's verdict
// Counts replies that settle nothing: with 120 frames before each question, a run is followed for
// at least 60 * 120 = 7200 frames.
constexpr int kAskAtMost = 60;
// Marks a text as a kept run. Changing it makes readKept() refuse the texts already in an outbox,
// and sendKept() then removes them.
constexpr const char* kKeptHead = "zirhli-yol unsent run\n";

// Read in both directions, by statusWord() and statusOf(); a status without an entry here would be
// written as "none".
const std::pair<Status, const char*> kWords[] = {
    {Status::none, "none"},       {Status::working, "working"}, {Status::sent, "sent"},
    {Status::ranked, "ranked"},   {Status::queued, "queued"},   {Status::refused, "refused"},
    {Status::offline, "offline"}, {Status::slow, "slow"},       {Status::failed, "failed"},
};

// A text from the board as a line can hold it: no double quote, no control character, at most
// `max` bytes (cut at a letter's start).
std::string lineSafe(const std::string& s, size_t max = 64) {
    std::string out;
    for (unsigned char ch : s) {
        // A line break in the board's text becomes a space, so it cannot end the line early and
        // start another.
        if (ch < 0x20 || ch == 0x7f) ch = ' ';
        if (ch == '"') ch = '\'';
        out += static_cast<char>(ch);
    }
    if (out.size() > max) {
        // Bytes of the form 10xxxxxx continue a UTF-8 letter. With max 64 and a two-byte letter at
        // bytes 63 and 64, the cut moves back to 63 and the letter is dropped whole.
        size_t cut = max;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";  // appended apart (GCC 12 misreads "…" + a temporary, -Wrestrict)
    out += lineSafe(s);
    out += '"';
    return out;
}

// Goes byte by byte, so a letter outside ASCII becomes several escapes: "ş" (C5 9F) gives
// "%C5%9F". The unsigned type keeps the shift below within the hex table.
std::string urlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : s) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~')
            out += static_cast<char>(ch);
        else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

// The JSON of a reply, or null when it is none.
nlohmann::json parsed(const std::string& body) {
    // The false turns exceptions off: a body that is no JSON comes back discarded and is made
    // null, in which textOf() and numberOf() find no key.
    auto j = nlohmann::json::parse(body, nullptr, false);
    return j.is_discarded() ? nlohmann::json() : j;
}

// Takes whole numbers as text too, so an id sent as 17 reads "17"; a missing key or another type
// gives an empty string.
std::string textOf(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return {};
    const auto& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return {};
}

// Gives 0 for a missing or non-integer value, which is why the place lines are written only for a
// rank above 0.
int64_t numberOf(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return 0;
    return j[key].get<int64_t>();
}

// A network trouble's status: nothing answered, or too slowly.
Status troubleOf(int status) { return status == BoardReply::kTooSlow ? Status::slow : Status::offline; }
// A submission that may go later: no answer, a busy board, or no board where one was looked for
// (404: a page's origin that serves no board).
bool transient(int status) { return status <= 0 || status == 404 || status == 429 || status >= 500; }

// Three header lines, then the recording: "zirhli-yol unsent run", "5200", "Ayşe". The recording
// comes last because it may hold line breaks itself; the name must hold none.
std::string keptText(const std::string& recording, int32_t total, const std::string& name) {
    return kKeptHead + std::to_string(total) + "\n" + name + "\n" + recording;
}

// Undoes keptText(): `a` is the line break after the total, `b` the one after the name, and the
// rest is the recording. The outputs are filled before the last check, so use them only when this
// returns true.
bool readKept(const std::string& text, int32_t& total, std::string& name, std::string& recording) {
    const std::string head(kKeptHead);
    if (text.compare(0, head.size(), head) != 0) return false;
    const size_t a = text.find('\n', head.size());
    if (a == std::string::npos) return false;
    const size_t b = text.find('\n', a + 1);
    if (b == std::string::npos) return false;
    name = text.substr(a + 1, b - a - 1);
    recording = text.substr(b + 1);
    return readNumber(text.substr(head.size(), a - head.size()), total) && boardName(name).has_value();
}

}  // namespace

const char* statusWord(Status s) {
    for (const auto& [st, w] : kWords)
        if (st == s) return w;
    return "none";
}

std::optional<Status> statusOf(const std::string& word) {
    for (const auto& [st, w] : kWords)
        if (word == w) return st;
    return std::nullopt;
}

// Takes the words after "board", already split: {"row", "today", "1", "5200", "17", "Ayşe"}. Each
// form is matched with its exact number of parts, so a known word with too few or too many ends at
// the last error.
bool applyBoardLine(BoardDesk& desk, const std::vector<std::string>& a, std::string& why) {
    auto bad = [&](const std::string& w) {
        why = w;
        return false;
    };
    if (a.empty()) return bad("'board' needs what it says: on, send, read, row or place");
    const std::string& what = a[0];
    if (what == "on" && a.size() == 1) {
        desk.setAvailable(true);
        return true;
    }
    if (what == "send" && (a.size() == 2 || a.size() == 3)) {
        const auto s = statusOf(a[1]);
        if (!s) return bad("'board send' needs a status (none, working, sent, ...), not '" + a[1] + "'");
        desk.sendStatus = *s;
        // Without a detail the old one is cleared, so the reason of an earlier refusal does not
        // stay beside a new status.
        desk.sendDetail = a.size() == 3 ? a[2] : std::string();
        return true;
    }
    if (what == "read" && a.size() == 3) {
        const auto s = statusOf(a[1]);
        if (!s) return bad("'board read' needs a status (none, working, sent, ...), not '" + a[1] + "'");
        desk.readStatus = *s;
        desk.day = a[2];
        // Only the opening "working" empties the lists; the "sent" that follows today's rows has
        // to leave them standing.
        if (*s == Status::working) {
            desk.today.clear();
            desk.yesterday.clear();
        }
        return true;
    }
    if (what == "row" && a.size() == 6) {
        BoardRow r;
        if (a[1] != "today" && a[1] != "yesterday")
            return bad("'board row' is of today or yesterday, not '" + a[1] + "'");
        if (!readNumber(a[2], r.rank) || !readNumber(a[3], r.total)) return bad("'board row' needs a rank and a total");
        r.id = a[4];
        r.name = a[5];
        auto& rows = a[1] == "today" ? desk.today : desk.yesterday;
        // Rows past the tenth are dropped without an error, so a long reply cannot grow the list.
        if (rows.size() < static_cast<size_t>(kTopRows)) rows.push_back(std::move(r));
        return true;
    }
    if (what == "place" && a.size() == 3) {
        if (!readNumber(a[1], desk.place) || !readNumber(a[2], desk.placeTotal))
            return bad("'board place' needs a rank and a total");
        return true;
    }
    return bad("'board " + what + "' does not read: see on, send, read, row, place");
}

// Trims the outer spaces and counts letters, not bytes: " Ayşe " gives "Ayşe", 4 letters in 5
// bytes. A blank text, a letter the game does not allow or more than 16 letters gives nullopt.
std::optional<std::string> boardName(const std::string& text) {
    const size_t from = text.find_first_not_of(' '), to = text.find_last_not_of(' ');
    if (from == std::string::npos) return std::nullopt;
    const std::string name = text.substr(from, to - from + 1);
    int letters = 0;
    for (size_t i = 0; i < name.size(); ++letters) {
        const size_t n = game::harfBoyu(static_cast<unsigned char>(name[i]));
        if (!game::adHarfi(name.substr(i, n))) return std::nullopt;  // the game's own letters for a name
        i += n;
    }
    if (letters > 16) return std::nullopt;
    return name;
}

// `wait` is passed to each take() of the client; when set, deliver() holds until the requests sent
// so far have their replies.
BoardLink::BoardLink(std::unique_ptr<BoardClient> client, std::unique_ptr<Outbox> outbox, bool wait)
    : client_(std::move(client)), outbox_(std::move(outbox)), wait_(wait) {}

// pending_ keeps what a reply does not carry: its kind, an id in `arg` (of the outbox entry or the
// run), and for a fresh submission the text to keep if it fails.
void BoardLink::request(Kind kind, const std::string& method, const std::string& target, const std::string& body,
                        const std::string& arg, const std::string& text) {
    const uint64_t t = nextTicket_++;
    pending_[t] = Pending{kind, arg, text};
    client_->send(BoardRequest{t, method, target, body});
}

std::vector<std::string> BoardLink::send(const std::string& recording, int32_t total, const std::string& name,
                                         const std::string& key) {
    // Made before the answer is known, because only answer() can tell whether the run must go into
    // the outbox. The device key is left out of it; sendKept() is given the key anew.
    const std::string text = keptText(recording, total, name);
    request(Kind::submit, "POST",
            "/api/runs?name=" + urlEncode(name) + "&total=" + std::to_string(total) + "&key=" + urlEncode(key),
            recording, {}, text);
    return {"board send working"};
}

// Entries stay in the outbox while their request is under way; answer() removes them once the
// board has settled them.
void BoardLink::sendKept(const std::string& key) {
    for (const auto& [id, text] : outbox_->list()) {
        bool waiting = false;
        // A kept run whose reply is still awaited is skipped, so calling this again does not
        // submit it twice.
        for (const auto& [t, p] : pending_) waiting = waiting || (p.kind == Kind::keptSubmit && p.arg == id);
        if (waiting) continue;
        int32_t total = 0;
        std::string name, recording;
        if (!readKept(text, total, name, recording)) {
            outbox_->remove(id);  // not one of ours whole: nothing could send it
            continue;
        }
        request(Kind::keptSubmit, "POST",
                "/api/runs?name=" + urlEncode(name) + "&total=" + std::to_string(total) + "&key=" + urlEncode(key),
                recording, id);
    }
}

std::vector<std::string> BoardLink::read(const std::string& today) {
    // Remembered for the replies: answer() names this day in its lines and compares the player's
    // latest run with it.
    day_ = today;
    request(Kind::board, "GET", "/api/board?day=" + today + "&limit=" + std::to_string(kTopRows));
    request(Kind::yesterday, "GET", "/api/board?day=" + dayBefore(today) + "&limit=" + std::to_string(kYesterdayRows));
    const std::string mine = outbox_->mine();
    // The id becomes one segment of the path, so one holding a space or a path or query sign is
    // not asked about.
    if (!mine.empty() && mine.find_first_of(" /?#") == std::string::npos)
        request(Kind::runOf, "GET", "/api/runs/" + urlEncode(mine));
    return {"board read working " + today};
}

std::vector<std::string> BoardLink::fetch(const std::string& id) {
    request(Kind::recording, "GET", "/api/runs/" + urlEncode(id) + "/recording", {}, id);
    // "-" stands in for a day not yet known, since applyBoardLine() takes "read" only with exactly
    // three parts.
    return {"board read working " + (day_.empty() ? std::string("-") : day_)};
}

BoardLink::Delivery BoardLink::deliver(int64_t frame) {
    Delivery out;
    // A negative askAgainAt_ means a question is already out, so it is not repeated every frame;
    // answer() sets the next time. Asking before take() lets a waiting client answer within this
    // same call.
    if (following_ && frame >= askAgainAt_ && askAgainAt_ >= 0) {
        askAgainAt_ = -1;
        request(Kind::status, "GET", "/api/runs/" + urlEncode(*following_), {}, *following_);
    }
    for (const BoardReply& r : client_->take(wait_)) {
        auto it = pending_.find(r.ticket);
        if (it == pending_.end()) continue;
        // Moved out before erase() destroys the entry. A second reply with the same ticket then
        // finds nothing and is passed over.
        const Pending p = std::move(it->second);
        pending_.erase(it);
        answer(r, p, out, frame);
    }
    return out;
}

void BoardLink::answer(const BoardReply& r, const Pending& p, Delivery& out, int64_t frame) {
    const nlohmann::json j = parsed(r.body);
    const bool ok = r.status >= 200 && r.status < 300;
    // One run is followed at a time: a newly accepted one takes the place of the last and starts
    // the count again. Accepted at frame 1000, it is first asked about at 1120.
    auto follow = [&](const std::string& id) {
        following_ = id;
        asked_ = 0;
        askAgainAt_ = frame + kAskEvery;
    };
    switch (p.kind) {
        case Kind::submit:
            // The id is needed as well as the 2xx status, since without it there is no run to ask
            // about later.
            if (ok && !textOf(j, "id").empty()) {
                out.lines.push_back("board send sent");
                follow(textOf(j, "id"));
            } else if (transient(r.status)) {
                outbox_->add(p.text);  // kept: it goes when the network is back
                out.lines.push_back(std::string("board send ") +
                                    (r.status == BoardReply::kTooSlow ? "slow" : "queued"));
            } else {
                // The board's own words are preferred; without them the line gives the status,
                // such as "HTTP 400".
                const std::string err = textOf(j, "error");
                out.lines.push_back("board send refused " +
                                    quoted(err.empty() ? "HTTP " + std::to_string(r.status) : err));
            }
            break;
        case Kind::keptSubmit:
            // Removed once accepted or turned down for good, as with a 400; after a 503 or no
            // answer it stays for the next sendKept().
            if (ok || !transient(r.status)) outbox_->remove(p.arg);
            if (ok && !textOf(j, "id").empty()) follow(textOf(j, "id"));
            break;
        case Kind::status: {
            const std::string st = textOf(j, "status");
            if (ok && st == "ranked") {
                following_.reset();
                // Stored so that a later read() can ask for this run's place.
                outbox_->setMine(p.arg);
                const int64_t rank = numberOf(j, "rank");
                out.lines.push_back("board send ranked");
                if (rank > 0) out.lines.push_back("board place " + std::to_string(rank) + " " + textOf(j, "total"));
            } else if (ok && st == "refused") {
                following_.reset();
                out.lines.push_back("board send refused " + quoted(textOf(j, "reason")));
            } else if (++asked_ < kAskAtMost) {
                askAgainAt_ = frame + kAskEvery;  // pending, or no answer now: ask again later
            } else {
                // Given up after the sixtieth unsettled reply, without a line, so the desk keeps
                // the status it had.
                following_.reset();
            }
            break;
        }
        case Kind::board:
        case Kind::yesterday: {
            const bool today = p.kind == Kind::board;
            if (!ok) {
                // Only today's failure is told; yesterday's list simply stays empty. Status 0
                // gives "offline", -1 "slow", and an HTTP error such as 500 "failed".
                if (today)
                    out.lines.push_back(std::string("board read ") +
                                        statusWord(r.status <= 0 ? troubleOf(r.status) : Status::failed) + " " + day_);
                break;
            }
            // A reply without a "runs" array counts as an empty board. The conditional makes a
            // temporary, which the const reference keeps alive through the loop.
            const auto& runs =
                j.is_object() && j.contains("runs") && j["runs"].is_array() ? j["runs"] : nlohmann::json::array();
            for (const auto& row : runs) {
                const std::string id = lineSafe(textOf(row, "id"), 40);
                // The id stands unquoted in the line, where a space would split it and give the
                // row seven parts instead of six. Control characters have become spaces by now, so
                // they rule a row out too.
                if (id.empty() || id.find(' ') != std::string::npos) continue;
                out.lines.push_back(std::string("board row ") + (today ? "today " : "yesterday ") +
                                    std::to_string(numberOf(row, "rank")) + " " +
                                    std::to_string(numberOf(row, "total")) + " " + id + " " +
                                    quoted(textOf(row, "name")));
            }
            // Comes after the rows, so the reading is marked complete only when they are in.
            if (today) out.lines.push_back("board read sent " + (day_.empty() ? std::string("-") : day_));
            break;
        }
        case Kind::runOf:  // the place of the player's latest ranked run, when it is on this day's board
            // The day is compared because the latest ranked run may belong to an earlier day,
            // whose rank says nothing about this board.
            if (ok && textOf(j, "status") == "ranked" && numberOf(j, "rank") > 0 && textOf(j, "day") == day_)
                out.lines.push_back("board place " + std::to_string(numberOf(j, "rank")) + " " + textOf(j, "total"));
            break;
        case Kind::recording:
            if (ok) {
                // The body is handed on as it came, not as a line; the label carries the run's id
                // from fetch().
                out.watch = r.body;
                out.watchLabel = "the board's run " + p.arg;
                out.lines.push_back("board read sent " + (day_.empty() ? std::string("-") : day_));
            } else {
                out.lines.push_back(std::string("board read ") +
                                    statusWord(r.status <= 0 ? troubleOf(r.status) : Status::failed) + " " +
                                    (day_.empty() ? std::string("-") : day_));
            }
            break;
    }
}

}  // namespace zy::app
