// Database: the SQL connections behind one small interface, so the store's statements run
// unchanged on SQLite and PostgreSQL. Statements use $1, $2 ... placeholders on both; each
// connection prepares a statement once and keeps it.
#pragma once

#include "server/Result.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

enum class Dialect { Sqlite, Postgres };

// A failure that passes by itself (the database restarting, a lock held by another program):
// answered 503 with Retry-After, never 500.
[[nodiscard]] Error unavailable(std::string_view detail);
[[nodiscard]] bool isUnavailable(const Error& error);

// One open connection; used by one thread at a time.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Every value comes back as text (or nullopt for NULL).
    [[nodiscard]] virtual Result<SqlRows> run(std::string_view sql, const std::vector<SqlValue>& params) = 0;
};

class Database {
public:
    virtual ~Database() = default;
    [[nodiscard]] virtual Dialect dialect() const = 0;
    // A statement that changes nothing, on a reader's connection.
    [[nodiscard]] virtual Result<SqlRows> read(std::string_view sql,
                                               const std::vector<SqlValue>& params = {}) = 0;
    // A statement that writes, committed on its own.
    [[nodiscard]] virtual Result<SqlRows> write(std::string_view sql,
                                                const std::vector<SqlValue>& params = {}) = 0;
    // body inside one transaction on one connection; a failed body rolls everything back.
    [[nodiscard]] virtual Status transaction(const std::function<Status(SqlConnection&)>& body) = 0;
    // False while the database cannot be reached; requests are then refused at once.
    [[nodiscard]] virtual bool isAvailable() const = 0;
};

// Connections handed to one thread at a time; a thread waits when all are in use.
class ConnectionPool {
public:
    explicit ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections);
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    class Lease {
    public:
        Lease(ConnectionPool& owner, SqlConnection& connection)
            : _owner(&owner)
            , _connection(&connection) {}
        Lease(Lease&& other) noexcept
            : _owner(std::exchange(other._owner, nullptr))
            , _connection(other._connection) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (_owner)
                _owner->release(*_connection);
        }
        SqlConnection& connection() { return *_connection; }

    private:
        ConnectionPool* _owner;
        SqlConnection* _connection;
    };

    [[nodiscard]] Lease acquire();

private:
    void release(SqlConnection& connection);

    std::vector<std::unique_ptr<SqlConnection>> _connections;
    std::vector<SqlConnection*> _free;
    std::mutex _mutex;
    std::condition_variable _freed;
};

// BEGIN (as given), body, COMMIT; ROLLBACK when anything fails.
[[nodiscard]] Status runTransaction(SqlConnection& connection, std::string_view begin,
                                    const std::function<Status(SqlConnection&)>& body);

} // namespace server
