// CommandLine: what ov-grammar-server was asked to do, read from its arguments.
#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace server {

enum class Command { Serve, AddPortalUser, Help };

struct Options {
    Command command = Command::Serve;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> conninfo;
    std::string portalId;
};

[[nodiscard]] engine::Result<Options> parseCommandLine(std::span<const std::string_view> args);
[[nodiscard]] std::string usage();

} // namespace server
