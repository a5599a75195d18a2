// CommandLine: what ov-grammar-server was asked to do, read from its arguments.
#pragma once

#include "server/Result.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Serve applies when the arguments name nothing else.
enum class Command { Serve, AddPortalUser, Help };

// After a successful parse exactly one of dataDir and conninfo is set, unless the command is Help,
// which skips that check.
struct Options {
    Command command = Command::Serve;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> conninfo;
    // Empty when --audit-log was not given.
    std::optional<std::filesystem::path> auditLog;
    std::vector<std::string> trustedProxies;
    int ioThreads = 2;
    int workers = 8;
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 256;
    std::chrono::milliseconds headerTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{60'000};
    std::chrono::milliseconds idleTimeout{30'000};
    // Filled only for AddPortalUser; empty otherwise.
    std::string portalId;
};

[[nodiscard]] Result<Options> parseCommandLine(std::span<const std::string_view> args);
[[nodiscard]] std::string usage();

} // namespace server
