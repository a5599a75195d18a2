// Request framing on the wire: heads that a proxy could frame differently are refused with 400
// and the connection closed, so a smuggled tail never runs; pipelined requests are answered in
// order; an oversized Expect: 100-continue is refused before its body is sent.
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

#include <sstream>

namespace server::testing {
namespace {

using nlohmann::json;

// Each test talks to the server through raw sockets, since a normal HTTP client would not send
// malformed heads. The effect of a request is then checked separately by reading the learner's
// gold.
class FramingTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that call, so without
        // this check registration would go on without a working server.
        if (IsSkipped() || HasFatalFailure())
            return;
        _id = registerLearner("fb-framing", "틀");
        ASSERT_FALSE(_id.empty());
    }

    // ASSERT macros need a void function, so this only records a failure and may return null.
    // Callers assert the pointer before using it.
    std::unique_ptr<RawConnection> connect() {
        auto connection = RawConnection::open(process().port());
        EXPECT_NE(connection, nullptr);
        return connection;
    }

    // A form post as bytes, with its own headers.
    static std::string formPost(const std::string& path, const std::string& body,
                                const std::string& headers) {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
               "Content-Type: application/x-www-form-urlencoded\r\n\r\n" + body;
    }

    std::int64_t gold() {
        return postJson("/M1/getUser", {{"user_id", "fb-framing"}})["gold"].get<std::int64_t>();
    }

    std::string _id;
};

TEST_P(FramingTest, AmbiguousFramingIsRefusedAndClosesTheConnection) {
    // Exactly 20 bytes, which is why the cases below say Content-Length: 20. That length ends the
    // body here and leaves the rest of the bytes to be read as a new request.
    const std::string list = "page_no=1&per_page=1";
    // What a proxy framing by the other header would take for a second request.
    const std::string setGold = "uniq_id=" + _id + "&gold=9";
    // A complete request with a correct length of its own, so a server that resumed reading after
    // the 20 bytes could run it and set gold to 9.
    const std::string smuggled = "POST /M1/setUserGold HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                 "application/x-www-form-urlencoded\r\nContent-Length: " +
                                 std::to_string(setGold.size()) + "\r\n\r\n" + setGold;
    const std::string tail = list + smuggled;
    // The competing length, covering the list and the smuggled request together, under which the
    // second request is merely body.
    const std::string full = "Content-Length: " + std::to_string(tail.size()) + "\r\n";
    const std::string chunkedTail = std::to_string(list.size()) + "\r\n" + list + "\r\n0\r\n\r\n" + smuggled;
    struct Case {
        std::string name;
        std::string bytes;
    };
    // The NUL case passes an explicit length of 10, because building the string from the literal
    // alone would stop at the NUL. In the folded case the leading space makes the second length a
    // continuation of the first header line.
    const std::vector<Case> cases = {
        {"two lengths", formPost("/getBoardList", tail, "Content-Length: 20\r\n" + full)},
        {"two lengths, other order", formPost("/getBoardList", tail, full + "Content-Length: 20\r\n")},
        {"length beside chunked",
         formPost("/getBoardList", chunkedTail, "Transfer-Encoding: chunked\r\n" + full)},
        {"folded header", formPost("/getBoardList", tail, "Content-Length: 20\r\n X-Folded: " + full)},
        {"NUL in a header", formPost("/getBoardList", tail, std::string("X-N: a\0b\r\n", 10) + full)},
        {"plus sign in the length", formPost("/getBoardList", tail, "Content-Length: +20\r\n")},
        {"bare LF", "POST /getBoardList HTTP/1.1\nHost: x\nContent-Length: 20\n\n" + tail},
        {"space before the colon", formPost("/getBoardList", tail, "Content-Length : 20\r\n")},
        {"chunk extension", formPost("/getBoardList", "14;x\r\n" + list + "\r\n0\r\n\r\n" + smuggled,
                                     "Transfer-Encoding: chunked\r\n")},
        {"no Host", "POST /getBoardList HTTP/1.1\r\nContent-Length: 20\r\n\r\n" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto connection = connect();
        ASSERT_TRUE(connection);
        connection->send(c.bytes);
        const std::string answer = connection->readUntilClosed();
        // Comparing the whole list matters: an answer to the smuggled request would add a second
        // status after the 400.
        EXPECT_EQ(statusesIn(answer), std::vector<int>{400}) << answer;
        EXPECT_TRUE(connection->sawClose()) << "the connection stays open after a refused head";
    }
    // Also catches a smuggled write that ran without an answer being seen. It is read once after
    // all cases, so a failure here does not tell which case caused it.
    EXPECT_EQ(gold(), 0) << "a smuggled request ran";
}

TEST_P(FramingTest, PipelinedRequestsAreAnsweredInOrder) {
    // The board must hold at least two posts, or per_page=2 would return as many as per_page=1 and
    // the sizes could not show the order.
    postJson("/addContent", {{"uniq_id", _id}, {"category", "0"}, {"content", "두 번째 글"}});
    auto connection = connect();
    ASSERT_TRUE(connection);
    std::string requests;
    // The 2 between two 1s makes a swap of neighbouring answers visible in the sizes.
    for (const std::string& perPage : {"1", "2", "1"}) {
        const std::string body = "page_no=1&per_page=" + perPage + "&category=0";
        requests +=
            formPost("/getBoardList", body, "Content-Length: " + std::to_string(body.size()) + "\r\n");
    }
    const std::string setGold = "uniq_id=" + _id + "&gold=77";
    requests +=
        formPost("/M1/setUserGold", setGold, "Content-Length: " + std::to_string(setGold.size()) + "\r\n");
    // Connection: close on the last request is what lets readUntilClosed finish.
    requests += "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_TRUE(connection->send(requests));
    const auto answers = responsesIn(connection->readUntilClosed());
    // Fatal, because the checks below index answers 0 to 4.
    ASSERT_EQ(answers.size(), 5u);
    // In the order asked: one post, two posts, one post, the write, the health check.
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(answers[i].status, 200);
        sizes.push_back(json::parse(answers[i].body, nullptr, false).size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 1}));
    EXPECT_EQ(answers[3].body, R"({"result":"ok"})");
    EXPECT_EQ(answers[4].status, 200);
    EXPECT_EQ(gold(), 77);
}

TEST_P(FramingTest, ExpectContinueIsAnsweredBeforeTheBody) {
    // Over the cap: refused at once, and the body is never sent.
    auto big = connect();
    ASSERT_TRUE(big);
    // Only the head is sent, declaring 2 MiB. A server that waited for the body before refusing
    // would never answer.
    big->send(
        "POST /M1/setUserAvatar HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
        "Content-Length: 2097152\r\nExpect: 100-continue\r\n\r\n");
    const std::string refusal = big->readUntilClosed();
    // A lone 413 also shows that no 100 Continue went out first.
    EXPECT_EQ(statusesIn(refusal), std::vector<int>{413}) << refusal;
    EXPECT_TRUE(big->sawClose());

    // Within the cap: "100 Continue" first, then the answer once the body has come.
    auto small = connect();
    ASSERT_TRUE(small);
    const std::string body = "uniq_id=" + _id + "&gold=5";
    // The empty body argument sends just the head, while the declared length is that of the body
    // sent later.
    small->send(formPost("/M1/setUserGold", "",
                         "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"));
    const std::string interim = small->readUntil("\r\n\r\n");
    EXPECT_EQ(statusesIn(interim), std::vector<int>{100}) << interim;
    small->send(body);
    // This connection stays open after the answer, so the read stops at text from the reply body
    // instead of waiting for a close.
    EXPECT_EQ(statusesIn(small->readUntil("{\"result\"")), std::vector<int>{200});
    EXPECT_EQ(gold(), 5);
}

TEST_P(FramingTest, ChunkedBodiesAndHttp10AreServed) {
    auto chunked = connect();
    ASSERT_TRUE(chunked);
    const std::string body = "uniq_id=" + _id + "&gold=12";
    // The first chunk holds just "uniq", cutting the key uniq_id in two, so the form can be parsed
    // only after the chunks are joined.
    chunked->send(formPost(
        "/M1/setUserGold",
        "4\r\n" + body.substr(0, 4) + "\r\n" +
            [&] {
                // Chunk sizes are hexadecimal: a remainder of 32 bytes must be written as 20.
                std::ostringstream size;
                size << std::hex << body.size() - 4;
                return size.str();
            }() +
            "\r\n" + body.substr(4) + "\r\n0\r\n\r\n",
        "Transfer-Encoding: chunked\r\n"));
    EXPECT_EQ(statusesIn(chunked->readUntil("}")), std::vector<int>{200});
    EXPECT_EQ(gold(), 12);

    auto old = connect();
    ASSERT_TRUE(old);
    // No Host header is needed here, unlike in the HTTP/1.1 case above that is refused for lacking
    // one.
    old->send("GET /health HTTP/1.0\r\n\r\n");
    const std::string answer = old->readUntilClosed();
    EXPECT_EQ(statusesIn(answer), std::vector<int>{200});
    EXPECT_TRUE(old->sawClose()) << "HTTP/1.0 without keep-alive closes after the answer";
}

// The TEST_P bodies run once per value listed here, so this suite runs against SQLite alone.
INSTANTIATE_TEST_SUITE_P(Front, FramingTest, ::testing::Values(Backend::Sqlite), backendName);

} // namespace
} // namespace server::testing
