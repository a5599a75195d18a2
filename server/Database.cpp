#include "server/Database.h"

namespace server {

class Database::Lease {
public:
    Lease(Database& owner, SqlConnection* connection)
        : _owner(&owner)
        , _connection(connection) {}
    Lease(Lease&& other) noexcept
        : _owner(std::exchange(other._owner, nullptr))
        , _connection(std::exchange(other._connection, nullptr)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
        if (_owner)
            _owner->release(_connection);
    }
    SqlConnection& connection() { return *_connection; }

private:
    Database* _owner;
    SqlConnection* _connection;
};

Database::Database(Dialect dialect, std::vector<std::unique_ptr<SqlConnection>> connections)
    : _dialect(dialect)
    , _connections(std::move(connections)) {
    for (auto& connection : _connections)
        _free.push_back(connection.get());
}

Database::Lease Database::acquire() {
    std::unique_lock lock(_mutex);
    _freed.wait(lock, [this] { return !_free.empty(); });
    SqlConnection* connection = _free.back();
    _free.pop_back();
    return Lease(*this, connection);
}

void Database::release(SqlConnection* connection) {
    {
        std::lock_guard lock(_mutex);
        _free.push_back(connection);
    }
    _freed.notify_one();
}

Result<SqlRows> Database::run(std::string_view sql, const std::vector<SqlValue>& params) {
    Lease lease = acquire();
    return lease.connection().run(sql, params);
}

Status Database::transaction(const std::function<Status(SqlConnection&)>& body) {
    Lease lease = acquire();
    SqlConnection& connection = lease.connection();
    // SQLite takes the write lock at once so two writers never deadlock on an upgrade.
    const char* begin = _dialect == Dialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN";
    if (auto begun = connection.run(begin, {}); !begun)
        return begun.error();
    Status status = body(connection);
    if (status) {
        auto committed = connection.run("COMMIT", {});
        if (committed)
            return {};
        status = committed.error();
    }
    (void)connection.run("ROLLBACK", {});
    return status;
}

} // namespace server
