#include "server/SqliteDatabase.h"

#include <unordered_map>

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

// Locks held by another program, a full disk or a failing device pass by themselves or by an
// operator's hand; the request is refused as a temporary outage.
bool isTransient(int code) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

// Resets a cached statement when a run ends, however it ends.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(SqlitePtr db)
        : _db(std::move(db)) {}

    Result<SqlRows> run(std::string_view sql, const std::vector<SqlValue>& params) override {
        auto prepared = statement(sql);
        if (!prepared)
            return prepared.error();
        sqlite3_stmt* raw = *prepared;
        StatementReset reset{raw};
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            int rc = SQLITE_OK;
            if (const auto* number = std::get_if<std::int64_t>(&params[i]))
                rc = sqlite3_bind_int64(raw, index, *number);
            else {
                const auto& value = std::get<std::string>(params[i]);
                rc = sqlite3_bind_text(raw, index, value.data(), static_cast<int>(value.size()),
                                       SQLITE_STATIC);
            }
            if (rc != SQLITE_OK)
                return failure("bind", rc);
        }
        SqlRows rows;
        const int columns = sqlite3_column_count(raw);
        for (;;) {
            const int rc = sqlite3_step(raw);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                return failure("step", rc);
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
    // The statement's compiled form, made on its first use and kept for the connection's life.
    Result<sqlite3_stmt*> statement(std::string_view sql) {
        auto found = _statements.find(std::string(sql));
        if (found != _statements.end())
            return found->second.get();
        const std::string text = toSqlitePlaceholders(sql);
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(_db.get(), text.c_str(), static_cast<int>(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (rc != SQLITE_OK)
            return failure("prepare", rc);
        // Statements that change the connection's own state are not kept.
        if (sql.starts_with("PRAGMA"))
            _oneOff.reset(raw);
        else
            _statements.emplace(std::string(sql), StatementPtr(raw));
        return raw;
    }

    Error failure(std::string_view step, int rc) const {
        const std::string message = "sqlite " + std::string(step) + ": " + sqlite3_errmsg(_db.get());
        return isTransient(rc) ? unavailable(message) : Error{message};
    }

    SqlitePtr _db;
    std::unordered_map<std::string, StatementPtr> _statements;
    StatementPtr _oneOff;
};

Result<std::unique_ptr<SqlConnection>> openConnection(const std::filesystem::path& file, bool writer,
                                                      const SqliteOptions& options) {
    sqlite3* raw = nullptr;
    const int flags =
        (writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    SqlitePtr db(raw);
    if (rc != SQLITE_OK)
        return Error{file.string() + ": " + (raw ? sqlite3_errmsg(raw) : "cannot open")};
    // The writer is the only writer in this process, so this only waits for other programs
    // (a backup, add-portal-user) and then gives up with a 503 rather than hold the worker.
    sqlite3_busy_timeout(raw, static_cast<int>(options.busyTimeout.count()));
    auto connection = std::make_unique<SqliteConnection>(std::move(db));
    // FULL sync: a reply is only sent for a write that survives a power cut.
    std::vector<const char*> pragmas = {"PRAGMA foreign_keys=ON"};
    if (writer)
        pragmas.insert(pragmas.begin(), {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"});
    for (const char* pragma : pragmas) {
        if (auto done = connection->run(pragma, {}); !done)
            return Error{file.string() + ": " + done.error().message};
    }
    return std::unique_ptr<SqlConnection>(std::move(connection));
}

class SqliteDatabase final : public Database {
public:
    SqliteDatabase(std::unique_ptr<SqlConnection> writer, std::vector<std::unique_ptr<SqlConnection>> readers)
        : _writer(std::move(writer))
        , _readers(std::move(readers)) {}

    Dialect dialect() const override { return Dialect::Sqlite; }

    Result<SqlRows> read(std::string_view sql, const std::vector<SqlValue>& params) override {
        auto lease = _readers.acquire();
        return lease.connection().run(sql, params);
    }

    Result<SqlRows> write(std::string_view sql, const std::vector<SqlValue>& params) override {
        std::lock_guard lock(_writerMutex);
        return _writer->run(sql, params);
    }

    Status transaction(const std::function<Status(SqlConnection&)>& body) override {
        std::lock_guard lock(_writerMutex);
        // IMMEDIATE takes the write lock at once, so a lock held elsewhere shows before any work.
        return runTransaction(*_writer, "BEGIN IMMEDIATE", body);
    }

    bool isAvailable() const override { return true; }

private:
    std::mutex _writerMutex;
    std::unique_ptr<SqlConnection> _writer;
    ConnectionPool _readers;
};

} // namespace

Result<std::unique_ptr<Database>> openSqliteDatabase(const std::filesystem::path& file,
                                                     const SqliteOptions& options) {
    auto writer = openConnection(file, true, options);
    if (!writer)
        return writer.error();
    std::vector<std::unique_ptr<SqlConnection>> readers;
    for (int i = 0; i < std::max(1, options.readers); ++i) {
        auto reader = openConnection(file, false, options);
        if (!reader)
            return reader.error();
        readers.push_back(std::move(reader.value()));
    }
    return std::unique_ptr<Database>(
        std::make_unique<SqliteDatabase>(std::move(writer.value()), std::move(readers)));
}

} // namespace server
