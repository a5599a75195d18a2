/*
 * Opens plain IPv4 sockets for the tests and picks the responses out of the bytes that come back.
 * open() hands out an object that owns one descriptor until its destructor closes it. The reading
 * methods share readSome(), which waits with poll() and sets _closed once a read sees the end or
 * an error; from then on they no longer touch the socket. The text they return can go to
 * responsesIn(), which splits it into statuses and bodies.
 */
#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <regex>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::testing {

std::unique_ptr<RawConnection> RawConnection::open(int port, const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    const int yes = 1;
    // Without this, small sends could be held back and merged, and the timing of a byte-by-byte
    // client would be lost.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // bind() has to precede connect(), or the kernel picks the source address itself. The local
    // port is left at 0, so that one it does pick.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RawConnection>(new RawConnection(fd));
}

RawConnection::~RawConnection() {
    if (_fd >= 0)
        ::close(_fd);
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may take just part of the bytes, hence the loop. MSG_NOSIGNAL makes a write to
        // a closed connection an error instead of a SIGPIPE that could end the test process.
        const ssize_t n = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool RawConnection::readSome(std::string& into, std::chrono::milliseconds patience) {
    if (_closed)
        return false;
    pollfd watch{_fd, POLLIN, 0};
    // Silence returns false but leaves _closed unset, so a later call can still read.
    if (poll(&watch, 1, static_cast<int>(patience.count())) <= 0)
        return false;
    char buffer[64 * 1024];
    const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
        _closed = true;
        return false;
    }
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::string RawConnection::readUntilClosed(std::chrono::milliseconds patience) {
    std::string bytes;
    while (readSome(bytes, patience)) {
    }
    return bytes;
}

std::string RawConnection::readUntil(std::string_view text, std::chrono::milliseconds patience) {
    std::string bytes;
    while (bytes.find(text) == std::string::npos && readSome(bytes, patience)) {
    }
    return bytes;
}

bool RawConnection::closedByServer(std::chrono::milliseconds patience) {
    std::string ignored;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!_closed && std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // One deadline covers the whole wait here. The floor of 1 ms matters: time may run out
        // after the loop's check, and a negative timeout would make poll() wait without end.
        readSome(ignored, std::max(left, std::chrono::milliseconds(1)));
    }
    return _closed;
}

std::vector<RawResponse> responsesIn(const std::string& bytes) {
    static const std::regex LENGTH{"\r\nContent-Length: (\\d+)\r\n", std::regex::icase};
    std::vector<RawResponse> responses;
    std::size_t at = 0;
    while (bytes.compare(at, 9, "HTTP/1.1 ") == 0 && at + 12 <= bytes.size()) {
        const std::size_t headEnd = bytes.find("\r\n\r\n", at);
        if (headEnd == std::string::npos)
            break;
        RawResponse response;
        response.status = std::stoi(bytes.substr(at + 9, 3));
        // The last header keeps its line end, because LENGTH needs one on both sides.
        const std::string head = bytes.substr(at, headEnd + 2 - at);
        std::smatch length;
        const std::size_t bodyLength =
            std::regex_search(head, length, LENGTH) ? std::stoul(length[1].str()) : 0;
        response.body = bytes.substr(headEnd + 4, bodyLength);
        responses.push_back(std::move(response));
        // A bare "100 Continue" head is 25 bytes and has no length, so its body is 0 and the next
        // response is looked for at 25.
        at = headEnd + 4 + bodyLength;
    }
    return responses;
}

std::vector<int> statusesIn(const std::string& bytes) {
    std::vector<int> statuses;
    for (const auto& response : responsesIn(bytes))
        statuses.push_back(response.status);
    return statuses;
}

int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Port 0 asks the kernel for a free port and getsockname() tells which one it gave; a failure
    // leaves 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

std::size_t allowManyConnections() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read again because setrlimit() may refuse: the result is the limit in force.
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<std::size_t>(limit.rlim_cur);
}

} // namespace server::testing
