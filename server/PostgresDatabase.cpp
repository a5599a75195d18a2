/*
 * Runs SQL over a fixed set of libpq connections and refuses requests while the database is known
 * to be away. A request first reads the monitor's up flag, then borrows a connection, which
 * reopens itself if it is stale, prepares the statement or reuses it, and copies the result into
 * rows. The monitor thread probes over a connection of its own and publishes two values to the
 * others, the up flag and the generation. Reports also flow back: a connection that fails to
 * reopen marks the database down and wakes the monitor.
 */
#include "server/PostgresDatabase.h"

#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <thread>
#include <unordered_map>

namespace server {
namespace {

using namespace std::chrono_literals;

constexpr auto FIRST_RETRY = 100ms;
constexpr auto LONGEST_RETRY = 1s;
constexpr auto HEALTH_CHECK_INTERVAL = 1s;

struct PgFinish {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct PgClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgConnPtr = std::unique_ptr<PGconn, PgFinish>;
using PgResultPtr = std::unique_ptr<PGresult, PgClear>;

std::string trimmed(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Our defaults first: whatever the operator's connection string says comes after and wins.
PgConnPtr connect(const std::string& conninfo) {
    const char* keywords[] = {"connect_timeout",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "tcp_user_timeout",
                              "dbname",
                              nullptr};
    // Times are in seconds, except tcp_user_timeout, which is in milliseconds. A silent peer on an
    // idle connection is given up after about 10 + 3 * 5 = 25 s, and sent data that stays
    // unacknowledged after 10 s.
    const char* values[] = {"3", "10", "5", "3", "10000", conninfo.c_str(), nullptr};
    // The 1 lets libpq expand dbname as a connection string; without it the whole text would be
    // taken for the name of a database.
    return PgConnPtr(PQconnectdbParams(keywords, values, 1));
}

// SQLSTATE classes of a lost or refused connection, and of a server shutting down or starting.
bool isConnectionState(const char* state) {
    // An error that libpq raises itself can lack a SQLSTATE; failure() then has the connection
    // status to go by.
    if (!state)
        return false;
    const std::string_view code = state;
    return code.starts_with("08") || code == "57P01" || code == "57P02" || code == "57P03";
}

// Whether the database can be reached; the monitor thread keeps it true to the facts. Each
// return after an outage starts a new generation: a connection older than it is reopened before
// its next statement, so no request meets a connection that died in the outage.
class Health {
public:
    // The thread starts inside the initializer list, so _thread has to stay the last member:
    // watch() uses all the others, and they must be constructed before it runs.
    explicit Health(std::string conninfo)
        : _conninfo(std::move(conninfo))
        , _thread([this] { watch(); }) {}
    ~Health() {
        {
            // Set under the mutex, so the change cannot fall between the monitor's test of the
            // flag and its going to sleep, where the notification would be lost.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        // Waits for a probe in progress, so destruction can take as long as a connection attempt.
        _thread.join();
    }

    [[nodiscard]] bool isUp() const { return _up; }
    [[nodiscard]] std::uint64_t generation() const { return _generation; }
    // A connection found the database gone: check at once rather than at the next interval.
    void markDown() {
        {
            std::lock_guard lock(_mutex);
            _up = false;
            _checkNow = true;
        }
        _changed.notify_all();
    }

private:
    void watch() {
        auto retry = FIRST_RETRY;
        std::unique_lock lock(_mutex);
        while (!_stopping) {
            const auto wait = _up ? HEALTH_CHECK_INTERVAL : retry;
            // The predicate sends spurious wake-ups back to sleep. It also catches a markDown()
            // made during a probe, when nobody was waiting: _checkNow is still set and the wait
            // ends at once.
            _changed.wait_for(lock, wait, [this] { return _stopping || _checkNow; });
            if (_stopping)
                return;
            _checkNow = false;
            // The probe can block for seconds. Holding the mutex meanwhile would stall each
            // request that calls markDown(), and the destructor too.
            lock.unlock();
            const bool reachable = probe();
            lock.lock();
            if (reachable) {
                // The generation moves before _up does, so a request that sees the database up
                // again also sees the new generation and reopens its old connection. A markDown()
                // during a successful probe counts as an outage too, since _up is false by now.
                if (!_up)
                    ++_generation;
                _up = true;
                retry = FIRST_RETRY;
            } else {
                _up = false;
                // The delay doubles before it is first used: after a failed probe the waits are
                // 200, 400, 800 and then 1000 ms. The cast is there because std::min needs both
                // arguments to be of one type.
                retry =
                    std::min(retry * 2, std::chrono::duration_cast<std::chrono::milliseconds>(LONGEST_RETRY));
            }
        }
    }

    // Runs on the monitor thread alone, so _probe needs no lock. The connection is kept between
    // probes, and a healthy check costs one round trip.
    bool probe() {
        if (!_probe || PQstatus(_probe.get()) != CONNECTION_OK)
            _probe = connect(_conninfo);
        if (!_probe || PQstatus(_probe.get()) != CONNECTION_OK)
            return false;
        // PQstatus only reports what libpq last noticed; a real query is what finds out that the
        // server has gone.
        PgResultPtr result(PQexec(_probe.get(), "SELECT 1"));
        const bool ok = result && PQresultStatus(result.get()) == PGRES_TUPLES_OK;
        // Dropping the connection makes the next probe start with a fresh one.
        if (!ok)
            _probe.reset();
        return ok;
    }

    std::string _conninfo;
    PgConnPtr _probe;
    // Written under the mutex but read without it, hence atomic. It starts true because
    // openPostgresDatabase hands out a database only after its own connections have succeeded.
    std::atomic<bool> _up = true;
    std::atomic<std::uint64_t> _generation = 0;
    std::mutex _mutex;
    std::condition_variable _changed;
    // This flag and _stopping are guarded by _mutex.
    bool _checkNow = false;
    bool _stopping = false;
    std::thread _thread;
};

// One database session with the statements prepared in it. It has no lock of its own, so one
// thread at a time may use it.
class PostgresConnection final : public SqlConnection {
public:
    PostgresConnection(PgConnPtr connection, Health& health)
        : _connection(std::move(connection))
        , _health(health)
        , _generation(health.generation()) {}

    Result<SqlRows> run(std::string_view sql, const std::vector<SqlValue>& params) override {
        if (auto ready = reconnectIfNeeded(); !ready)
            return ready.error();
        auto name = prepared(sql, static_cast<int>(params.size()));
        if (!name)
            return name.error();
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& param : params) {
            if (const auto* number = std::get_if<std::int64_t>(&param))
                texts.push_back(std::to_string(*number));
            else
                texts.push_back(std::get<std::string>(param));
        }
        // Pointers are taken only once texts is complete, and texts must live until the statement
        // has run, because libpq gets the addresses and not copies.
        std::vector<const char*> values;
        values.reserve(texts.size());
        for (const auto& text : texts)
            values.push_back(text.c_str());
        // Without lengths and formats each parameter is sent as text, and the final 0 asks for
        // text results, so numbers come back as strings too.
        PgResultPtr result(PQexecPrepared(_connection.get(), name->c_str(), static_cast<int>(values.size()),
                                          values.data(), nullptr, nullptr, 0));
        if (auto failed = failure(result.get()))
            return *failed;
        SqlRows rows;
        const int rowCount = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        rows.reserve(static_cast<std::size_t>(rowCount));
        for (int r = 0; r < rowCount; ++r) {
            SqlRow row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL, so only this test keeps the two
                // apart.
                if (PQgetisnull(result.get(), r, c))
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // A broken connection, or one from before an outage, is reopened only once the monitor has
    // seen the database again, so an outage costs each request a check, not a connection attempt.
    Status reconnectIfNeeded() {
        if (PQstatus(_connection.get()) == CONNECTION_OK && _generation == _health.generation())
            return {};
        if (!_health.isUp())
            return unavailable("postgres: not reachable");
        return reopen();
    }

    Status reopen() {
        // Read before the reset: if another outage ends while PQreset runs, the stored number is
        // already old and the next statement reopens once more.
        _generation = _health.generation();
        PQreset(_connection.get());
        // Prepared statements end with their session. Keeping the names would make later calls
        // execute statements the new session does not know.
        _statements.clear();
        if (PQstatus(_connection.get()) != CONNECTION_OK) {
            // Turns other requests away at the pool's door and has the monitor check immediately.
            _health.markDown();
            return unavailable("postgres: " + trimmed(PQerrorMessage(_connection.get())));
        }
        return {};
    }

    Result<std::string> prepared(std::string_view sql, int parameterCount) {
        const std::string text(sql);
        if (auto found = _statements.find(text); found != _statements.end())
            return found->second;
        // Entries are only added or all cleared together, so size + 1 is a free name: s1, s2, and
        // s1 again after a reopen. A failed prepare stores nothing and leaves its name free.
        std::string name = "s" + std::to_string(_statements.size() + 1);
        // With no types given, the server infers each parameter's type from the statement.
        PgResultPtr result(PQprepare(_connection.get(), name.c_str(), text.c_str(), parameterCount, nullptr));
        if (auto failed = failure(result.get()))
            return *failed;
        _statements.emplace(text, name);
        return name;
    }

    std::optional<Error> failure(PGresult* result) {
        // A null result means libpq could not produce one, for lack of memory or because sending
        // failed; the reason is then on the connection.
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            return std::nullopt;
        // Copied before reopen(), because the reset replaces the connection's own error text.
        const std::string message =
            "postgres: " + trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(_connection.get()));
        // Either sign is enough. A session ended by an administrator reports 57P01 in the result,
        // whatever the connection status says at that moment.
        const bool lost = PQstatus(_connection.get()) != CONNECTION_OK ||
                          (result && isConnectionState(PQresultErrorField(result, PG_DIAG_SQLSTATE)));
        if (!lost)
            return Error{message};
        // Whether the statement ran is unknown, so it is not tried again: the client is told to.
        // A connection that merely went stale reopens here; one that cannot says the database is gone.
        (void)reopen();
        return unavailable(message);
    }

    PgConnPtr _connection;
    Health& _health;
    std::uint64_t _generation = 0;
    std::unordered_map<std::string, std::string> _statements;
};

class PostgresDatabase final : public Database {
public:
    PostgresDatabase(std::unique_ptr<Health> health, std::vector<std::unique_ptr<SqlConnection>> connections)
        : _health(std::move(health))
        , _pool(std::move(connections)) {}

    Dialect dialect() const override { return Dialect::Postgres; }

    Result<SqlRows> read(std::string_view sql, const std::vector<SqlValue>& params) override {
        // Reads and writes share one pool and one path.
        return write(sql, params);
    }

    Result<SqlRows> write(std::string_view sql, const std::vector<SqlValue>& params) override {
        // Tested before borrowing, so requests during an outage do not queue for a connection they
        // could not use.
        if (!_health->isUp())
            return unavailable("postgres: not reachable");
        auto lease = _pool.acquire();
        return lease.connection().run(sql, params);
    }

    Status transaction(const std::function<Status(SqlConnection&)>& body) override {
        if (!_health->isUp())
            return unavailable("postgres: not reachable");
        // One lease covers the whole body, since a transaction belongs to a single session.
        auto lease = _pool.acquire();
        return runTransaction(lease.connection(), "BEGIN", body);
    }

    bool isAvailable() const override { return _health->isUp(); }

private:
    std::unique_ptr<Health> _health; // outlives the connections that report to it
    ConnectionPool _pool;
};

} // namespace

Result<std::unique_ptr<Database>> openPostgresDatabase(const std::string& conninfo,
                                                       const PostgresOptions& options) {
    auto health = std::make_unique<Health>(conninfo);
    std::vector<std::unique_ptr<SqlConnection>> connections;
    // Zero or a negative setting still opens one connection. The first failure abandons the start:
    // those already opened are closed, and then the monitor is stopped.
    for (int i = 0; i < std::max(1, options.connections); ++i) {
        PgConnPtr connection = connect(conninfo);
        if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
            return Error{"postgres connection failed: " + (connection
                                                               ? trimmed(PQerrorMessage(connection.get()))
                                                               : std::string("out of memory"))};
        // Notices (such as "relation already exists, skipping") are not errors and not logged.
        PQsetNoticeProcessor(
            connection.get(), [](void*, const char*) {}, nullptr);
        // The reference stays valid when health is moved below, as only the pointer moves and not
        // the object.
        connections.push_back(std::make_unique<PostgresConnection>(std::move(connection), *health));
    }
    return std::unique_ptr<Database>(
        std::make_unique<PostgresDatabase>(std::move(health), std::move(connections)));
}

} // namespace server
