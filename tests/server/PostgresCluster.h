// PostgresCluster: a throw-away PostgreSQL cluster on a loopback port in a temporary folder, so
// the server's storage tests also run against PostgreSQL wherever its binaries are installed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace server::testing {

class PostgresCluster {
public:
    // nullptr, with the reason in *why, when no cluster can be started here.
    static std::unique_ptr<PostgresCluster> start(std::string* why);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Creates an empty database and returns its connection string; empty on failure.
    std::string createDatabase(std::string* why);

    // An outage: the cluster goes down at once (as a crash would) and comes back on the same port.
    bool stop();
    bool restart();

private:
    PostgresCluster(std::filesystem::path folder, int port, bool asPostgresUser);
    std::string conninfo(const std::string& database) const;
    bool startServer();

    std::filesystem::path _folder;
    int _port = 0;
    bool _asPostgresUser = false;
    int _databases = 0;
};

} // namespace server::testing
