/*
 * Marks passing failures with a message prefix, lends pooled connections and runs a body inside a
 * transaction. A thread in acquire sleeps until a Lease is destroyed, which returns the connection
 * through release.
 */
#include "server/Database.h"

namespace server {
namespace {

constexpr std::string_view UNAVAILABLE_PREFIX = "database unavailable: ";

} // namespace

Error unavailable(std::string_view detail) {
    return Error{std::string(UNAVAILABLE_PREFIX) + std::string(detail)};
}

// The mark is the start of the message, so text put in front of it would lose it.
bool isUnavailable(const Error& error) {
    return error.message.starts_with(UNAVAILABLE_PREFIX);
}

ConnectionPool::ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections)
    : _connections(std::move(connections)) {
    for (auto& connection : _connections)
        _free.push_back(connection.get());
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(_mutex);
    _freed.wait(lock, [this] { return !_free.empty(); });
    SqlConnection* connection = _free.back();
    _free.pop_back();
    return Lease(*this, *connection);
}

void ConnectionPool::release(SqlConnection& connection) {
    {
        std::lock_guard lock(_mutex);
        _free.push_back(&connection);
    }
    _freed.notify_one();
}

Status runTransaction(SqlConnection& connection, std::string_view begin,
                      const std::function<Status(SqlConnection&)>& body) {
    if (auto begun = connection.run(begin, {}); !begun)
        return begun.error();
    Status status = body(connection);
    if (status) {
        auto committed = connection.run("COMMIT", {});
        if (committed)
            return {};
        // A failed COMMIT becomes the result. ROLLBACK still runs, and its own outcome is dropped
        // so that the first error is the one reported.
        status = committed.error();
    }
    (void)connection.run("ROLLBACK", {});
    return status;
}

} // namespace server
