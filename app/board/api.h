// The board's HTTP API, apart from the HTTP library: a request as the server read it, the
// response it sends. Every answer is JSON (but a recording's bytes); no input can crash it.
//
//   POST /api/runs?name=N&total=T&key=K   body: a run's recording -> 202 {"id", "status"}
//   GET  /api/runs/ID                     -> {"id", "status", "reason", "total", "day", "name"[, "rank"]}
//   GET  /api/runs/ID/recording           -> a ranked run's recording, the bytes as sent
//   GET  /api/board?day=YYYY-MM-DD&limit=N -> {"day", "runs": [{"rank", "name", "total", "time", "id"}]}
//   GET  /api/health                      -> {"status": "ok", ...}
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "app/board/store.h"
#include "app/board/verifier.h"

namespace zy::board {

struct Request {
    std::string method, path;
    std::multimap<std::string, std::string> params;  // the query, decoded
    std::string body;
    bool bodyTooLarge = false;  // the body was cut at the limit
    std::string address;        // the peer, for the rate limit only (never stored)
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;
};

// Submissions a minute per address, held in memory only.
class RateLimit {
public:
    using Clock = std::function<int64_t()>;  // ms
    RateLimit(int perMinute, Clock clock, size_t maxAddresses = 100000);
    bool allow(const std::string& address);

private:
    int perMinute_;
    Clock clock_;
    size_t maxAddresses_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<int64_t>> seen_;
    int64_t lastSweep_ = 0;
};

struct ApiDesc {
    RunLimits limits;
    int64_t maxPending = 1000;  // the verification queue's bound (503 beyond it)
    int perMinute = 10;
    std::string rules;                // the rules version runs are verified against
    std::function<int64_t()> clock;   // ms since the epoch; unset: the system's
    std::function<void()> submitted;  // a run was queued (wakes a worker)
};

class Api {
public:
    Api(Store& store, ApiDesc desc);
    Response handle(const Request& r);
    const RunLimits& limits() const { return desc_.limits; }

private:
    Store& store_;
    ApiDesc desc_;
    RateLimit rate_;

    Response route(const Request& r);
    Response submit(const Request& r);
    Response run(int64_t id);
    Response recording(int64_t id);
    Response board(const Request& r);
    Response health();
};

// A JSON error {"error": message} with its status.
Response errorResponse(int status, const std::string& message);
// SHA-256 of `bytes`, 64 hex digits.
std::string sha256Hex(const std::string& bytes);

}  // namespace zy::board
