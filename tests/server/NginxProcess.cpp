/*
 * Runs a real nginx for as long as an object lives. start writes the configuration, spawns the
 * process and polls the port until it accepts a connection; the destructor ends the process and
 * then deletes the folder. The object is created right after the spawn, so a failed wait is
 * cleaned up by the same destructor as a finished test.
 */
#include "tests/server/NginxProcess.h"

#include "tests/server/RawConnection.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace server::testing {
namespace {

const std::filesystem::path NGINX = "/usr/sbin/nginx";

// The search resumes behind the inserted text, so a value holding the placeholder is not expanded
// again: in "a{PORT}b{PORT}" with "80" the first hit is at 1 and the next search starts at 3. from
// must not be empty.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::unique_ptr<NginxProcess> NginxProcess::start(const std::string& http, std::string* why, int workers) {
    if (!std::filesystem::exists(NGINX)) {
        *why = NGINX.string() + " not installed";
        return nullptr;
    }
    char name[] = "/tmp/ov-nginx-XXXXXX";
    if (!mkdtemp(name)) {
        *why = "cannot create a temporary folder";
        return nullptr;
    }
    const std::filesystem::path folder = name;
    const int port = freeLoopbackPort();
    const std::string prefix = folder.string();
    // As root, nginx would hand its workers to "nobody", who cannot use this folder.
    const std::string user = geteuid() == 0 ? "user root root;\n" : "";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before nginx reads it.
    std::ofstream(folder / "nginx.conf")
        << user << "worker_processes " << workers << ";\npid " << prefix << "/nginx.pid;\nerror_log "
        << prefix << "/error.log;\nevents { worker_connections 4096; }\nhttp {\n    access_log off;\n"
        << "    client_body_temp_path " << prefix << "/body;\n    proxy_temp_path " << prefix << "/proxy;\n"
        << "    fastcgi_temp_path " << prefix << "/fastcgi;\n    uwsgi_temp_path " << prefix << "/uwsgi;\n"
        << "    scgi_temp_path " << prefix << "/scgi;\n"
        << replaced(replaced(http, "{PREFIX}", prefix), "{PORT}", std::to_string(port)) << "\n}\n";
    const std::string config = (folder / "nginx.conf").string();
    // With the daemon off, nginx stays the spawned process, so pid is the one to signal and wait
    // for.
    std::vector<std::string> args = {NGINX.string(), "-c", config, "-p", prefix, "-g", "daemon off;"};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "stderr.log").c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, NGINX.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // No object owns the folder yet, so it is removed here.
        std::filesystem::remove_all(folder);
        *why = "could not start nginx";
        return nullptr;
    }
    std::unique_ptr<NginxProcess> nginx(new NginxProcess(folder, port, pid));
    // 200 tries, 25 ms apart, give nginx about five seconds.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (RawConnection::open(port))
            return nginx;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // waitpid has already reaped the child, so the destructor must not signal a number the
            // system may reuse.
            nginx->_pid = -1;
            std::ifstream log(folder / "stderr.log");
            *why = "nginx stopped: " + std::string(std::istreambuf_iterator<char>(log), {});
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    *why = "nginx did not listen on port " + std::to_string(port);
    return nullptr;
}

NginxProcess::~NginxProcess() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
}

} // namespace server::testing
