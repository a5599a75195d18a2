// NginxProcess: an nginx reverse proxy started by a test (or the benchmark) with its own
// configuration in a temporary folder, on a free loopback port; stopped when destroyed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace server::testing {

class NginxProcess {
public:
    // `http` is the body of the configuration's http block; "{PREFIX}" in it names the folder
    // and "{PORT}" the port to listen on. nullptr, with why, when nginx cannot run here.
    static std::unique_ptr<NginxProcess> start(const std::string& http, std::string* why, int workers = 1);
    ~NginxProcess();
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    [[nodiscard]] int port() const { return _port; }
    [[nodiscard]] const std::filesystem::path& folder() const { return _folder; }

private:
    NginxProcess(std::filesystem::path folder, int port, int pid)
        : _folder(std::move(folder))
        , _port(port)
        , _pid(pid) {}

    std::filesystem::path _folder;
    int _port = 0;
    int _pid = -1;
};

} // namespace server::testing
