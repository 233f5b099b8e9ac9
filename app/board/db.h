// A database connection as the board's store uses it: named prepared statements with bound
// parameters, and fixed schema scripts. Two kinds: SQLite (embedded, WAL) and PostgreSQL (libpq).
// Statements are written once with $1, $2, ... placeholders; no statement is ever built from text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zy::board {

enum class Dialect { sqlite, postgresql };

struct Blob {
    std::string bytes;
};
using Param = std::variant<std::monostate, int64_t, std::string, Blob>;  // monostate: NULL
using Row = std::vector<std::optional<std::string>>;                     // nullopt: NULL; blobs as bytes

struct DbError : std::runtime_error {
    DbError(const std::string& what, bool unique = false) : std::runtime_error(what), uniqueViolation(unique) {}
    bool uniqueViolation;  // a unique index refused the row
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual Dialect dialect() const = 0;
    // Prepares `sql` (placeholders $1..$n) under `name` for run().
    virtual void prepare(const std::string& name, const std::string& sql) = 0;
    // Runs a prepared statement with its parameters; the rows it returns. Throws DbError.
    virtual std::vector<Row> run(const std::string& name, const std::vector<Param>& params) = 0;
    // Runs fixed text without parameters (schema scripts, BEGIN/COMMIT). Throws DbError.
    virtual void script(const std::string& sql) = 0;
    // The connection is lost (a server gone): the store opens another.
    virtual bool lost() const { return false; }
};

// "sqlite:FILE" (":memory:" for a database in memory) or a PostgreSQL URI "postgresql://...".
// Throws DbError naming what failed (never the password).
std::unique_ptr<Connection> openConnection(const std::string& url);
std::unique_ptr<Connection> openSqlite(const std::string& path);
std::unique_ptr<Connection> openPostgres(const std::string& conninfo);

}  // namespace zy::board
