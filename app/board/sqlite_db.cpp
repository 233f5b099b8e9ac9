// The SQLite connection: one database file in WAL mode, statements prepared once.
#include <sqlite3.h>

#include <map>

#include "app/board/db.h"

namespace zy::board {

namespace {

// Runs the store's named statements on one SQLite handle, and picks the database from its URL. The
// constructor opens and configures the file, prepare() compiles a statement and keeps it under its
// name, and run() binds, steps and copies out the rows. A prepared statement is reused until the
// destructor or a new prepare() of the same name finalizes it. The handle is opened without
// SQLite's own mutex, so two threads must not use one connection at the same time.
class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // SQLite usually leaves a handle even when opening fails; it holds the message and
            // must be closed, after the message is copied.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw DbError("cannot open the SQLite database " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, 10000);
        // Without the extended codes sqlite3_step() would return the plain SQLITE_CONSTRAINT, and
        // run() could not recognise a unique violation.
        sqlite3_extended_result_codes(db_, 1);
        // A database in memory cannot use a write-ahead log.
        if (path != ":memory:") script("PRAGMA journal_mode=WAL");
        script("PRAGMA synchronous=NORMAL");
    }
    ~SqliteConnection() override {
        // Statements go first: sqlite3_close() refuses to close a handle that still has some.
        for (auto& [name, st] : statements_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    Dialect dialect() const override { return Dialect::sqlite; }

    void prepare(const std::string& name, const std::string& sql) override {
        // SQLite numbers its parameters ?1, ?2, ...: the same places as PostgreSQL's $1, $2, ...
        std::string text = sql;
        // Each '$' is replaced wherever it stands, so a statement must not have one inside a
        // literal. "$2" becomes "?2".
        for (char& c : text)
            if (c == '$') c = '?';
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw DbError("SQLite cannot prepare " + name + ": " + sqlite3_errmsg(db_));
        // The old statement goes only once the new one has compiled, so a failed prepare leaves
        // the earlier one usable.
        if (auto it = statements_.find(name); it != statements_.end()) sqlite3_finalize(it->second);
        statements_[name] = st;
    }

    std::vector<Row> run(const std::string& name, const std::vector<Param>& params) override {
        sqlite3_stmt* st = statements_.at(name);
        // A statement that has been stepped takes no new bindings until it is reset, and a reset
        // keeps the old values, so both calls are needed.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1.
            const int at = static_cast<int>(i + 1);
            const Param& p = params[i];
            int rc = SQLITE_OK;
            if (std::holds_alternative<int64_t>(p))
                rc = sqlite3_bind_int64(st, at, std::get<int64_t>(p));
            else if (std::holds_alternative<std::string>(p)) {
                const auto& s = std::get<std::string>(p);
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not
                // depend on the caller's parameters after this call.
                rc = sqlite3_bind_text64(st, at, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else if (std::holds_alternative<Blob>(p)) {
                const auto& b = std::get<Blob>(p).bytes;
                rc = sqlite3_bind_blob64(st, at, b.data(), b.size(), SQLITE_TRANSIENT);
            } else
                rc = sqlite3_bind_null(st, at);
            if (rc != SQLITE_OK) throw DbError(name + ": " + sqlite3_errmsg(db_));
        }
        std::vector<Row> rows;
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                const bool unique = rc == SQLITE_CONSTRAINT_UNIQUE;
                // Copied before the reset below, which may change the handle's message.
                const std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(st);
                throw DbError(name + ": " + why, unique);
            }
            Row row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // The type is asked before the value is read, as reading may convert the column
                // and leave its type undefined.
                if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                // Reading an integer this way gives its decimal digits, so rows look the same as
                // from PostgreSQL. An empty blob comes back as a null pointer, hence the length 0
                // below.
                const void* data = sqlite3_column_blob(st, c);
                const int n = sqlite3_column_bytes(st, c);
                row.emplace_back(std::string(static_cast<const char*>(data), data ? static_cast<size_t>(n) : 0));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(st);
        return rows;
    }

    void script(const std::string& sql) override {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is allocated by SQLite, so it is copied and then freed before the throw.
            const std::string why = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw DbError("SQLite: " + why);
        }
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::string& path) { return std::make_unique<SqliteConnection>(path); }

std::unique_ptr<Connection> openConnection(const std::string& url) {
    // Drops the 7 characters of "sqlite:", so "sqlite:runs.db" opens runs.db. A PostgreSQL URL is
    // passed on whole, since libpq reads that form itself.
    if (url.rfind("sqlite:", 0) == 0) return openSqlite(url.substr(7));
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return openPostgres(url);
    throw DbError("the database is sqlite:FILE or postgresql://...");
}

}  // namespace zy::board
