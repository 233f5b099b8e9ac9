// The board's API handlers.
#include "app/board/api.h"

#include <openssl/evp.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "app/board/names.h"
#include "app/board/workers.h"

namespace zy::board {

namespace {

using nlohmann::json;

// Answers the board's requests and keeps a sender from submitting too often. Api::handle passes a
// request to route, which picks a handler by path and method; the handlers check their parameters,
// call the store and build a Response. Bad input becomes a 4xx answer on the spot, while
// exceptions thrown by the handlers are turned into 503 or 500 in route. A submission is only
// queued here: it answers with an id, and the client reads the status later under that id.
// RateLimit keeps its table under a mutex, so several threads may submit at once.
Response jsonResponse(int status, const json& j) {
    Response r;
    r.status = status;
    // Bytes that are not valid UTF-8 are replaced, since a strict dump would throw, and route also
    // builds answers inside its catch blocks, where nothing would catch that.
    r.body = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return r;
}

const std::string* param(const Request& r, const std::string& name) {
    const auto it = r.params.find(name);
    // The pointer leads into the request's own map, so it holds only as long as the request. For a
    // name given twice, which value is found is unspecified.
    return it == r.params.end() ? nullptr : &it->second;
}

// Takes digits only, so a sign, a space or "12a" fails, while "007" reads as 7. Both bounds are
// included, and out is written only on success.
bool readInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool validKey(const std::string& k) {
    if (k.size() < 16 || k.size() > 128) return false;
    // The cast matters: isalnum is undefined for the negative values a plain char can hold.
    for (char c : k)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// The division drops the milliseconds: 1500 gives 1970-01-01T00:00:01Z. gmtime_r fills a local tm,
// so threads do not share a buffer.
std::string isoTime(int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

}  // namespace

std::string sha256Hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        // The high half of the byte goes first: 0x3f gives "3", then "f".
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

Response errorResponse(int status, const std::string& message) {
    return jsonResponse(status, json{{"error", message}});
}

RateLimit::RateLimit(int perMinute, Clock clock, size_t maxAddresses)
    : perMinute_(perMinute), clock_(std::move(clock)), maxAddresses_(maxAddresses) {}

// A sliding window: each address keeps the times of its accepted calls, oldest first. With a limit
// of 10, the eleventh call within 60000 ms is refused. Refused calls are not recorded, so retrying
// does not lengthen the wait.
bool RateLimit::allow(const std::string& address) {
    const int64_t now = clock_();
    const int64_t since = now - 60000;
    std::lock_guard lock(mutex_);
    // Addresses quiet for a minute are forgotten, so the table holds only the last minute's.
    if (now - lastSweep_ > 60000 || seen_.size() >= maxAddresses_) {
        // The last time is the newest, so once it has expired the whole list has. A full table is
        // swept on every call, even when the last sweep was recent.
        for (auto it = seen_.begin(); it != seen_.end();)
            it = it->second.empty() || it->second.back() <= since ? seen_.erase(it) : std::next(it);
        lastSweep_ = now;
    }
    // An address already in the table is still served when the table is full; only new ones are
    // turned away.
    auto found = seen_.find(address);
    if (found == seen_.end()) {
        if (seen_.size() >= maxAddresses_) return false;  // more senders than it can tell apart
        found = seen_.emplace(address, std::deque<int64_t>()).first;
    }
    auto& times = found->second;
    while (!times.empty() && times.front() <= since) times.pop_front();
    if (static_cast<int>(times.size()) >= perMinute_) return false;
    times.push_back(now);
    return true;
}

// desc has been moved from by the time rate_ is built, so rate_ reads desc_, which must stay
// declared before it. The clock default is repeated here because the body runs only after rate_
// has taken its copy.
Api::Api(Store& store, ApiDesc desc)
    : store_(store), desc_(std::move(desc)), rate_(desc_.perMinute, desc_.clock ? desc_.clock : nowMs) {
    if (!desc_.clock) desc_.clock = nowMs;
}

Response Api::handle(const Request& r) {
    // The header is added after routing so that errors and the OPTIONS answer carry it too.
    Response res = route(r);
    // Public data, no cookies and no credentials: a page of another origin (?board=URL) may read
    // and send (a submission with its own Content-Type asks first, OPTIONS).
    res.headers["Access-Control-Allow-Origin"] = "*";
    return res;
}

Response Api::route(const Request& r) {
    if (r.method == "OPTIONS" && r.path.rfind("/api/", 0) == 0) {
        Response res;
        res.status = 204;
        // With no content type, the HTTP side sets no content, as a 204 needs.
        res.contentType.clear();
        res.headers["Access-Control-Allow-Methods"] = "GET, POST";
        res.headers["Access-Control-Allow-Headers"] = "Content-Type";
        res.headers["Access-Control-Max-Age"] = "86400";
        return res;
    }
    // DbError is caught first because it is a std::exception too. The client gets a fixed text,
    // not the exception's own.
    try {
        const std::string& p = r.path;
        if (p == "/api/runs") {
            if (r.method != "POST") return errorResponse(405, "runs are sent with POST");
            return submit(r);
        }
        if (p.rfind("/api/runs/", 0) == 0) {
            if (r.method != "GET") return errorResponse(405, "only GET reads a run");
            std::string rest = p.substr(10);
            bool rec = false;
            // Both "/api/runs/" and "/recording" are 10 characters long. "42/recording" leaves
            // "42"; a bare "/recording" has no id before it, is left whole and ends as a 404.
            if (rest.size() > 10 && rest.compare(rest.size() - 10, 10, "/recording") == 0) {
                rest.resize(rest.size() - 10);
                rec = true;
            }
            int64_t id = 0;
            if (!readInt(rest, 1, INT64_MAX / 2, id)) return errorResponse(404, "no such run");
            return rec ? recording(id) : run(id);
        }
        if (p == "/api/board") {
            if (r.method != "GET") return errorResponse(405, "only GET reads the board");
            return board(r);
        }
        if (p == "/api/health") return health();
        return errorResponse(404, "no such address on the board");
    } catch (const DbError&) {
        return errorResponse(503, "the board's database is not answering; try again later");
    } catch (const std::exception&) {
        return errorResponse(500, "the board could not answer");
    }
}

Response Api::submit(const Request& r) {
    // This comes before the other checks, so malformed submissions use up the allowance too.
    if (!rate_.allow(r.address)) {
        Response res = errorResponse(
            429, "over " + std::to_string(desc_.perMinute) + " runs a minute from one address; wait a minute");
        res.headers["Retry-After"] = "60";
        return res;
    }
    // The flag is needed besides the size: the HTTP side stops appending at the limit, so a body
    // that was cut never looks too long.
    if (r.bodyTooLarge || static_cast<int64_t>(r.body.size()) > desc_.limits.maxBytes)
        return errorResponse(413, "the recording is over " + std::to_string(desc_.limits.maxBytes) + " bytes");
    const std::string* name = param(r, "name");
    const std::string* total = param(r, "total");
    const std::string* key = param(r, "key");
    if (!name) return errorResponse(400, "a run needs a name (name=)");
    std::string why;
    const auto normal = normaliseName(*name, why);
    if (!normal) return errorResponse(400, why);
    int64_t claimed = 0;
    // The upper bound fits the int32_t that a verdict's total is read into.
    if (!total || !readInt(*total, 0, INT32_MAX, claimed))
        return errorResponse(400, "a run needs its total (total=, a whole number from 0)");
    if (!key || !validKey(*key))
        return errorResponse(400, "a run needs its device key (key=, 16-128 of A-Z a-z 0-9 - _)");
    if (r.body.empty()) return errorResponse(400, "a run needs its recording as the body");
    if (store_.pendingCount() >= desc_.maxPending) {
        Response res = errorResponse(503, "the board has too many runs to check; send it again later");
        res.headers["Retry-After"] = "30";
        return res;
    }
    Submission s;
    s.name = *normal;
    // Only the key's hash goes into the submission, not the key itself.
    s.keyHash = sha256Hex(*key);
    s.digest = sha256Hex(r.body);
    s.recording = r.body;
    s.claimedTotal = claimed;
    s.sentMs = desc_.clock();
    // When fresh is false, the id belongs to a run the store already had: no worker is woken, and
    // that run's present status is reported instead of "pending".
    const auto [id, fresh] = store_.submit(s);
    if (fresh && desc_.submitted) desc_.submitted();
    std::string status = "pending";
    if (!fresh)
        if (const auto known = store_.run(id)) status = known->status;
    return jsonResponse(202, json{{"id", id}, {"status", status}});
}

Response Api::run(int64_t id) {
    const auto s = store_.run(id);
    if (!s) return errorResponse(404, "no such run");
    json j = {{"id", s->id}, {"status", s->status}, {"reason", s->reason}, {"total", s->total}, {"name", s->name}};
    // "day" is always present, null when unset, whereas "rank" is left out altogether.
    j["day"] = s->day ? json(*s->day) : json(nullptr);
    if (s->rank) j["rank"] = *s->rank;
    Response res = jsonResponse(200, j);
    // A pending run's status will change, so a stored copy would mislead a client that polls.
    if (s->status == "pending") res.headers["Cache-Control"] = "no-store";
    return res;
}

Response Api::recording(int64_t id) {
    auto text = store_.recording(id);
    if (!text) return errorResponse(404, "no ranked run with that id");
    Response res;
    res.body = std::move(*text);
    res.contentType = "text/plain; charset=utf-8";
    res.headers["Cache-Control"] = "public, max-age=31536000, immutable";  // a run's bytes never change
    return res;
}

Response Api::board(const Request& r) {
    std::string day = utcDay(desc_.clock());
    if (const std::string* d = param(r, "day")) {
        if (!isDay(*d)) return errorResponse(400, "day= is a date written YYYY-MM-DD");
        day = *d;
    }
    int64_t limit = 10;
    if (const std::string* l = param(r, "limit"); l && !readInt(*l, 1, 100, limit))
        return errorResponse(400, "limit= is a whole number from 1 to 100");
    // Starting from an explicit array makes a day without runs answer [] and not null.
    json runs = json::array();
    for (const BoardRow& b : store_.board(day, static_cast<int>(limit)))
        runs.push_back(
            {{"rank", b.rank}, {"name", b.name}, {"total", b.total}, {"time", isoTime(b.sentMs)}, {"id", b.id}});
    Response res = jsonResponse(200, json{{"day", day}, {"runs", runs}});
    res.headers["Cache-Control"] = "no-cache";
    return res;
}

Response Api::health() {
    // The count also probes the database: if it throws DbError, route answers 503, and "ok" is
    // never sent.
    const int64_t pending = store_.pendingCount();
    return jsonResponse(200, json{{"status", "ok"},
                                  {"database", store_.dialect() == Dialect::sqlite ? "sqlite" : "postgresql"},
                                  {"rules", desc_.rules},
                                  {"pending", pending}});
}

}  // namespace zy::board
