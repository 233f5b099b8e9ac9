// The PostgreSQL connection (libpq): statements prepared on the server once per connection,
// parameters sent apart from the statement (the recording in binary).
#include <libpq-fe.h>

#include <set>

#include "app/board/db.h"

namespace zy::board {

namespace {

// Runs the store's named statements over one libpq connection. prepare() must have sent a name to
// the server before run() uses it; run() turns the parameters into libpq's parallel arrays and
// copies the result into rows that own their bytes. Failed statements pass through check(), which
// throws DbError. Integers and text travel as text, while a Blob goes out in binary and comes back
// as escaped text.
constexpr Oid kByteaOid = 17;

// Frees the result on every way out, including when check() throws. It must not be copied, or the
// result would be freed twice.
struct Result {
    PGresult* r;
    ~Result() { PQclear(r); }
};

class PgConnection final : public Connection {
public:
    explicit PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish(). A failed
            // connection still has to be finished here, because the destructor does not run when
            // the constructor throws.
            const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            throw DbError("cannot connect to PostgreSQL: " + why);
        }
        Result r{PQexec(conn_, "SET client_min_messages = warning")};
    }
    ~PgConnection() override { PQfinish(conn_); }
    Dialect dialect() const override { return Dialect::postgresql; }
    bool lost() const override { return PQstatus(conn_) != CONNECTION_OK; }

    void prepare(const std::string& name, const std::string& sql) override {
        // No parameter types are given, so the server infers them from the statement; that is why
        // run() can send an integer as its digits.
        Result r{PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr)};
        check(r.r, name);
        prepared_.insert(name);
    }

    std::vector<Row> run(const std::string& name, const std::vector<Param>& params) override {
        // Owns the bytes that `values` points into. It is sized once and must not grow later, or
        // the pointers would dangle.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const Param& p = params[i];
            if (std::holds_alternative<int64_t>(p))
                texts[i] = std::to_string(std::get<int64_t>(p));
            else if (std::holds_alternative<std::string>(p))
                texts[i] = std::get<std::string>(p);
            else if (std::holds_alternative<Blob>(p)) {
                texts[i] = std::get<Blob>(p).bytes;
                // Format 1 is binary: a recording may hold zero bytes, which would cut a text
                // parameter short. The other formats stay 0, text, where libpq ignores the length
                // and reads up to the terminating zero.
                formats[i] = 1;
            }
            // A null pointer means SQL NULL; an empty string gives a pointer to an empty text and
            // stays distinct from it.
            values[i] = std::holds_alternative<std::monostate>(p) ? nullptr : texts[i].data();
            lengths[i] = static_cast<int>(texts[i].size());
        }
        Result r{PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), lengths.data(),
                                formats.data(), 0)};
        check(r.r, name);
        std::vector<Row> rows;
        const int n = PQntuples(r.r), cols = PQnfields(r.r);
        for (int i = 0; i < n; ++i) {
            Row row;
            for (int c = 0; c < cols; ++c) {
                // PQgetvalue() returns an empty string for NULL too, so only this test tells them
                // apart.
                if (PQgetisnull(r.r, i, c)) {
                    row.emplace_back();
                    continue;
                }
                const char* v = PQgetvalue(r.r, i, c);
                if (PQftype(r.r, c) == kByteaOid) {
                    size_t len = 0;
                    // Results are asked for as text, in which bytea arrives escaped. The decoded
                    // buffer is libpq's to free, and its length comes from `len` because the bytes
                    // may include zeros.
                    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &len);
                    if (!bytes) throw DbError(name + ": out of memory");
                    row.emplace_back(std::string(reinterpret_cast<char*>(bytes), len));
                    PQfreemem(bytes);
                } else {
                    row.emplace_back(std::string(v, static_cast<size_t>(PQgetlength(r.r, i, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void script(const std::string& sql) override {
        // Several statements in one PQexec() run as a single transaction unless the script has its
        // own BEGIN and COMMIT.
        Result r{PQexec(conn_, sql.c_str())};
        check(r.r, "a schema script");
    }

private:
    PGconn* conn_;
    std::set<std::string> prepared_;

    // Must run before another call on the connection replaces its error message. SQLSTATE 23505 is
    // a unique violation, flagged so that a caller can tell a duplicate from other failures. A
    // null result counts as a fatal error, and its state is null.
    void check(PGresult* r, const std::string& what) {
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) return;
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const bool unique = state && std::string(state) == "23505";
        throw DbError("PostgreSQL, " + what + ": " + PQerrorMessage(conn_), unique);
    }
};

}  // namespace

std::unique_ptr<Connection> openPostgres(const std::string& conninfo) {
    return std::make_unique<PgConnection>(conninfo);
}

}  // namespace zy::board
