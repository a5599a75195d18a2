// ServerProcess: one ov-grammar-server started on a free loopback port for a test, stopped with
// SIGTERM (or killed) when the test is done. Its log goes to a file the test can read.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

namespace server::testing {

class ServerProcess {
public:
    // storeArgs: {"--data", DIR} or {"--postgres", CONNINFO}. nullptr (with why) when it did not start.
    static std::unique_ptr<ServerProcess> start(const std::vector<std::string>& storeArgs, std::string* why);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] int port() const { return _port; }
    [[nodiscard]] std::unique_ptr<httplib::Client> client() const;

    // SIGTERM and wait; the exit status, or nullopt when it had to be killed.
    std::optional<int> stop(std::chrono::milliseconds patience = std::chrono::seconds(10));
    // SIGKILL: a crash at an arbitrary moment.
    void kill();
    [[nodiscard]] std::string log() const;

private:
    ServerProcess(int pid, int port, std::filesystem::path logFile);

    int _pid = -1;
    int _port = 0;
    std::filesystem::path _logFile;
};

// Runs the server binary with args and optional standard input; returns exit status and stdout.
struct CommandResult {
    int status = -1;
    std::string out;
};
CommandResult runServerCommand(const std::vector<std::string>& args, const std::string& input = {});

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace server::testing
