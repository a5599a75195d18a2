#include "server/SqliteDatabase.h"

#include <sqlite3.h>

namespace server {
namespace {

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteClose>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// SQLite reads "?N" as the N-th parameter; the store writes "$N" for both backends.
std::string toSqlitePlaceholders(std::string_view sql) {
    std::string out(sql);
    for (char& c : out) {
        if (c == '$')
            c = '?';
    }
    return out;
}

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(SqlitePtr db)
        : _db(std::move(db)) {}

    Result<SqlRows> run(std::string_view sql, const std::vector<SqlValue>& params) override {
        const std::string text = toSqlitePlaceholders(sql);
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(_db.get(), text.c_str(), static_cast<int>(text.size()), &raw, nullptr) !=
            SQLITE_OK)
            return failure("prepare");
        StatementPtr statement(raw);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            int rc = SQLITE_OK;
            if (const auto* number = std::get_if<std::int64_t>(&params[i]))
                rc = sqlite3_bind_int64(raw, index, *number);
            else {
                const auto& value = std::get<std::string>(params[i]);
                rc = sqlite3_bind_text(raw, index, value.data(), static_cast<int>(value.size()),
                                       SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                return failure("bind");
        }
        SqlRows rows;
        const int columns = sqlite3_column_count(raw);
        for (;;) {
            const int rc = sqlite3_step(raw);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                return failure("step");
            SqlRow row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(raw, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                    continue;
                }
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                row.emplace_back(std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(raw, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    Error failure(std::string_view step) const {
        return Error{"sqlite " + std::string(step) + ": " + sqlite3_errmsg(_db.get())};
    }

    SqlitePtr _db;
};

Result<std::unique_ptr<SqlConnection>> openConnection(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    SqlitePtr db(raw);
    if (rc != SQLITE_OK)
        return Error{file.string() + ": " + (raw ? sqlite3_errmsg(raw) : "cannot open")};
    // Writers queue behind each other instead of failing at once.
    sqlite3_busy_timeout(raw, 10000);
    auto connection = std::make_unique<SqliteConnection>(std::move(db));
    // FULL sync: a reply is only sent for a write that survives a power cut.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        if (auto done = connection->run(pragma, {}); !done)
            return Error{file.string() + ": " + done.error().message};
    }
    return std::unique_ptr<SqlConnection>(std::move(connection));
}

} // namespace

Result<std::unique_ptr<Database>> openSqliteDatabase(const std::filesystem::path& file, int connectionCount) {
    std::vector<std::unique_ptr<SqlConnection>> connections;
    for (int i = 0; i < connectionCount; ++i) {
        auto connection = openConnection(file);
        if (!connection)
            return connection.error();
        connections.push_back(std::move(connection.value()));
    }
    return std::make_unique<Database>(Dialect::Sqlite, std::move(connections));
}

} // namespace server
