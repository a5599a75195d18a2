/*
 * Serves HTTP/1 on non-blocking sockets with a few epoll loops and separate worker threads. The
 * first loop accepts connections and deals them out in turn; from then on one loop's thread owns a
 * connection and takes it through readFrom(), advance(), dispatch() and flush(). An answer comes
 * at once from the handler, or later from a WorkLane or a Responder, which reach the loop through
 * its inbox and wake(). They name a connection by descriptor and serial, so a result for one that
 * has closed is dropped. listen() must succeed before run(), which returns after stop() once loops
 * and lanes are joined.
 */
#include "server/HttpFront.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace server {
namespace {

using namespace std::chrono_literals;

// Serves both as the longest epoll_wait and as the least time between sweeps, so a timeout can be
// noticed a few hundred milliseconds late.
constexpr auto SWEEP_INTERVAL = 250ms;
// How long a connection may wait for the client's close after our side has been shut.
constexpr auto LINGER_AFTER_CLOSE = 2s;
// The longest that running requests and unsent output may delay a stop.
constexpr auto DRAIN_GRACE = 5s;
// Checked in sweep(), so accepting resumes at the first sweep after the pause has passed, not
// exactly after 100 ms.
constexpr auto ACCEPT_PAUSE = 100ms;
// Input held beyond the request being read (pipelined requests), and output not yet taken by the
// client, before the connection stops reading.
constexpr std::size_t READ_AHEAD_BYTES = 64 * 1024;
constexpr std::size_t OUTPUT_BACKLOG_BYTES = 64 * 1024;
constexpr std::size_t READ_CHUNK_BYTES = 64 * 1024;
constexpr int MAX_EVENTS = 256;

// Owns one descriptor and closes it on destruction. -1 means none, while 0 is a valid descriptor,
// hence the test for >= 0. Copying is deleted, as two owners would close the same number twice.
struct FdGuard {
    int fd = -1;
    explicit FdGuard(int value = -1)
        : fd(value) {}
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    ~FdGuard() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads errno, so it has to be called right after the failed call, before another one can
// overwrite it.
Error systemError(std::string_view what) {
    return Error{std::string(what) + ": " + std::strerror(errno)};
}

// Gives the numeric form that inet_ntop prints, or an empty string for another address family. The
// result is compared as text with trustedProxies and is the key of AddressTable, so both depend on
// this spelling.
std::string addressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}

// The buffer has the size of an IPv6 address, which also holds the shorter IPv4 one. The parsed
// bytes are discarded; only the success counts.
bool isAddressLiteral(const std::string& text) {
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// The last hop of X-Forwarded-For: the one address our own proxy vouches for.
std::optional<std::string> forwardedFor(const std::string* header) {
    if (!header)
        return std::nullopt;
    std::string_view last = *header;
    // For "a, b" this keeps " b" and the loops below trim it to "b". Without a comma the whole
    // header is the one entry.
    if (const std::size_t comma = last.rfind(','); comma != std::string_view::npos)
        last.remove_prefix(comma + 1);
    while (!last.empty() && last.front() == ' ')
        last.remove_prefix(1);
    while (!last.empty() && last.back() == ' ')
        last.remove_suffix(1);
    std::string address(last);
    // Text that is no address gives nullopt, and the caller then keeps the address of the socket's
    // peer.
    if (!isAddressLiteral(address))
        return std::nullopt;
    return address;
}

HttpResponse errorResponse(int status, std::string_view message) {
    HttpResponse response;
    response.status = status;
    response.contentType = "application/json; charset=utf-8";
    // The messages are ours and plain ASCII without quotes, so they need no escaping.
    response.body = "{\"error\": \"" + std::string(message) + "\"}";
    // The client is told to come back after one second, as these refusals come from passing load.
    if (status == 503)
        response.headers.push_back({"Retry-After", "1"});
    return response;
}

class IoLoop;
class WorkLane;

// A deferred request's way back to its connection.
class LoopResponder final : public Responder {
public:
    // Keeps descriptor and serial instead of a Connection pointer, because the connection may
    // close while the request is deferred. The loop and the lanes are held by reference and must
    // outlive the responder.
    LoopResponder(IoLoop& loop, std::vector<std::unique_ptr<WorkLane>>& lanes, int fd, std::uint64_t serial)
        : _loop(loop)
        , _lanes(lanes)
        , _fd(fd)
        , _serial(serial) {}
    ~LoopResponder() override;
    void answer(HttpResponse response) override;
    void handOff(std::size_t lane, HttpRequest request) override;

private:
    IoLoop& _loop;
    std::vector<std::unique_ptr<WorkLane>>& _lanes;
    int _fd;
    std::uint64_t _serial;
    // Set by the first answer or by a successful hand-off; later calls then do nothing, so a
    // request is completed once.
    bool _answered = false;
};

// One request on its way to a worker, with the loop, descriptor and serial to which its response
// must return.
struct Job {
    IoLoop* loop = nullptr;
    int fd = -1;
    std::uint64_t serial = 0;
    HttpRequest request;
};

// Worker threads of one kind of request, behind a bounded queue.
class WorkLane {
public:
    WorkLane(LaneOptions options, HttpHandler& handler)
        : _options(options)
        , _handler(handler) {}

    void start();
    // Takes the job when there is room, else leaves it with the caller.
    bool offer(Job& job);
    void shutdown();

private:
    void work();

    LaneOptions _options;
    HttpHandler& _handler;
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Job> _queue;
    std::vector<std::thread> _threads;
    // Guarded by _mutex, like the queue. Once set, offer() refuses new jobs while the workers
    // finish those already queued.
    bool _stopping = false;
};

// How many connections each client address holds.
class AddressTable {
public:
    // Counts the connection if the address is below its limit. The mutex is needed because the
    // first loop admits while any loop may release.
    bool admit(const std::string& address, std::size_t limit) {
        std::lock_guard lock(_mutex);
        std::size_t& count = _counts[address];
        if (count >= limit) {
            // With a limit of 0 the lookup above has just created an empty entry; it is removed so
            // that refused addresses do not pile up in the map.
            if (count == 0)
                _counts.erase(address);
            return false;
        }
        ++count;
        return true;
    }
    // Must be called once for each successful admit(). The entry goes with its last connection, so
    // the map holds only addresses that are connected now.
    void release(const std::string& address) {
        std::lock_guard lock(_mutex);
        auto it = _counts.find(address);
        if (it != _counts.end() && --it->second == 0)
            _counts.erase(it);
    }

private:
    std::mutex _mutex;
    std::unordered_map<std::string, std::size_t> _counts;
};

// What all loops use together. The references point into HttpFront::Impl, which must keep options
// and lanes alive longer than the loops; the counters are atomic because each loop's thread
// changes them.
struct Shared {
    Shared(const FrontOptions& options, HttpHandler& handler, const Clock& clock,
           std::vector<std::unique_ptr<WorkLane>>& lanes)
        : options(options)
        , handler(handler)
        , clock(clock)
        , lanes(lanes) {}

    const FrontOptions& options;
    HttpHandler& handler;
    const Clock& clock;
    std::vector<std::unique_ptr<WorkLane>>& lanes;
    AddressTable addresses;
    std::atomic<std::size_t> connections = 0;
    // The sum of every connection's charged bytes, kept under maxBufferedBodyBytes by
    // chargeBody().
    std::atomic<std::size_t> bufferedBodyBytes = 0;
    std::atomic<bool> stopping = false;
};

// The state of one client, touched only by the thread of the loop that owns it, so it needs no
// lock. Input gathers in `in`, a parsed head waits in `head` for its body, and responses queue in
// `out`.
struct Connection {
    int fd = -1;
    // Tells this connection from a later one that the system gave the same descriptor number.
    std::uint64_t serial = 0;
    std::string peer;
    bool trusted = false;

    std::string in;
    // Handed to findHeadEnd() with the input as its search position; it goes back to 0 when a head
    // is cut off the front.
    std::size_t scanned = 0;
    std::optional<RequestHead> head;
    ChunkedBody chunked;
    // Body bytes this connection has reserved in the shared counter. Whatever ends the request has
    // to give them back.
    std::size_t charged = 0;

    // A request is with the handler. Parsing stops meanwhile, which keeps the responses to
    // pipelined requests in order.
    bool busy = false;
    bool readClosed = false;
    bool closeAfterWrite = false;
    bool lingering = false;
    bool servedAny = false;
    // This flag and the next two are copied from the head, because the head is already gone when
    // the response is written.
    bool headOnly = false;
    bool keepAlive = true;
    int minorVersion = 1;

    std::string out;
    // The length of the part of `out` that the socket has taken. The text is cleared when all of
    // it is sent, so a partial send moves no bytes.
    std::size_t sent = 0;

    Clock::Time requestStart{};
    Clock::Time bodyStart{};
    Clock::Time lastProgress{};
    std::uint32_t events = 0;
    // Whether epoll knows the descriptor yet, which decides between adding and modifying it.
    bool registered = false;

    [[nodiscard]] std::size_t pendingOutput() const { return out.size() - sent; }
    // Request bytes beyond the empty lines a client may send between requests.
    [[nodiscard]] bool hasRequestBytes() const { return in.find_first_not_of("\r\n") != std::string::npos; }
};

// One thread with its own epoll set and connections. Other threads must go through adopt(),
// finish() and wake(); all other work on connections happens on the loop's thread, or in the
// destructor after that thread has ended.
class IoLoop {
public:
    IoLoop(Shared& shared, int listenFd);
    ~IoLoop();
    [[nodiscard]] Status open();
    void start();
    void join();
    // Both from other threads.
    void adopt(int fd, std::string peer, bool trusted);
    void finish(int fd, std::uint64_t serial, HttpResponse response);
    void wake();
    // The loops that accepted connections are handed to in turn, this one included.
    void setPeers(std::vector<IoLoop*> peers) { _peers = std::move(peers); }

private:
    struct Adoption {
        int fd;
        std::string peer;
        bool trusted;
    };
    struct Completion {
        int fd;
        std::uint64_t serial;
        HttpResponse response;
    };

    void loop();
    void acceptAll();
    void addConnection(Adoption adoption, Clock::Time now);
    void takeInbox();
    void onEvents(Connection& c, std::uint32_t events);
    void readFrom(Connection& c);
    void advance(Connection& c);
    bool readHead(Connection& c);
    std::optional<std::string> readBody(Connection& c);
    void dispatch(Connection& c, HttpRequest request);
    void respond(Connection& c, const HttpResponse& response, bool close = false);
    void refuse(Connection& c, int status, std::string_view reason);
    void flush(Connection& c);
    void updateInterest(Connection& c);
    void close(Connection& c);
    void sweep(Clock::Time now);
    bool chargeBody(Connection& c, std::size_t bytes);
    void releaseBody(Connection& c);
    [[nodiscard]] std::size_t readCap(const Connection& c) const;

    Shared& _shared;
    // Borrowed from Impl, and -1 in all loops but the first, so it is not closed here.
    int _listenFd;
    FdGuard _epoll;
    FdGuard _wake;
    // True while a wake-up is written but not yet read, so a burst of results costs one write to
    // the eventfd.
    std::atomic<bool> _wakePending = false;
    std::mutex _inboxMutex;
    std::vector<Adoption> _adoptions;
    std::vector<Completion> _completions;
    std::unordered_map<int, std::unique_ptr<Connection>> _connections;
    std::vector<IoLoop*> _peers; // every loop, this one included, for handing out connections
    std::size_t _nextPeer = 0;
    std::uint64_t _nextSerial = 1;
    Clock::Time _lastSweep{};
    Clock::Time _acceptPausedUntil{};
    bool _listening = false;
    std::optional<Clock::Time> _drainDeadline;
    std::atomic<bool> _finished = false;
    std::thread _thread;
};

// A responder dropped without an answer still completes its request; otherwise the connection
// would stay busy, a state in which sweep() applies no timeout.
LoopResponder::~LoopResponder() {
    if (!_answered)
        answer(errorResponse(500, "internal error"));
}

void LoopResponder::answer(HttpResponse response) {
    if (std::exchange(_answered, true))
        return;
    _loop.finish(_fd, _serial, std::move(response));
}

// Passes the request to a lane. A lane number out of range and a full or stopping lane both end in
// a 503 through answer().
void LoopResponder::handOff(std::size_t lane, HttpRequest request) {
    if (_answered)
        return;
    Job job{&_loop, _fd, _serial, std::move(request)};
    if (lane < _lanes.size() && _lanes[lane]->offer(job)) {
        // From here the worker owes the response, so the destructor must not send its own 500.
        _answered = true;
        return;
    }
    answer(errorResponse(503, "server busy"));
}

void WorkLane::start() {
    for (int i = 0; i < _options.threads; ++i)
        _threads.emplace_back([this] { work(); });
}

bool WorkLane::offer(Job& job) {
    {
        std::lock_guard lock(_mutex);
        // The job is moved only after this test, so a refused one is still whole in the caller's
        // hands. With a limit of 2 and two jobs waiting, the third is turned away; jobs already
        // running do not count.
        if (_stopping || _queue.size() >= _options.queueLimit)
            return false;
        _queue.push_back(std::move(job));
    }
    _ready.notify_one();
    return true;
}

// Lets the workers empty the queue, then joins them. run() calls this after the loops have ended.
void WorkLane::shutdown() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _ready.notify_all();
    for (auto& thread : _threads)
        thread.join();
    _threads.clear();
}

void WorkLane::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _ready.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // The wait ends for a stop or for a job. An empty queue therefore means a stop, and
            // jobs still queued at that moment are served first.
            if (_queue.empty())
                return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        // The handler runs without the lock, so the other workers can take jobs meanwhile.
        HttpResponse response;
        try {
            response = _handler.handle(std::move(job.request));
        } catch (const std::exception&) {
            response = errorResponse(500, "internal error");
        }
        // Sent even if the client has left; the loop compares the serial and drops what no longer
        // fits.
        job.loop->finish(job.fd, job.serial, std::move(response));
    }
}

IoLoop::IoLoop(Shared& shared, int listenFd)
    : _shared(shared)
    , _listenFd(listenFd) {}

// Gives back the shared counts and closes the descriptors of connections still open. It reads
// _shared, so the loop must be destroyed before it.
IoLoop::~IoLoop() {
    for (auto& [fd, connection] : _connections) {
        if (!connection->trusted)
            _shared.addresses.release(connection->peer);
        _shared.bufferedBodyBytes -= connection->charged;
        --_shared.connections;
        ::close(fd);
    }
}

Status IoLoop::open() {
    _epoll.fd = epoll_create1(EPOLL_CLOEXEC);
    // Non-blocking, so reading the counter cannot stall the loop.
    _wake.fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_epoll.fd < 0 || _wake.fd < 0)
        return systemError("epoll");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = _wake.fd;
    if (epoll_ctl(_epoll.fd, EPOLL_CTL_ADD, _wake.fd, &event) != 0)
        return systemError("epoll_ctl");
    // Only the first loop is given a listening socket; the others get their connections through
    // adopt().
    if (_listenFd >= 0) {
        event.data.fd = _listenFd;
        if (epoll_ctl(_epoll.fd, EPOLL_CTL_ADD, _listenFd, &event) != 0)
            return systemError("epoll_ctl");
        _listening = true;
    }
    return {};
}

void IoLoop::start() {
    _thread = std::thread([this] { loop(); });
}

void IoLoop::join() {
    if (_thread.joinable())
        _thread.join();
}

void IoLoop::wake() {
    // Only the caller that turns the flag from false to true writes; for the rest a wake-up is
    // already under way.
    if (!_wakePending.exchange(true)) {
        const std::uint64_t one = 1;
        (void)!::write(_wake.fd, &one, sizeof one);
    }
}

void IoLoop::adopt(int fd, std::string peer, bool trusted) {
    {
        std::lock_guard lock(_inboxMutex);
        _adoptions.push_back(Adoption{fd, std::move(peer), trusted});
    }
    wake();
}

// Called by workers and responders. It only queues the response; the connection itself is looked
// up later on the loop's own thread.
void IoLoop::finish(int fd, std::uint64_t serial, HttpResponse response) {
    {
        std::lock_guard lock(_inboxMutex);
        _completions.push_back(Completion{fd, serial, std::move(response)});
    }
    wake();
}

void IoLoop::loop() {
    epoll_event events[MAX_EVENTS];
    _lastSweep = _shared.clock.now();
    while (!_finished) {
        // An interrupted wait returns -1, which skips the event loop below and goes on to the
        // sweep test.
        const int count = epoll_wait(_epoll.fd, events, MAX_EVENTS,
                                     static_cast<int>(std::chrono::milliseconds(SWEEP_INTERVAL).count()));
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == _wake.fd) {
                std::uint64_t value = 0;
                (void)!::read(_wake.fd, &value, sizeof value);
                // Cleared before the inbox is emptied. In the opposite order a result queued just
                // after the swap would see the flag still set, write no wake-up and wait for
                // another event.
                _wakePending = false;
                takeInbox();
            } else if (fd == _listenFd) {
                acceptAll();
            } else if (auto it = _connections.find(fd); it != _connections.end()) {
                onEvents(*it->second, events[i].events);
            }
        }
        const Clock::Time now = _shared.clock.now();
        // While stopping, a sweep follows every round, so the loop ends soon after its last work
        // is done.
        if (now - _lastSweep >= SWEEP_INTERVAL || _shared.stopping) {
            _lastSweep = now;
            sweep(now);
        }
    }
}

// Accepts until the queue is empty, where accept4 fails with EAGAIN and the function returns. A
// refused client gets a 503 and does not end the round.
void IoLoop::acceptAll() {
    const FrontOptions& options = _shared.options;
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            accept4(_listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // ECONNABORTED means that one client gave up before it was accepted; the next in the
            // queue may be fine.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop listening for a moment rather than spin on the backlog.
                epoll_ctl(_epoll.fd, EPOLL_CTL_DEL, _listenFd, nullptr);
                _listening = false;
                _acceptPausedUntil = _shared.clock.now() + ACCEPT_PAUSE;
            }
            return;
        }
        std::string peer = addressText(address);
        // Trusted proxies are exempt from the limit per address, since one proxy address stands
        // for many clients. The total limit still applies to them.
        const bool trusted = std::find(options.trustedProxies.begin(), options.trustedProxies.end(), peer) !=
                             options.trustedProxies.end();
        const char* refusal = nullptr;
        // The total is tested first because admit() counts the address as soon as it succeeds; the
        // other order would leave a count behind for a connection refused by the total.
        if (_shared.connections >= options.maxConnections)
            refusal = "too many connections";
        else if (!trusted && !_shared.addresses.admit(peer, options.maxConnectionsPerAddress))
            refusal = "too many connections from this address";
        if (refusal) {
            // Best effort: the client may not read it before the close.
            std::string out;
            appendResponse(out, errorResponse(503, refusal), Framing{false, true, false});
            (void)!::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            continue;
        }
        ++_shared.connections;
        const int yes = 1;
        // Turns off Nagle's algorithm, so small responses are sent without waiting for earlier
        // data to be acknowledged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // With three loops the connections go to 0, 1, 2, 0 and so on.
        IoLoop* target = _peers[_nextPeer++ % _peers.size()];
        if (target == this)
            addConnection(Adoption{fd, std::move(peer), trusted}, _shared.clock.now());
        else
            target->adopt(fd, std::move(peer), trusted);
    }
}

// The lists are swapped out under the lock and handled without it, so workers that deliver results
// wait only for the swap.
void IoLoop::takeInbox() {
    std::vector<Adoption> adoptions;
    std::vector<Completion> completions;
    {
        std::lock_guard lock(_inboxMutex);
        adoptions.swap(_adoptions);
        completions.swap(_completions);
    }
    const Clock::Time now = _shared.clock.now();
    for (auto& adoption : adoptions)
        addConnection(std::move(adoption), now);
    for (auto& completion : completions) {
        auto it = _connections.find(completion.fd);
        // Skips a result whose connection has closed, also when its descriptor number now belongs
        // to a newer connection with another serial.
        if (it == _connections.end() || it->second->serial != completion.serial)
            continue; // the client went away meanwhile
        Connection& c = *it->second;
        // Only after the flag is cleared can advance() start on a pipelined request that arrived
        // meanwhile. flush() comes last because it may destroy c.
        c.busy = false;
        releaseBody(c);
        respond(c, completion.response);
        advance(c);
        flush(c);
    }
}

void IoLoop::addConnection(Adoption adoption, Clock::Time now) {
    auto connection = std::make_unique<Connection>();
    Connection& c = *connection;
    c.fd = adoption.fd;
    c.serial = _nextSerial++;
    c.peer = std::move(adoption.peer);
    c.trusted = adoption.trusted;
    // A new connection is timed from now, so a client that connects and sends nothing runs into
    // headerTimeout.
    c.requestStart = c.lastProgress = now;
    _connections[c.fd] = std::move(connection);
    updateInterest(c);
}

void IoLoop::onEvents(Connection& c, std::uint32_t events) {
    // Both directions are gone (a reset, or the client's close after our own): nothing can be sent.
    if (events & (EPOLLHUP | EPOLLERR)) {
        close(c);
        return;
    }
    // Saved because readFrom() may close the connection and destroy c; the lookup that follows
    // must not read it.
    const int fd = c.fd;
    if (events & EPOLLIN) {
        readFrom(c);
        if (_connections.find(fd) == _connections.end())
            return;
    }
    advance(c);
    flush(c);
}

// How much input may be held in the present state. It has to exceed what the current request
// needs, or reading would stop before the request is complete. A head that announces 1000 bytes
// allows 1000 + 65536 = 66536.
std::size_t IoLoop::readCap(const Connection& c) const {
    const ParseLimits& limits = _shared.options.parse;
    if (c.busy || c.pendingOutput() > 0)
        return READ_AHEAD_BYTES;
    // The raw chunked text stays in `in` until the body is complete, so the cap leaves room for
    // chunk sizes and line ends beside the body bytes.
    if (c.head)
        return (c.head->framing == BodyFraming::Chunked ? 2 * limits.maxBodyBytes : c.head->contentLength) +
               READ_AHEAD_BYTES;
    return limits.maxHeadBytes + READ_AHEAD_BYTES;
}

// Reads until the socket is empty, the cap is reached or the client has finished sending. The cap
// is tested before each recv, so the buffer can pass it by less than one chunk. May destroy c.
void IoLoop::readFrom(Connection& c) {
    char buffer[READ_CHUNK_BYTES];
    while (c.lingering || c.in.size() < readCap(c)) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // What comes after our close is thrown away, and does not keep the connection.
            if (c.lingering)
                continue;
            c.lastProgress = _shared.clock.now();
            // A kept-alive connection's next request is timed from its first byte; the first
            // request from the connection's start.
            if (c.servedAny && !c.head && !c.busy && !c.hasRequestBytes())
                c.requestStart = c.lastProgress;
            c.in.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            // The client has finished sending but may still read, so requests already received are
            // answered before the connection goes.
            c.readClosed = true;
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            close(c);
            return;
        }
        break;
    }
    if (c.lingering && c.readClosed)
        close(c);
}

// Turns buffered input into requests, one after another, until input runs out, a request goes to
// the handler for later, the connection is to close or too much output waits. It does not destroy
// c; flush() afterwards may.
void IoLoop::advance(Connection& c) {
    while (!c.busy && !c.closeAfterWrite && !c.lingering && c.pendingOutput() < OUTPUT_BACKLOG_BYTES) {
        if (!c.head && !readHead(c))
            return;
        auto body = readBody(c);
        if (!body)
            return;
        // The head is taken out before dispatch, so the connection is ready to parse the next one.
        RequestHead head = std::move(*c.head);
        c.head.reset();
        HttpRequest request;
        request.method = std::move(head.method);
        request.target = std::move(head.target);
        request.headers = std::move(head.headers);
        request.body = std::move(*body);
        request.clientAddress = c.peer;
        // The header is read only from trusted proxies, since other clients could write whatever
        // address they like into it.
        if (c.trusted) {
            if (auto forwarded = forwardedFor(request.header("X-Forwarded-For")))
                request.clientAddress = std::move(*forwarded);
        }
        // The next request is already partly here, so its time starts now instead of running on
        // from the request just finished.
        if (c.hasRequestBytes())
            c.requestStart = _shared.clock.now();
        dispatch(c, std::move(request));
    }
}

// Cuts one head off the input and prepares the body. False means either that more input is needed
// or that the request was refused, in which case closeAfterWrite is set and parsing ends.
bool IoLoop::readHead(Connection& c) {
    const ParseLimits& limits = _shared.options.parse;
    if (!c.hasRequestBytes()) {
        // Empty lines between requests are allowed; keep at most a few.
        if (c.in.size() > 8)
            c.in.clear();
        return false;
    }
    const HeadEnd end = findHeadEnd(c.in, c.scanned, limits);
    if (end.outcome == HeadEnd::Outcome::Refused) {
        refuse(c, end.refusal.status, end.refusal.reason);
        return false;
    }
    if (end.outcome == HeadEnd::Outcome::Incomplete)
        return false;
    HeadParse parse = parseRequestHead(std::string_view(c.in).substr(0, end.headBytes), limits);
    // The parser was given a view into this buffer, so the bytes may be erased only after it has
    // run.
    c.in.erase(0, end.headBytes);
    c.scanned = 0;
    if (!parse.ok) {
        refuse(c, parse.refusal.status, parse.refusal.reason);
        return false;
    }
    c.head = std::move(parse.head);
    c.chunked = ChunkedBody{};
    c.bodyStart = _shared.clock.now();
    c.keepAlive = c.head->keepAlive;
    c.minorVersion = c.head->minorVersion;
    c.headOnly = c.head->method == "HEAD";
    // Room for the body is reserved before it arrives. A chunked body does not announce its size,
    // so the full limit is reserved for it.
    const std::size_t bodyBytes =
        c.head->framing == BodyFraming::Chunked ? limits.maxBodyBytes : c.head->contentLength;
    if (!chargeBody(c, bodyBytes)) {
        refuse(c, 503, "server busy");
        return false;
    }
    // The interim 100 response is sent only while the body is still to come; a client that has
    // already sent all of it needs no invitation.
    const bool bodyMissing = c.head->framing == BodyFraming::Chunked ||
                             (c.head->framing == BodyFraming::Length && c.in.size() < c.head->contentLength);
    if (c.head->expectContinue && bodyMissing)
        c.out += "HTTP/1.1 100 Continue\r\n\r\n";
    return true;
}

// Returns the complete body, or nullopt when it is incomplete or refused; advance() stops in both
// cases. A request without a body gives an empty string, which is not the same as nullopt.
std::optional<std::string> IoLoop::readBody(Connection& c) {
    RequestHead& head = *c.head;
    switch (head.framing) {
    case BodyFraming::None:
        return std::string{};
    case BodyFraming::Length: {
        if (c.in.size() < head.contentLength)
            return std::nullopt;
        std::string body = c.in.substr(0, head.contentLength);
        // Only this body is removed. With a length of 10 and 14 bytes held, the last 4 stay as the
        // start of the next request.
        c.in.erase(0, head.contentLength);
        return body;
    }
    case BodyFraming::Chunked: {
        const auto outcome = c.chunked.feed(c.in, _shared.options.parse.maxBodyBytes);
        if (outcome == ChunkedBody::Outcome::Incomplete)
            return std::nullopt;
        if (outcome == ChunkedBody::Outcome::Refused) {
            refuse(c, c.chunked.refusal().status, c.chunked.refusal().reason);
            return std::nullopt;
        }
        c.in.erase(0, c.chunked.consumed());
        return c.chunked.takeBody();
    }
    }
    return std::nullopt;
}

// Asks the handler where the request goes and has three outcomes: an answer now, a deferred answer
// through a LoopResponder, or a job for a lane.
void IoLoop::dispatch(Connection& c, HttpRequest request) {
    Routing routing;
    try {
        routing = _shared.handler.route(request);
    } catch (const std::exception&) {
        routing.now = errorResponse(500, "internal error");
    }
    // Guards the index used further down; a lane number that does not exist becomes a 500.
    if (!routing.now && !routing.later && routing.lane >= _shared.lanes.size())
        routing.now = errorResponse(500, "internal error");
    if (routing.now) {
        releaseBody(c);
        respond(c, *routing.now);
        return;
    }
    if (routing.later) {
        c.busy = true;
        _shared.handler.defer(std::move(request),
                              std::make_unique<LoopResponder>(*this, _shared.lanes, c.fd, c.serial));
        return;
    }
    Job job{this, c.fd, c.serial, std::move(request)};
    if (!_shared.lanes[routing.lane]->offer(job)) {
        releaseBody(c);
        respond(c, errorResponse(503, "server busy"));
        return;
    }
    // Set after the offer, which is early enough even if a worker is already done: its response
    // waits in the inbox, and this same thread empties that later.
    c.busy = true;
}

// Appends the response to the output without sending it; flush() does that. The connection closes
// afterwards if the caller asks for it, the client did not want to keep it, or the server is
// stopping.
void IoLoop::respond(Connection& c, const HttpResponse& response, bool close) {
    const bool closing = close || !c.keepAlive || _shared.stopping;
    // The last flag is set when an HTTP/1.0 client's connection stays open, because in that
    // version persistence has to be stated.
    appendResponse(c.out, response, Framing{c.headOnly, closing, !closing && c.minorVersion == 0});
    c.servedAny = true;
    if (closing)
        c.closeAfterWrite = true;
}

// Answers a request that cannot be read to its end. The connection must close, because the
// position where the next request would start is unknown.
void IoLoop::refuse(Connection& c, int status, std::string_view reason) {
    c.head.reset();
    // The flag may still stand from an earlier HEAD request on this connection.
    c.headOnly = false;
    releaseBody(c);
    respond(c, errorResponse(status, reason), true);
}

// Sends as much as the socket takes, then closes, begins the lingering close or updates the epoll
// interest. It may destroy c, so callers must not use c afterwards.
void IoLoop::flush(Connection& c) {
    while (c.pendingOutput() > 0) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.pendingOutput(), MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            c.lastProgress = _shared.clock.now();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Another error means that the peer can no longer be reached, so the output left is
        // dropped with the connection.
        close(c);
        return;
    }
    if (c.pendingOutput() == 0) {
        c.out.clear();
        c.sent = 0;
        if (c.closeAfterWrite && !c.lingering) {
            // Closing with unread input would reset the connection and could destroy the reply
            // on its way; shut our side and read until the client closes its own.
            ::shutdown(c.fd, SHUT_WR);
            c.lingering = true;
            // Starts the linger period. Input read while lingering does not renew this time, so
            // sweep() can end it.
            c.lastProgress = _shared.clock.now();
            c.in.clear();
        }
        if (c.lingering && c.readClosed) {
            close(c);
            return;
        }
        // The client has finished sending and nothing is owed or half received, so there is
        // nothing left to wait for.
        if (c.readClosed && !c.busy && !c.head && !c.hasRequestBytes()) {
            close(c);
            return;
        }
    }
    updateInterest(c);
}

void IoLoop::updateInterest(Connection& c) {
    std::uint32_t wanted = 0;
    // At the cap reading is switched off, and TCP flow control then slows the client. After the
    // end of input it stays off, since level-triggered epoll would report that end again and
    // again.
    if (!c.readClosed && (c.lingering || c.in.size() < readCap(c)))
        wanted |= EPOLLIN;
    if (c.pendingOutput() > 0)
        wanted |= EPOLLOUT;
    // Saves a system call when nothing changed. The registered test is needed for a new
    // connection, whose events value of 0 says nothing about epoll.
    if (c.registered && c.events == wanted)
        return;
    epoll_event event{};
    event.events = wanted;
    event.data.fd = c.fd;
    epoll_ctl(_epoll.fd, c.registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &event);
    c.registered = true;
    c.events = wanted;
}

// Undoes all that the connection holds: its epoll entry, its place under the address, its body
// charge and its share of the total. The erase destroys c, so the reference is dead on return.
void IoLoop::close(Connection& c) {
    const int fd = c.fd;
    epoll_ctl(_epoll.fd, EPOLL_CTL_DEL, fd, nullptr);
    // Mirrors acceptAll(), which does not count trusted peers by address.
    if (!c.trusted)
        _shared.addresses.release(c.peer);
    _shared.bufferedBodyBytes -= c.charged;
    --_shared.connections;
    ::close(fd);
    _connections.erase(fd);
}

// Adds first and tests afterwards, so two loops cannot both take the last room. With a limit of
// 100 and 90 in use, a request for 20 reaches 110, is taken back and refused.
bool IoLoop::chargeBody(Connection& c, std::size_t bytes) {
    const std::size_t before = _shared.bufferedBodyBytes.fetch_add(bytes);
    if (before + bytes > _shared.options.maxBufferedBodyBytes) {
        _shared.bufferedBodyBytes -= bytes;
        return false;
    }
    c.charged += bytes;
    return true;
}

void IoLoop::releaseBody(Connection& c) {
    _shared.bufferedBodyBytes -= c.charged;
    // Zeroed so that a second release, for example by close(), gives nothing back twice.
    c.charged = 0;
}

// The loop's periodic work: resumes accepting after a pause, applies the timeouts and carries out
// the stop.
void IoLoop::sweep(Clock::Time now) {
    const FrontOptions& options = _shared.options;
    if (_listenFd >= 0 && !_listening && !_shared.stopping && now >= _acceptPausedUntil) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = _listenFd;
        if (epoll_ctl(_epoll.fd, EPOLL_CTL_ADD, _listenFd, &event) == 0)
            _listening = true;
    }
    if (_shared.stopping) {
        // New connections end here, while those that are sending or being served may go on until
        // the drain deadline.
        if (_listening) {
            epoll_ctl(_epoll.fd, EPOLL_CTL_DEL, _listenFd, nullptr);
            _listening = false;
        }
        if (!_drainDeadline)
            _drainDeadline = now + DRAIN_GRACE;
    }
    // Connections are collected first and handled after the loop, because refuse(), flush() and
    // close() may lead to an erase from the map being walked.
    std::vector<Connection*> expired;
    std::vector<std::pair<Connection*, int>> timedOut;
    bool working = false;
    for (auto& [fd, connection] : _connections) {
        Connection& c = *connection;
        const auto since = [&](Clock::Time then) {
            return now - then;
        };
        // The order of these tests decides which timeout applies. Each connection matches one
        // branch at most, so none lands in both lists and is used after its close.
        if (c.lingering) {
            if (since(c.lastProgress) > LINGER_AFTER_CLOSE)
                expired.push_back(&c);
        } else if (c.pendingOutput() > 0) {
            working = true;
            // Measured from the last bytes the socket took, so a slow client that keeps reading is
            // not cut off.
            if (since(c.lastProgress) > options.writeTimeout)
                expired.push_back(&c);
        } else if (c.busy) {
            // No timeout applies while the handler has the request; during a stop only the drain
            // deadline ends it.
            working = true;
        } else if (_shared.stopping) {
            // Idle connections and requests not fully received are dropped at once during a stop.
            expired.push_back(&c);
        } else if (c.head) {
            if (since(c.bodyStart) > options.bodyTimeout)
                timedOut.emplace_back(&c, 408);
        } else if (c.hasRequestBytes()) {
            if (since(c.requestStart) > options.headerTimeout)
                timedOut.emplace_back(&c, 408);
        } else if (since(c.servedAny ? c.lastProgress : c.requestStart) >
                   (c.servedAny ? options.idleTimeout : options.headerTimeout)) {
            expired.push_back(&c);
        }
    }
    for (auto [c, status] : timedOut) {
        refuse(*c, status, "request not received in time");
        flush(*c);
    }
    for (Connection* c : expired)
        close(*c);
    // The loop ends when nothing is being served or sent, or when the grace period is over.
    // Connections that only linger do not hold it up.
    if (_shared.stopping && (!working || now >= *_drainDeadline)) {
        std::vector<Connection*> rest;
        for (auto& [fd, connection] : _connections)
            rest.push_back(connection.get());
        for (Connection* c : rest)
            close(*c);
        _finished = true;
    }
}

} // namespace

// The default for handlers that do not set Routing::later; one that sets it has to override this.
void HttpHandler::defer(HttpRequest, std::unique_ptr<Responder> responder) {
    responder->answer(errorResponse(500, "internal error"));
}

// Owns the options, lanes, listening socket and loops. The member order matters: _shared refers to
// _options and _lanes, and the loops refer to _shared, so each is declared after what it uses.
class HttpFront::Impl {
public:
    Impl(FrontOptions options, std::vector<LaneOptions> laneOptions, HttpHandler& handler, const Clock& clock)
        : _options(std::move(options))
        , _shared{_options, handler, clock, _lanes} {
        for (const auto& lane : laneOptions)
            _lanes.push_back(std::make_unique<WorkLane>(lane, handler));
    }

    ~Impl() {
        // The loops go first, since their destructors still update the counters in _shared.
        _loops.clear();
        // The exchange leaves -1 behind, so the guard does not close the number a second time.
        if (_listen.fd >= 0)
            ::close(std::exchange(_listen.fd, -1));
    }

    Result<int> listen() {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        // The host must be a numeric address; with AI_NUMERICHOST no name is looked up.
        hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(_options.port);
        if (getaddrinfo(_options.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
            return Error{"--listen: " + _options.host + " is not an address"};
        std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
        _listen.fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (_listen.fd < 0)
            return systemError("socket");
        const int yes = 1;
        setsockopt(_listen.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(_listen.fd, found->ai_addr, found->ai_addrlen) != 0)
            return systemError("bind " + _options.host + ":" + port);
        if (::listen(_listen.fd, SOMAXCONN) != 0)
            return systemError("listen");
        // Asks the system for the port in use, because with a configured port of 0 it picks a free
        // one. This is the value returned.
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        getsockname(_listen.fd, reinterpret_cast<sockaddr*>(&bound), &length);
        const int boundPort = bound.ss_family == AF_INET6
                                  ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                  : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
        // A setting of 0 or less still gives one loop.
        const int loopCount = std::max(1, _options.ioThreads);
        for (int i = 0; i < loopCount; ++i) {
            _loops.push_back(std::make_unique<IoLoop>(_shared, i == 0 ? _listen.fd : -1));
            if (auto opened = _loops.back()->open(); !opened)
                return opened.error();
        }
        std::vector<IoLoop*> peers;
        for (auto& loop : _loops)
            peers.push_back(loop.get());
        // Only the first loop accepts, so only it needs the list of loops to hand connections to.
        _loops.front()->setPeers(std::move(peers));
        return boundPort;
    }

    void run() {
        // Without a listen() before it there are no loops, and run() returns at once.
        if (_loops.empty())
            return;
        for (auto& lane : _lanes)
            lane->start();
        for (auto& loop : _loops)
            loop->start();
        {
            std::unique_lock lock(_mutex);
            _stopped.wait(lock, [this] { return _shared.stopping.load(); });
        }
        // The loops end before the lanes, because while draining they still wait for responses
        // from the workers. wake() cuts short the wait of a loop that sits in epoll_wait.
        for (auto& loop : _loops) {
            loop->wake();
            loop->join();
        }
        for (auto& lane : _lanes)
            lane->shutdown();
    }

    void stop() {
        {
            std::lock_guard lock(_mutex);
            // Set under the mutex so that run() cannot miss it between testing the condition and
            // going to sleep. A stop() before run() also counts, as the wait then ends
            // immediately.
            _shared.stopping = true;
        }
        _stopped.notify_all();
    }

private:
    FrontOptions _options;
    std::vector<std::unique_ptr<WorkLane>> _lanes;
    Shared _shared;
    FdGuard _listen;
    std::vector<std::unique_ptr<IoLoop>> _loops;
    std::mutex _mutex;
    std::condition_variable _stopped;
};

HttpFront::HttpFront(FrontOptions options, std::vector<LaneOptions> lanes, HttpHandler& handler,
                     const Clock& clock)
    : _impl(std::make_unique<Impl>(std::move(options), std::move(lanes), handler, clock)) {}

// Defined here because the unique_ptr needs the complete Impl type to destroy it.
HttpFront::~HttpFront() = default;

Result<int> HttpFront::listen() {
    return _impl->listen();
}

void HttpFront::run() {
    _impl->run();
}

void HttpFront::stop() {
    _impl->stop();
}

} // namespace server
