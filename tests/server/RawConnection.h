// RawConnection: a TCP connection to the server that sends bytes exactly as given, from any
// loopback address, for requests no HTTP library would write and clients that never finish.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace server::testing {

class RawConnection {
public:
    // nullptr when the connection cannot be made. `from` is the local address to send from: any
    // of 127.0.0.0/8, so a test can be many clients.
    static std::unique_ptr<RawConnection> open(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(std::string_view bytes);
    // What arrives until the server closes or `patience` passes without a byte.
    std::string readUntilClosed(std::chrono::milliseconds patience = std::chrono::seconds(5));
    // What arrives until `text` has been seen (or `patience` passes without a byte).
    std::string readUntil(std::string_view text,
                          std::chrono::milliseconds patience = std::chrono::seconds(5));
    // Whether the server closed its side (a read saw the end) within `patience`.
    [[nodiscard]] bool closedByServer(std::chrono::milliseconds patience);
    [[nodiscard]] bool sawClose() const { return _closed; }

private:
    explicit RawConnection(int fd)
        : _fd(fd) {}
    // One read of what is there within `patience`; false on close, error or silence.
    bool readSome(std::string& into, std::chrono::milliseconds patience);

    int _fd = -1;
    bool _closed = false;
};

// The responses in `bytes`, in order, each framed by its Content-Length (none for 1xx).
struct RawResponse {
    int status = 0;
    std::string body;
};
std::vector<RawResponse> responsesIn(const std::string& bytes);
std::vector<int> statusesIn(const std::string& bytes);

// A loopback port nothing listens on at the moment of asking.
int freeLoopbackPort();

// Lets this process open many connections at once (raises the descriptor limit); the limit now.
std::size_t allowManyConnections();

} // namespace server::testing
