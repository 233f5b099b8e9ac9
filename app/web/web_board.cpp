// The page's board client (fetch), its outbox (localStorage) and the name prompt.
#include "app/web/web_board.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/web/page_storage.h"

namespace zy::web {

namespace {

constexpr const char* kOutboxItem = "zirhli-yol/unsent-runs";
constexpr const char* kMineItem = "zirhli-yol/board-mine";
// Milliseconds for the whole exchange, the body included: the timer is cleared only once the text
// has been read or the fetch has failed.
constexpr int kTimeoutMs = 8000;

// The replies that came back, handed over by the page's fetch callbacks (zy_board_reply).
std::deque<app::BoardReply>& replies() {
    // One queue for the page, because zy_board_reply is a plain C function with no client to hand
    // a reply to. It is made on first use and filled in order of arrival, which need not be the
    // order of sending; the ticket tells which request a reply answers.
    static std::deque<app::BoardReply> r;
    return r;
}

// clang-format off (the bodies are JavaScript)
// Starts a fetch; its end calls _zy_board_reply(ticket, status, body). Status 0: nothing answered
// (no network, a refused connection), -1: no answer within the timeout.
EM_JS(void, zy_board_fetch, (double ticket, const char* method, const char* url, const char* body, int timeoutMs), {
    var m = UTF8ToString(method), u = UTF8ToString(url), b = UTF8ToString(body);
    var ctl = typeof AbortController != "undefined" ? new AbortController() : null;
    var slow = false;
    var timer = setTimeout(
        function() {
            // Set before the abort, whose rejection lands in the catch below: the flag is what
            // tells a timeout (-1) from a dead network (0). Without AbortController the fetch runs
            // on, and a late answer still comes with its own status.
            slow = true;
            if (ctl) ctl.abort();
        },
        timeoutMs);
    var reply = function(status, text) {
        clearTimeout(timer);
        // lengthBytesUTF8 leaves out the closing zero, hence the + 1.
        var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
        stringToUTF8(text, p, n);
        _zy_board_reply(ticket, status, p);  // which frees it
    };
    var init = {method : m, signal : ctl ? ctl.signal : undefined, cache : "no-store"};
    if (m == "POST") {
        // Only a POST carries a body, as fetch rejects a GET that has one. text/plain is among the
        // types a browser sends to another origin without a preflight request, which matters when
        // the base names one.
        init.body = b;
        init.headers = {"Content-Type" : "text/plain; charset=utf-8"};
    }
    fetch(u, init)
        .then(function(res) { return res.text().then(function(t) { reply(res.status, t); }); })
        .catch(function() { reply(slow ? -1 : 0, ""); });
});
// Returns null when the player cancels and a malloc'd string, perhaps empty, when they confirm;
// the caller frees it.
EM_JS(char*, zy_board_prompt, (const char* question), {
    var a = window.prompt(UTF8ToString(question), "");
    if (a == null) return 0;
    var n = lengthBytesUTF8(a) + 1, p = _malloc(n);
    stringToUTF8(a, p, n);
    return p;
});
// clang-format on

class FetchBoardClient final : public app::BoardClient {
public:
    explicit FetchBoardClient(std::string base) : base_(std::move(base)) {}
    void send(app::BoardRequest r) override {
        // The script copies the strings before the call returns, so the temporary URL and `r` need
        // not outlive it. The ticket crosses as a double, exact up to 2^53.
        zy_board_fetch(static_cast<double>(r.ticket), r.method.c_str(), (base_ + r.target).c_str(), r.body.c_str(),
                       kTimeoutMs);
    }
    std::vector<app::BoardReply> take(bool) override {
        std::vector<app::BoardReply> out(replies().begin(), replies().end());
        replies().clear();
        return out;
    }

private:
    std::string base_;
};

// The kept runs as one JSON document: [[id, text], ...].
class LocalStorageOutbox final : public app::Outbox {
public:
    std::vector<std::pair<std::string, std::string>> list() override {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : read())
            if (e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_string())
                out.push_back({e[0].get<std::string>(), e[1].get<std::string>()});
        return out;
    }
    void add(const std::string& text) override {
        nlohmann::json all = read();
        uint64_t next = 1;
        for (const auto& e : all)
            if (e.is_array() && !e.empty() && e[0].is_string())
                next = std::max<uint64_t>(next, std::strtoull(e[0].get<std::string>().c_str(), nullptr, 10) + 1);
        // The id is one above the highest kept: "3" and "5" give "6", and an emptied list starts
        // again at "1". Past 16 runs the oldest, at the front, are dropped.
        all.push_back({std::to_string(next), text});
        while (all.size() > 16) all.erase(all.begin());
        write(all);
    }
    void remove(const std::string& id) override {
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& e : read())
            if (!(e.is_array() && !e.empty() && e[0] == id)) kept.push_back(e);
        write(kept);
    }

    std::string mine() override {
        std::string text, why;
        return storageGet(kMineItem, text, why) == StorageRead::Found ? text : std::string();
    }
    void setMine(const std::string& id) override {
        std::string why;
        storageSet(kMineItem, id, why);
    }

private:
    static nlohmann::json read() {
        std::string text, why;
        if (storageGet(kOutboxItem, text, why) != StorageRead::Found) return nlohmann::json::array();
        // With exceptions off, text that does not parse gives a discarded value, which is no array
        // and so reads as an empty list.
        auto j = nlohmann::json::parse(text, nullptr, false);
        return j.is_array() ? j : nlohmann::json::array();
    }
    static void write(const nlohmann::json& all) {
        std::string why;
        // On failure the item keeps its former list: a run being added is not in it, one being
        // removed still is.
        if (!storageSet(kOutboxItem, all.dump(), why)) consoleWarn("zirhli: the unsent runs are not kept: " + why);
    }
};

}  // namespace

std::unique_ptr<app::BoardClient> makeFetchBoardClient(const std::string& base) {
    return std::make_unique<FetchBoardClient>(base);
}

std::unique_ptr<app::Outbox> makeLocalStorageOutbox() { return std::make_unique<LocalStorageOutbox>(); }

std::optional<std::string> askBoardName(const std::string& language) {
    const char* q = language == "en" ? "Your name on the leaderboard (1 to 16 letters, digits, spaces, - _ .):"
                                     : "Sıralamadaki adın (1-16 harf, rakam, boşluk, - _ .):";
    char* a = zy_board_prompt(q);
    if (!a) return std::nullopt;
    std::string out = a;
    std::free(a);
    return out;
}

}  // namespace zy::web

// The page's fetch came back (see zy_board_fetch).
// `body` was malloc'd by the page: freed here.
extern "C" EMSCRIPTEN_KEEPALIVE void zy_board_reply(double ticket, int status, char* body) {
    zy::app::BoardReply r;
    r.ticket = static_cast<uint64_t>(ticket);
    r.status = status;
    // A std::string must not be built from null; the copy is made before the buffer is freed.
    r.body = body ? body : "";
    std::free(body);
    zy::web::replies().push_back(std::move(r));
}
