/*
 * Drives PostgreSQL's own initdb and pg_ctl through the shell to run a cluster for a test. start
 * makes the folder, initialises the data in it and brings the server up; stop and restart then act
 * on the same folder and port, so connection strings stay valid across an outage. When the test
 * runs as root, the commands run as the postgres user, a choice the object remembers.
 */
#include "tests/server/PostgresCluster.h"

#include "tests/server/RawConnection.h"

#include <cstdlib>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::testing {
namespace {

const std::filesystem::path BIN_DIR = "/usr/lib/postgresql/15/bin";

// Paths here are our own temporary folders, so quoting them in a shell line is safe.
int runAs(bool asPostgresUser, const std::string& command) {
    // The output is discarded, so callers learn only whether the result was 0.
    const std::string line = asPostgresUser ? "runuser -u postgres -- " + command : command;
    return std::system((line + " >/dev/null 2>&1").c_str());
}

} // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::start(std::string* why) {
    if (!std::filesystem::exists(BIN_DIR / "initdb") || !std::filesystem::exists(BIN_DIR / "pg_ctl")) {
        *why = "PostgreSQL binaries not found in " + BIN_DIR.string();
        return nullptr;
    }
    // PostgreSQL refuses to run as root; root hands the cluster to the postgres user.
    const bool asPostgresUser = geteuid() == 0;
    const passwd* postgres = asPostgresUser ? getpwnam("postgres") : nullptr;
    if (asPostgresUser && !postgres) {
        *why = "running as root and there is no postgres user to run the cluster";
        return nullptr;
    }
    char name[] = "/tmp/ov-pg-XXXXXX";
    if (!mkdtemp(name)) {
        *why = "cannot create a temporary folder";
        return nullptr;
    }
    const std::filesystem::path folder = name;
    // mkdtemp makes a folder that only its owner may enter, so initdb could not work in it as
    // another user without this change of owner.
    if (asPostgresUser && chown(name, postgres->pw_uid, postgres->pw_gid) != 0) {
        std::filesystem::remove_all(folder);
        *why = "cannot hand the temporary folder to the postgres user";
        return nullptr;
    }
    const int port = freeLoopbackPort();
    const std::string data = (folder / "data").string();
    const bool initialised =
        runAs(asPostgresUser, (BIN_DIR / "initdb").string() + " -D '" + data +
                                  "' -A trust -U postgres -E UTF8 --locale=C --no-sync") == 0;
    // Built before the results are checked, so that a failure below removes the folder through the
    // destructor.
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster(folder, port, asPostgresUser));
    if (!initialised || !cluster->startServer()) {
        *why = initialised ? "pg_ctl could not start the cluster" : "initdb failed";
        return nullptr;
    }
    return cluster;
}

// With -w, pg_ctl waits up to 30 seconds for the server to be ready, so true means it can be used.
// fsync=off saves time and gives up protection against a crash of the machine, not against the
// server process being killed.
bool PostgresCluster::startServer() {
    return runAs(_asPostgresUser, (BIN_DIR / "pg_ctl").string() + " -D '" + (_folder / "data").string() +
                                      "' -l '" + (_folder / "log").string() + "' -w -t 30 -o \"-p " +
                                      std::to_string(_port) + " -k '" + _folder.string() +
                                      "' -c listen_addresses=127.0.0.1 -c fsync=off\" start") == 0;
}

// Immediate mode skips the orderly shutdown, so the next start has to recover from the write-ahead
// log.
bool PostgresCluster::stop() {
    return runAs(_asPostgresUser, (BIN_DIR / "pg_ctl").string() + " -D '" + (_folder / "data").string() +
                                      "' -m immediate -w stop") == 0;
}

bool PostgresCluster::restart() {
    return startServer();
}

PostgresCluster::PostgresCluster(std::filesystem::path folder, int port, bool asPostgresUser)
    : _folder(std::move(folder))
    , _port(port)
    , _asPostgresUser(asPostgresUser) {}

PostgresCluster::~PostgresCluster() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
}

std::string PostgresCluster::conninfo(const std::string& database) const {
    return "host=127.0.0.1 port=" + std::to_string(_port) + " user=postgres dbname=" + database;
}

std::string PostgresCluster::createDatabase(std::string* why) {
    // The counter gives grammar_1, grammar_2 and so on. The command goes through the postgres
    // database, because the new one does not exist yet.
    const std::string name = "grammar_" + std::to_string(++_databases);
    PGconn* connection = PQconnectdb(conninfo("postgres").c_str());
    std::string result;
    if (PQstatus(connection) == CONNECTION_OK) {
        PGresult* created = PQexec(connection, ("CREATE DATABASE " + name).c_str());
        if (PQresultStatus(created) == PGRES_COMMAND_OK)
            result = conninfo(name);
        else
            *why = PQresultErrorMessage(created);
        PQclear(created);
    } else {
        *why = PQerrorMessage(connection);
    }
    // A failed connection still has an object to release, so both branches end here.
    PQfinish(connection);
    return result;
}

} // namespace server::testing
