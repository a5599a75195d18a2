// The strict HTTP/1.x reader on its own: every head two parsers could frame differently is
// refused with its status, plain requests pass, and a chunked body reads the same in any pieces.
#include "server/RequestParser.h"

#include <gtest/gtest.h>

namespace server {
namespace {

struct HeadCase {
    std::string name;
    std::string head;
    int status; // 0: accepted
};

// findHeadEnd, then parseRequestHead: the status the front would answer, or 0.
int statusOf(const std::string& input, HeadParse* parsed = nullptr) {
    // Three kinds of answer: a status when either step refuses, 0 when the head is accepted, -1
    // when more bytes are needed. The last is no HTTP status, so an unfinished head cannot pass
    // for a refusal.
    const ParseLimits limits;
    std::size_t scanned = 0;
    const HeadEnd end = findHeadEnd(input, scanned, limits);
    if (end.outcome == HeadEnd::Outcome::Refused)
        return end.refusal.status;
    if (end.outcome == HeadEnd::Outcome::Incomplete)
        return -1;
    // The parser gets just the head, cut at headBytes. A refused parse is still copied to parsed,
    // which stays untouched when no head end was found.
    HeadParse parse = parseRequestHead(std::string_view(input).substr(0, end.headBytes), limits);
    if (parsed)
        *parsed = parse;
    return parse.ok ? 0 : parse.refusal.status;
}

TEST(RequestParser, RefusesHeadsThatCouldBeFramedTwoWays) {
    const std::string post = "POST /getBoardList HTTP/1.1\r\nHost: x\r\n";
    // The first four cases pass, the rest are refused. Equal repeated lengths fare no better than
    // different ones. The NUL case states its size, 12, because a string built from the bare
    // literal would stop after six characters. 1048577 is 1024 * 1024 + 1. The absurd length does
    // not fit in 64 bits and must still give 413, not wrap round to some small number.
    const std::vector<HeadCase> cases = {
        {"plain GET", "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", 0},
        {"plain POST", post + "Content-Length: 5\r\n\r\n", 0},
        {"empty lines first", "\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n", 0},
        {"spaces around a length", post + "Content-Length:  5 \r\n\r\n", 0},
        {"two different lengths", post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        {"two equal lengths", post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\n", 400},
        {"length and chunked", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"chunked and length", post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n", 400},
        {"plus sign", post + "Content-Length: +20\r\n\r\n", 400},
        {"minus sign", post + "Content-Length: -1\r\n\r\n", 400},
        {"length list", post + "Content-Length: 5, 5\r\n\r\n", 400},
        {"hex length", post + "Content-Length: 0x10\r\n\r\n", 400},
        {"folded line", post + "Content-Length: 5\r\n X-Fold: y\r\n\r\n", 400},
        {"NUL in a value", post + std::string("X-A: a\0b\r\n\r\n", 12), 400},
        {"escape byte in a value", post + "X-A: a\x1b[31m\r\n\r\n", 400},
        {"bare LF", "GET / HTTP/1.1\nHost: x\n\n", 400},
        {"bare CR", "GET / HTTP/1.1\rHost: x\r\n\r\n", 400},
        {"space before the colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", 400},
        {"two Hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
        {"HTTP/2", "GET / HTTP/2.0\r\nHost: x\r\n\r\n", 505},
        {"not a version", "GET / HTTP/1.1x\r\nHost: x\r\n\r\n", 400},
        {"absolute target", "GET http://x/ HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"space in the target", "GET /a b HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"unknown coding", post + "Transfer-Encoding: gzip\r\n\r\n", 501},
        {"chunked twice in one", post + "Transfer-Encoding: chunked, chunked\r\n\r\n", 501},
        {"two codings", post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"chunked in HTTP/1.0", "POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"length over the cap", post + "Content-Length: 1048577\r\n\r\n", 413},
        {"absurd length", post + "Content-Length: 99999999999999999999999\r\n\r\n", 413},
        {"unknown expectation", post + "Expect: 200-ok\r\n\r\n", 417},
        {"head too large", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(17 * 1024, 'a') + "\r\n\r\n",
         431},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statusOf(c.head), c.status);
    }
    // Host and 64 more make 65 fields in about 600 bytes, far less than the 17 KiB case above, so
    // it is the count that is refused and not the size.
    std::string many = "GET / HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 64; ++i)
        many += "X-" + std::to_string(i) + ": y\r\n";
    EXPECT_EQ(statusOf(many + "\r\n"), 431) << "too many fields";
}

TEST(RequestParser, ReadsFramingAndConnectionOptions) {
    HeadParse parsed;
    // The lower-case field name and the value 100-Continue show that letter case does not matter.
    // ASSERT, because the checks on parsed mean nothing unless the head was accepted.
    ASSERT_EQ(statusOf("POST /a HTTP/1.1\r\nHost: x\r\ncontent-length: 12\r\nExpect: 100-Continue\r\n\r\n",
                       &parsed),
              0);
    EXPECT_EQ(parsed.head.framing, BodyFraming::Length);
    EXPECT_EQ(parsed.head.contentLength, 12u);
    EXPECT_TRUE(parsed.head.expectContinue);
    EXPECT_TRUE(parsed.head.keepAlive);
    ASSERT_EQ(statusOf("GET / HTTP/1.1\r\nHost: x\r\nConnection: Close\r\n\r\n", &parsed), 0);
    EXPECT_FALSE(parsed.head.keepAlive);
    // No Host is needed in HTTP/1.0, while the table above refuses HTTP/1.1 without one.
    ASSERT_EQ(statusOf("GET / HTTP/1.0\r\n\r\n", &parsed), 0);
    EXPECT_FALSE(parsed.head.keepAlive) << "HTTP/1.0 closes unless asked";
    ASSERT_EQ(statusOf("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", &parsed), 0);
    EXPECT_TRUE(parsed.head.keepAlive);
    EXPECT_EQ(statusOf("GET / HTTP/1.1\r\nHost: x\r\n"), -1) << "no empty line yet";
}

TEST(RequestParser, FindsTheHeadEndAsBytesTrickleIn) {
    const std::string head = "GET /health HTTP/1.1\r\nHost: x\r\n\r\nNEXT";
    const ParseLimits limits;
    // Kept across the calls, so that findHeadEnd() can carry on from earlier work; each input is a
    // longer prefix of the same bytes.
    std::size_t scanned = 0;
    for (std::size_t n = 1; n < head.size(); ++n) {
        const HeadEnd end = findHeadEnd(std::string_view(head).substr(0, n), scanned, limits);
        // head is 37 bytes, the last four being NEXT, so lengths 1 to 32 are incomplete and 33 is
        // the first to hold the empty line. The test ends there.
        if (n < head.size() - 4) {
            ASSERT_EQ(end.outcome, HeadEnd::Outcome::Incomplete) << n;
        } else {
            ASSERT_EQ(end.outcome, HeadEnd::Outcome::Found) << n;
            EXPECT_EQ(end.headBytes, head.size() - 4);
            return;
        }
    }
}

// decoded is compared for Complete outcomes alone; the other cases leave it empty.
struct ChunkCase {
    std::string name;
    std::string body;
    ChunkedBody::Outcome outcome;
    std::string decoded;
};

TEST(RequestParser, ReadsChunkedBodiesStrictlyInAnyPieces) {
    using Outcome = ChunkedBody::Outcome;
    // Sizes are hexadecimal: A is 10, and 100001 is 1048577, one past the 1024 * 1024 given to
    // feed(), refused before any data comes. 000000001 means just 1 but is refused for its nine
    // digits. Where hello follows a size of 3, "lo" stands in the place of the line end.
    const std::vector<ChunkCase> cases = {
        {"two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", Outcome::Complete, "hello world"},
        {"upper-case size", "A\r\n0123456789\r\n0\r\n\r\n", Outcome::Complete, "0123456789"},
        {"empty body", "0\r\n\r\n", Outcome::Complete, ""},
        {"signed size", "+5\r\nhello\r\n0\r\n\r\n", Outcome::Refused, ""},
        {"extension", "5;x=y\r\nhello\r\n0\r\n\r\n", Outcome::Refused, ""},
        {"space after the size", "5 \r\nhello\r\n0\r\n\r\n", Outcome::Refused, ""},
        {"bare LF", "5\nhello\n0\n\n", Outcome::Refused, ""},
        {"data longer than its size", "3\r\nhello\r\n0\r\n\r\n", Outcome::Refused, ""},
        {"trailer", "0\r\nX-T: 1\r\n\r\n", Outcome::Refused, ""},
        {"size past the cap", "100001\r\n", Outcome::Refused, ""},
        {"size with nine digits", "000000001\r\n", Outcome::Refused, ""},
        {"not finished", "5\r\nhel", Outcome::Incomplete, ""},
    };
    for (const auto& c : cases) {
        // Whole, byte by byte and in threes: small pieces split sizes, line ends and data in many
        // places, and the outcome must not change.
        for (const std::size_t piece : {c.body.size(), std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(c.name + ", pieces of " + std::to_string(piece));
            ChunkedBody body;
            Outcome outcome = Outcome::Incomplete;
            // feed() gets all the bytes so far, not just the new piece. For the 26 bytes of the
            // first case in threes, n goes 3, 6 and so on to 24, then 26, as min() stops it at the
            // end.
            for (std::size_t n = std::min(piece, c.body.size()); outcome == Outcome::Incomplete;
                 n = std::min(n + piece, c.body.size())) {
                outcome = body.feed(std::string_view(c.body).substr(0, n), 1024 * 1024);
                // The unfinished case needs this: n can grow no further and the outcome stays
                // Incomplete, so the loop would never end.
                if (n == c.body.size())
                    break;
            }
            EXPECT_EQ(outcome, c.outcome);
            if (outcome == Outcome::Complete) {
                // consumed() counts raw bytes, framing included: 26 for the two chunks, which
                // decode to 11.
                EXPECT_EQ(body.consumed(), c.body.size());
                EXPECT_EQ(body.takeBody(), c.decoded);
            }
        }
    }
}

} // namespace
} // namespace server
