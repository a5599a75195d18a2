// Database: a pool of SQL connections behind one small interface, so the store's queries run
// unchanged on SQLite and PostgreSQL. Statements use $1, $2 ... placeholders on both.
#pragma once

#include "engine/core/Result.h"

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

using engine::Error;
using engine::Result;
using engine::Status;

using SqlValue = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

enum class Dialect { Sqlite, Postgres };

// One open connection; used by one thread at a time.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Every value comes back as text (or nullopt for NULL).
    [[nodiscard]] virtual Result<SqlRows> run(std::string_view sql, const std::vector<SqlValue>& params) = 0;
};

class Database {
public:
    Database(Dialect dialect, std::vector<std::unique_ptr<SqlConnection>> connections);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    [[nodiscard]] Dialect dialect() const { return _dialect; }

    // Runs one statement on a free connection; each statement commits on its own.
    [[nodiscard]] Result<SqlRows> run(std::string_view sql, const std::vector<SqlValue>& params = {});

    // Runs body inside one transaction on one connection; a failed body rolls everything back.
    [[nodiscard]] Status transaction(const std::function<Status(SqlConnection&)>& body);

private:
    class Lease;
    Lease acquire();
    void release(SqlConnection* connection);

    Dialect _dialect;
    std::vector<std::unique_ptr<SqlConnection>> _connections;
    std::vector<SqlConnection*> _free;
    std::mutex _mutex;
    std::condition_variable _freed;
};

} // namespace server
