// The board's store: runs as submitted, their verification claims and verdicts, and the boards.
// One schema with numbered migrations for SQLite and PostgreSQL; every query a prepared statement.
// Several servers may share one PostgreSQL: a pending run is claimed by one worker at a time
// (FOR UPDATE SKIP LOCKED) and a claim that is not finished in time returns to the queue; only
// the claim's holder can write its verdict, and only one run per end state is ranked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/board/db.h"
#include "app/board/ranking.h"

namespace zy::board {

constexpr int kSchemaVersion = 2;

struct Submission {
    std::string name;     // normalised
    std::string keyHash;  // SHA-256 of the device key, hex
    std::string digest;   // SHA-256 of the recording, hex: a run sent twice is one run
    std::string recording;
    int64_t claimedTotal = 0;
    int64_t sentMs = 0;
};

struct StoredRun {
    int64_t id = 0;
    std::string status;  // "pending", "ranked", "refused"
    std::string reason;
    std::string name;
    std::optional<std::string> day;
    int64_t total = 0;  // the claimed total (the replayed one for a ranked run: the same)
    int64_t sentMs = 0;
    std::optional<int64_t> rank;  // its place on its day's board, when ranked
};

struct Claim {
    int64_t id = 0;
    std::string token;
    std::string recording;
    int64_t claimedTotal = 0;
    int64_t sentMs = 0;
    int64_t attempt = 1;  // this claim's number: the earlier ones of this run never wrote a verdict
};

struct BoardRow {
    int64_t rank = 0, id = 0, total = 0, sentMs = 0;
    std::string name;
};

class Store {
public:
    // Opens `url` (see openConnection) with up to `connections` connections and brings the schema
    // to kSchemaVersion. Throws DbError (a database of a newer schema is left as it is).
    Store(const std::string& url, int connections);
    ~Store();

    Dialect dialect() const { return dialect_; }
    // The run's id, and whether it is new (false: the same recording was sent before).
    std::pair<int64_t, bool> submit(const Submission& s);
    int64_t pendingCount();
    std::optional<StoredRun> run(int64_t id);
    std::optional<std::string> recording(int64_t id);  // a ranked run's bytes as sent
    std::vector<BoardRow> board(const std::string& day, int limit);
    // Claims the oldest pending run whose claim is free or ran out before `nowMs`, until `untilMs`.
    std::optional<Claim> claim(const std::string& token, int64_t nowMs, int64_t untilMs);
    // Writes the verdict of a claim still held; false when the claim was lost (it ran out and
    // another worker took the run). A ranked run whose end state is ranked already is refused
    // as a duplicate.
    bool finish(const Claim& c, const Outcome& o);

private:
    class Lease;
    std::string url_;
    Dialect dialect_ = Dialect::sqlite;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0, max_ = 1;

    std::unique_ptr<Connection> connect();
    void migrate(Connection& c);
};

}  // namespace zy::board
