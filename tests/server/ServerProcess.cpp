/*
 * Runs the server binary as a child process for tests, either as a long-lived server or as a
 * one-off command. Both ways go through spawnServer, which hands back the child's pid and the read
 * end of its stdout, and waitFor later reaps the child. A server's life runs from start, which
 * learns the port from the first line of stdout, through client requests to stop or kill, and the
 * destructor ends a server the test left running. A _pid above zero means a child not yet reaped,
 * and stop and kill both rely on that.
 */
#include "tests/server/ServerProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace server::testing {
namespace {

struct Spawned {
    int pid = -1;
    int stdoutFd = -1;
};

// Starts the server binary with stdout on a pipe, stdin from inputFd (or /dev/null) and stderr to
// logFile.
Spawned spawnServer(const std::vector<std::string>& args, const std::filesystem::path& logFile, int inputFd) {
    // O_CLOEXEC keeps the original pipe ends out of the child; only the copies made by adddup2
    // survive the exec. An inherited write end would keep its reader from ever seeing end of file.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, logFile.empty() ? "/dev/null" : logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> argvStrings{OV_SERVER_PATH};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argvStrings is complete, as growing it could move the
    // strings and leave them dangling.
    for (auto& arg : argvStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, OV_SERVER_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, readAll would wait forever even after the child had
    // exited.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return {};
    }
    return {pid, out[0]};
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The first line of the server's stdout, waiting at most ten seconds.
std::optional<std::string> readFirstLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watch{fd, POLLIN, 0};
        // Waiting in 100 ms slices lets the loop recheck the deadline. A server that dies early
        // closes the pipe, which wakes poll, and the empty read then ends the wait at once.
        if (poll(&watch, 1, 100) <= 0)
            continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line.push_back(c);
    }
    return std::nullopt;
}

// Gives the exit code, -1 for a child ended by a signal, or nullopt if it still runs when patience
// is over. The child is checked before the deadline, so even zero patience reaps one that has
// already exited.
std::optional<int> waitFor(int pid, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::optional<int>(-1);
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

std::unique_ptr<ServerProcess> ServerProcess::start(const std::vector<std::string>& storeArgs,
                                                    std::string* why) {
    char logTemplate[] = "/tmp/ov-server-log-XXXXXX";
    // mkstemp fills in the X's in place, so logTemplate then holds the real name, which
    // spawnServer reopens for appending.
    const int logFd = mkstemp(logTemplate);
    if (logFd >= 0)
        close(logFd);
    std::vector<std::string> args{"--listen", "127.0.0.1:0"};
    args.insert(args.end(), storeArgs.begin(), storeArgs.end());
    const Spawned spawned = spawnServer(args, logTemplate, -1);
    if (spawned.pid < 0) {
        *why = "could not start " OV_SERVER_PATH;
        return nullptr;
    }
    const auto line = readFirstLine(spawned.stdoutFd);
    close(spawned.stdoutFd);
    // atoi gives 0 for text that is not a number, so a missing line and an unreadable one take the
    // same failure path.
    int port = 0;
    if (line)
        port = std::atoi(line->c_str());
    if (port <= 0) {
        ::kill(spawned.pid, SIGKILL);
        waitFor(spawned.pid, std::chrono::seconds(5));
        std::ifstream log(logTemplate);
        std::stringstream text;
        text << log.rdbuf();
        *why = "server printed no port; its log: " + text.str();
        std::filesystem::remove(logTemplate);
        return nullptr;
    }
    return std::unique_ptr<ServerProcess>(new ServerProcess(spawned.pid, port, logTemplate));
}

ServerProcess::ServerProcess(int pid, int port, std::filesystem::path logFile)
    : _pid(pid)
    , _port(port)
    , _logFile(std::move(logFile)) {}

ServerProcess::~ServerProcess() {
    // A polite stop comes first; kill follows only if the server outlasts the default patience.
    if (_pid > 0 && !stop())
        kill();
    std::error_code ec;
    std::filesystem::remove(_logFile, ec);
}

std::unique_ptr<httplib::Client> ServerProcess::client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", _port);
    client->set_connection_timeout(std::chrono::seconds(5));
    client->set_read_timeout(std::chrono::seconds(20));
    // Tests write their paths exactly as the app encodes them.
    client->set_url_encode(false);
    client->set_tcp_nodelay(true);
    return client;
}

std::optional<int> ServerProcess::stop(std::chrono::milliseconds patience) {
    // A reaped pid may be given to another process, and signalling -1 would reach every process
    // the user may signal, hence the early return.
    if (_pid <= 0)
        return std::nullopt;
    ::kill(_pid, SIGTERM);
    auto status = waitFor(_pid, patience);
    // On a timeout _pid is kept, so that kill can still reach the child.
    if (status)
        _pid = -1;
    return status;
}

void ServerProcess::kill() {
    if (_pid <= 0)
        return;
    ::kill(_pid, SIGKILL);
    waitFor(_pid, std::chrono::seconds(10));
    _pid = -1;
}

std::string ServerProcess::log() const {
    std::ifstream in(_logFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CommandResult runServerCommand(const std::vector<std::string>& args, const std::string& input) {
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return {};
    const Spawned spawned = spawnServer(args, {}, in[0]);
    close(in[0]);
    if (spawned.pid < 0) {
        close(in[1]);
        return {};
    }
    // A command that exits without reading its input would otherwise end the whole test program
    // with SIGPIPE. The setting stays in force for the process afterwards.
    std::signal(SIGPIPE, SIG_IGN);
    (void)!write(in[1], input.data(), input.size());
    // Closing the write end is what tells the command that its input is over.
    close(in[1]);
    CommandResult result;
    result.out = readAll(spawned.stdoutFd);
    close(spawned.stdoutFd);
    result.status = waitFor(spawned.pid, std::chrono::seconds(60)).value_or(-1);
    return result;
}

TempDir::TempDir() {
    char name[] = "/tmp/ov-server-test-XXXXXX";
    // If no folder could be made, _path stays empty and the destructor removes nothing.
    if (mkdtemp(name))
        _path = name;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!_path.empty())
        std::filesystem::remove_all(_path, ec);
}

} // namespace server::testing
