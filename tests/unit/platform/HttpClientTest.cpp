/*
 * Runs the libcurl client against a real HTTP server on the loopback address, and the fake client
 * against a bare queue. A request is started on the test's thread, pump() moves the transfers
 * along and puts finished ones on the UiTaskQueue, and the completion runs only when that queue is
 * drained. The server answers on threads of its own and records what it received behind a mutex,
 * so tests can compare the bytes on the wire with what they sent. The picture loader is tested on
 * top of the same client, server and queue.
 */
#include "engine/core/Clock.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/PictureLoader.h"
#include "engine/platform/PngPictureCodec.h"

#include <algorithm>
#include <arpa/inet.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

using namespace std::chrono_literals;
using engine::CurlHttpClient;
using engine::HttpResult;

namespace {

// The last request the server saw, as it saw it.
struct Seen {
    std::string body;
    // The comparator ignores case, as HTTP header names do, so a lookup works however the client
    // spelled the name.
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    std::multimap<std::string, std::string> params;
};

// A picture of 2 x 1 pixels, so 8 bytes of RGBA once decoded; the picture loader test checks both
// numbers.
std::string pngBytes() {
    engine::Pixels pixels{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    auto png = engine::PngPictureCodec().encodePng(pixels);
    return {png->begin(), png->end()};
}

// The literal's bytes, zeros included, without its terminator.
template <std::size_t N>
std::string bytesOf(const char (&literal)[N]) {
    // The length is given because a string built from the pointer alone would end at the first
    // zero byte. The array's size N counts the terminator, hence N - 1.
    return std::string(literal, N - 1);
}

const std::string BINARY_REPLY = bytesOf("\x00\x01\xFF\xFE reply \x00");

class LoopbackServer {
public:
    LoopbackServer() {
        auto remember = [this](const httplib::Request& request) {
            // Handlers run on the server's threads while the test's thread reads the record
            // through seen().
            std::lock_guard lock(_mutex);
            _seen = Seen{request.body, {request.headers.begin(), request.headers.end()}, request.params};
        };
        // The handler outlives this constructor, so it must hold its own copy of the local lambda
        // `remember`; capturing it by reference would leave it dangling.
        _server.Post("/form", [=](const httplib::Request& request, httplib::Response& response) {
            remember(request);
            response.set_content("받았습니다 ok", "text/plain; charset=UTF-8");
        });
        _server.Post("/bytes", [=](const httplib::Request& request, httplib::Response& response) {
            remember(request);
            response.set_content(BINARY_REPLY, "application/octet-stream");
        });
        _server.Post("/fail", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("{\"error\":1}", "application/json");
        });
        _server.Get("/slow", [](const httplib::Request& request, httplib::Response& response) {
            // The request itself says how long to wait and what to answer, so one handler serves
            // the tests on order, cancelling and time-outs.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(request.get_param_value("ms"))));
            response.set_content(request.get_param_value("name"), "text/plain");
        });
        _server.Get("/picture.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(pngBytes(), "image/png");
        });
        _server.Get("/wide.png", [](const httplib::Request&, httplib::Response& response) {
            // A valid picture one pixel wider than fetched pictures may be.
            engine::Pixels wide{static_cast<int>(engine::MAX_FETCHED_PICTURE_SIDE) + 1, 1, {}};
            // Four bytes for each pixel; the buffer has to match the width and height for the
            // picture to be valid.
            wide.rgba.assign(static_cast<std::size_t>(wide.width) * 4, 0);
            auto bytes = engine::PngPictureCodec().encodePng(wide);
            response.set_content(std::string(bytes->begin(), bytes->end()), "image/png");
        });
        _server.Get("/garbage.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("not a picture", "image/png");
        });
        // Hostile replies: too long with a declared length, too long and chunked without end, an
        // encoding nobody asked for, and one that never finishes though a byte always comes.
        _server.Get("/bytes", [=](const httplib::Request& request, httplib::Response& response) {
            remember(request);
            response.set_content(std::string(std::stoul(request.get_param_value("n")), 'x'),
                                 "application/json");
        });
        _server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            // The provider is called again and again and never signals an end. Only a failed
            // write, once the client has hung up, makes it return false and stops the reply.
            response.set_chunked_content_provider("application/json",
                                                  [](std::size_t, httplib::DataSink& sink) {
                                                      const std::string chunk(64 * 1024, 'x');
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        _server.Get("/gzip", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(
                bytesOf("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00"),
                "application/json");
        });
        _server.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(100ms);
                return sink.write("x", 1);
            });
        });
        // The port is bound before the thread starts, so url() has its number and no handler can
        // run before that.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the loop has started would be lost and join() would wait for ever.
        while (!_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        // The order matters: stop() ends the listening loop, and only then can join() return. A
        // std::thread destroyed while still joinable would terminate the program.
        _server.stop();
        _thread.join();
    }

    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    [[nodiscard]] Seen seen() const {
        // Returns a copy made under the lock, so the caller can look through it while the server
        // takes further requests.
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    Seen _seen;
};

// A port on which nothing listens: bound once to learn a free number, then closed.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    // Reads back the address with the port the system chose, in network byte order; ntohs() below
    // turns it round.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Each test gets its own server, queue and client. Members are destroyed in reverse order, so the
// client goes first, while the queue it refers to and the server it talks to still exist. Keep
// `http` declared last.
struct HttpClientTest : ::testing::Test {
    LoopbackServer server;
    engine::UiTaskQueue queue;
    CurlHttpClient http{queue};

    // Runs frames until `done`, with a bound so a broken client fails instead of hanging.
    void runUntil(const std::function<bool()>& done) {
        engine::RealClock clock;
        while (!done() && clock.now() < engine::Seconds(10.0)) {
            // One frame: wait a short while for the network, let the client take in what arrived,
            // then run the completions it queued. Draining last means a reply taken in by this
            // round's pump is delivered before `done` is asked again.
            http.waitForActivity(10ms);
            http.pump();
            queue.drain();
        }
    }
    void runUntilIdle() {
        // If nothing is pending at the start, no round runs and the queue is not drained. Tests
        // that must prove that nothing was called therefore drain it themselves afterwards.
        runUntil([&] { return http.pendingCount() == 0; });
    }
};

} // namespace

TEST_F(HttpClientTest, FormFieldsArrivePercentEncodedAsUtf8) {
    // The values cover what form encoding has to handle: text outside ASCII, the separators & and
    // =, a literal plus and percent sign, and an empty value.
    engine::FormFields fields{
        {"uname", "김하늘"}, {"content", "a b&c=d+e/?%"}, {"info", ""}, {"lsnum", "LS1"}};
    std::optional<HttpResult> result;
    // An id of 0 would mean that the request was not sent.
    ASSERT_NE(http.postForm(server.url("/form"), fields, [&](HttpResult r) { result = std::move(r); }), 0u);
    runUntil([&] { return result.has_value(); });

    ASSERT_TRUE(result && result->ok()) << (result ? result->error().message : "no completion");
    EXPECT_EQ((*result)->status, 200);
    EXPECT_EQ((*result)->body, "받았습니다 ok");
    // The first name is three syllables of three UTF-8 bytes each, so nine escapes. A space
    // becomes +, which is why a real + has to be sent as %2B, and the empty field keeps its name
    // and equals sign.
    auto seen = server.seen();
    EXPECT_EQ(seen.body,
              "uname=%EA%B9%80%ED%95%98%EB%8A%98&content=a+b%26c%3Dd%2Be%2F%3F%25&info=&lsnum=LS1");
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    // The other direction: what the server decodes must equal the fields as they were given.
    for (const auto& [name, value] : fields) {
        auto it = seen.params.find(name);
        ASSERT_NE(it, seen.params.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
}

TEST_F(HttpClientTest, ByteBodyKeepsItsBytesAndHeadersAndTheReplyItsBytes) {
    // Holds line breaks, a zero and bytes that are not UTF-8, so treating the body as text
    // anywhere on the way would change it.
    std::string body = bytesOf("--b\r\nfile\x00\xFF\x89PNG\r\n\r\n--b--");
    // Not multipart: the test server would parse that itself and hide the raw body.
    std::vector<engine::HttpHeader> headers{{"Cache-Control", "no-cache"},
                                            {"Content-Type", "application/octet-stream; kind=upload"}};
    std::optional<HttpResult> result;
    http.postBytes(server.url("/bytes"), body, headers, [&](HttpResult r) { result = std::move(r); });
    runUntil([&] { return result.has_value(); });

    ASSERT_TRUE(result && result->ok()) << (result ? result->error().message : "no completion");
    EXPECT_EQ((*result)->body, BINARY_REPLY);
    // A reply cut at its first zero would be empty, since BINARY_REPLY begins with one.
    EXPECT_EQ((*result)->bytes().size(), BINARY_REPLY.size());
    auto seen = server.seen();
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.headers.find("Cache-Control")->second, "no-cache");
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/octet-stream; kind=upload");
    // libcurl can add "Expect: 100-continue" to a POST and then hold back the body until the
    // server agrees; the client must not send it.
    EXPECT_EQ(seen.headers.count("Expect"), 0u);
}

TEST_F(HttpClientTest, ErrorStatusAndRefusedConnectionAreFailures) {
    struct Case {
        const char* name;
        std::string url;
        const char* inMessage;
    };
    // Each failure message must name its cause: the status when the server answered, otherwise the
    // address. libcurl can read file: addresses itself, so the last case shows that the client
    // turns them down.
    const Case cases[] = {
        {"HTTP 500", server.url("/fail"), "HTTP 500"},
        {"HTTP 404", server.url("/nowhere"), "HTTP 404"},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/M1/getUser", "127.0.0.1"},
        {"not http", "file:///etc/passwd", "file:///etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HttpResult> result;
        // Each of these failures, even the address that is not HTTP, is reported through the
        // completion; the assertion below needs a result to have come.
        http.postForm(c.url, {{"user_id", "x"}}, [&](HttpResult r) { result = std::move(r); });
        runUntilIdle();
        ASSERT_TRUE(result);
        ASSERT_FALSE(result->ok());
        EXPECT_NE(result->error().message.find(c.inMessage), std::string::npos) << result->error().message;
    }
}

TEST_F(HttpClientTest, CancelledRequestCallsNothing) {
    int calls = 0;
    // In flight.
    auto slow = http.get(server.url("/slow?ms=100&name=a"), [&](HttpResult) { ++calls; });
    http.pump();
    http.cancel(slow);
    // Its reply has arrived and waits in the queue.
    auto arrived = http.get(server.url("/slow?ms=0&name=b"), [&](HttpResult) { ++calls; });
    engine::RealClock clock;
    // Pumps without draining, so the reply to the second request stays in the queue instead of
    // reaching its completion.
    while (queue.isEmpty() && clock.now() < engine::Seconds(10.0)) {
        http.waitForActivity(10ms);
        http.pump();
    }
    EXPECT_EQ(calls, 0) << "completions run only when the queue drains";
    http.cancel(arrived);
    queue.drain();
    // A later request of the same length outlives the first one's reply.
    std::optional<HttpResult> later;
    // This reply takes as long as the cancelled one would have and was asked for later. Once it is
    // here, a reply to `slow` would have shown up in `calls`.
    http.get(server.url("/slow?ms=100&name=c"), [&](HttpResult r) { later = std::move(r); });
    runUntilIdle();
    ASSERT_TRUE(later && later->ok());
    EXPECT_EQ(calls, 0);
    http.cancel(slow); // already gone: ignored
    // 0 is the id of a request that was refused, so callers may pass it on without a check.
    http.cancel(0);
}

TEST_F(HttpClientTest, ManyInFlightCompleteOnceInArrivalOrder) {
    std::vector<std::string> order;
    auto record = [&](HttpResult r) {
        order.push_back(r ? r->body : "failed");
    };
    // The slowest are started first, so completing in the order of sending would fail the checks
    // on the last two places.
    http.get(server.url("/slow?ms=400&name=slowest"), record);
    http.get(server.url("/slow?ms=200&name=slow"), record);
    for (const char* name : {"f1", "f2", "f3"})
        http.get(server.url(std::string("/slow?ms=0&name=") + name), record);
    EXPECT_EQ(http.pendingCount(), 5u);
    runUntilIdle();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[3], "slow");
    EXPECT_EQ(order[4], "slowest");
    // The three quick replies may overtake each other, so they are sorted before comparing; only
    // their lead over the slower two is certain.
    std::vector<std::string> fast(order.begin(), order.begin() + 3);
    std::sort(fast.begin(), fast.end());
    EXPECT_EQ(fast, (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(HttpClientTest, ASilentServerTimesOutAsAFailure) {
    // The second value is the idle time-out of one second. The server stays silent for 1800 ms, so
    // the client must give up before the answer comes.
    CurlHttpClient impatient(queue, {std::chrono::milliseconds(1000), std::chrono::seconds(1)});
    std::optional<HttpResult> result;
    impatient.get(server.url("/slow?ms=1800&name=late"), [&](HttpResult r) { result = std::move(r); });
    engine::RealClock clock;
    // Repeats the loop of runUntil(), because that one drives the fixture's own client and not
    // this one.
    while (!result && clock.now() < engine::Seconds(10.0)) {
        impatient.waitForActivity(10ms);
        impatient.pump();
        queue.drain();
    }
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok()) << "idle for longer than the idle time-out";
}

TEST_F(HttpClientTest, RepliesBeyondTheirBoundsAreFailures) {
    // The third value limits the whole request to 1500 ms. The trickling reply sends a byte every
    // 100 ms and so never comes near the idle limit of 30 s; only the whole deadline can end it.
    CurlHttpClient bounded(queue, {std::chrono::milliseconds(1000), std::chrono::seconds(30), 1500ms});
    struct Case {
        std::string name;
        std::string path;
        std::size_t limit;
        bool ok;
    };
    // The limit itself is still allowed: 1024 bytes pass at a limit of 1024 and 1025 fail. The
    // gzip reply is far below its limit, so it can fail only for its encoding.
    const std::vector<Case> cases = {
        {"at the limit", "/bytes?n=1024", 1024, true},
        {"a byte over, with its length declared", "/bytes?n=1025", 1024, false},
        {"a JSON reply over 4 MiB", "/bytes?n=" + std::to_string(engine::MAX_REPLY_BYTES + 1),
         engine::MAX_REPLY_BYTES, false},
        {"chunked without end", "/endless", engine::MAX_REPLY_BYTES, false},
        {"gzip nobody asked for", "/gzip", engine::MAX_REPLY_BYTES, false},
        {"a byte every tenth of a second, past the whole deadline", "/trickle", engine::MAX_REPLY_BYTES,
         false},
    };
    // Sized once before any request starts, because each completion writes to its own slot in the
    // vector.
    std::vector<std::optional<HttpResult>> results(cases.size());
    // The index is captured by copy, since the completions run after this loop has ended. All
    // requests run side by side, so the waiting times do not add up.
    for (std::size_t i = 0; i < cases.size(); ++i)
        bounded.get(
            server.url(cases[i].path), [&, i](HttpResult r) { results[i] = std::move(r); }, cases[i].limit);
    engine::RealClock clock;
    auto allDone = [&] {
        return std::all_of(results.begin(), results.end(), [](const auto& r) { return r.has_value(); });
    };
    while (!allDone() && clock.now() < engine::Seconds(10.0)) {
        bounded.waitForActivity(10ms);
        bounded.pump();
        queue.drain();
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->ok(), cases[i].ok) << (results[i]->ok() ? "" : results[i]->error().message);
        if (results[i]->ok()) {
            EXPECT_EQ(results[i]->value().body.size(), cases[i].limit);
        }
    }
    // Only the handlers for /form and /bytes record what they see, so this looks at one of the two
    // /bytes requests.
    EXPECT_EQ(server.seen().headers.count("Accept-Encoding"), 0u) << "no encoding is asked for";
}

TEST_F(HttpClientTest, HeaderWithALineBreakIsNotSent) {
    bool called = false;
    // Sent as it stands, the value would end its own line and add a second header. The client
    // refuses the request at once: the id is 0 and the completion is not called.
    auto id = http.postBytes(server.url("/bytes"), "x", {{"X-Name", "a\r\nInjected: yes"}},
                             [&](HttpResult) { called = true; });
    EXPECT_EQ(id, 0u);
    runUntilIdle();
    // runUntilIdle() may return without a single round here, so a completion queued by mistake
    // would go unnoticed without this.
    queue.drain();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, PictureLoaderDecodesAndFailedLoadsCallNothing) {
    engine::PngPictureCodec codec;
    engine::PictureLoader loader(http, codec, queue);
    std::vector<std::string> loaded;
    auto onLoaded = [&](const std::string& name) {
        // The inner lambda copies `name`, because it runs later, when the argument given to
        // onLoaded() is gone.
        return [&, name](engine::Pixels pixels) {
            EXPECT_EQ(pixels.width, 2);
            EXPECT_EQ(pixels.rgba.size(), 8u);
            loaded.push_back(name);
        };
    };
    // Only the first load can succeed. The others end in a 404, bytes that are not a picture, a
    // picture one pixel too wide, and a path to a file that does not exist; none may call back.
    loader.load(server.url("/picture.png"), onLoaded("web"));
    loader.load(server.url("/Grammar/user_pic/nobody.png"), onLoaded("missing"));
    loader.load(server.url("/garbage.png"), onLoaded("garbage"));
    loader.load(server.url("/wide.png"), onLoaded("too wide"));
    loader.load("tests/unit/platform/no-such-file.png", onLoaded("no file"));
    runUntilIdle();
    queue.drain();
    EXPECT_EQ(loaded, (std::vector<std::string>{"web"}));
}

// The fake has to keep the real client's promises, since tests of other code rely on it: form
// encoding, delivery only through the queue, silence after cancel() and the id 0 for a refused
// send.
TEST(FakeHttpClient, AnswersArriveThroughTheQueueAndCancelSilencesThem) {
    engine::UiTaskQueue queue;
    engine::FakeHttpClient http(queue);
    std::vector<std::string> got;
    auto first = http.postForm("http://server/M1/getUser", {{"user_id", "u 1"}},
                               [&](HttpResult r) { got.push_back(r ? r->body : "fail"); });
    auto second = http.get("http://server/b", [&](HttpResult r) { got.push_back(r ? r->body : "fail"); });
    ASSERT_EQ(http.pending().size(), 2u);
    EXPECT_EQ(http.pending()[0].request.body, "user_id=u+1");

    EXPECT_TRUE(http.answerText(first, "{}"));
    EXPECT_TRUE(http.fail(second));
    // Both answers have been given, but nothing is delivered before the queue drains.
    EXPECT_TRUE(got.empty());
    http.cancel(second); // answered but not yet delivered
    queue.drain();
    EXPECT_EQ(got, (std::vector<std::string>{"{}"}));
    EXPECT_EQ(http.pendingCount(), 0u);
    // An id that has been answered and delivered is no longer known, so a second answer is turned
    // down.
    EXPECT_FALSE(http.answerText(first, "again"));

    http.setRefuseSends(true);
    EXPECT_EQ(http.get("http://server/c", [&](HttpResult) { got.push_back("refused"); }), 0u);
    queue.drain();
    // Still one entry: a refused send does not call its completion, not even later through the
    // queue.
    EXPECT_EQ(got.size(), 1u);
}
