// RequestParser: reads HTTP/1.x request heads and chunked bodies strictly. Whatever two parsers
// could frame differently (two lengths, a length beside chunked, folded or bare-LF lines, NUL,
// "+20") is refused, so a proxy in front can never see a request end where we do not.
#pragma once

#include "server/HttpMessage.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct ParseLimits {
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxHeaderFields = 64;
    std::size_t maxBodyBytes = 1024 * 1024;
};

enum class BodyFraming { None, Length, Chunked };

struct RequestHead {
    std::string method;
    std::string target;
    int minorVersion = 1; // HTTP/1.0 or HTTP/1.1
    std::vector<HeaderField> headers;
    BodyFraming framing = BodyFraming::None;
    std::size_t contentLength = 0;
    bool keepAlive = true;
    bool expectContinue = false;
};

// A refusal: the status to answer (after which the connection closes) and why.
struct Refusal {
    int status = 400;
    std::string reason;
};

// Where the head ends in `input`: searching resumes at `scanned`, which it advances, so a head
// that trickles in is read once. A CR without LF or an LF without CR anywhere is refused.
struct HeadEnd {
    enum class Outcome { Incomplete, Found, Refused } outcome = Outcome::Incomplete;
    std::size_t headBytes = 0; // with the empty line, when Found
    Refusal refusal;
};
[[nodiscard]] HeadEnd findHeadEnd(std::string_view input, std::size_t& scanned, const ParseLimits& limits);

// Parses a complete head (what findHeadEnd found). Empty lines before the request line are
// skipped, as RFC 9112 asks of servers.
struct HeadParse {
    bool ok = false;
    RequestHead head;
    Refusal refusal;
};
[[nodiscard]] HeadParse parseRequestHead(std::string_view head, const ParseLimits& limits);

// A chunked body read as it arrives: feed() is given every byte received after the head, each
// time more arrive, and carries on where it stopped. Chunk extensions and trailers are refused.
class ChunkedBody {
public:
    enum class Outcome { Incomplete, Complete, Refused };
    Outcome feed(std::string_view input, std::size_t maxBodyBytes);
    // Bytes of the input that belong to the body (all of them up to the final CRLF) once Complete.
    [[nodiscard]] std::size_t consumed() const { return _offset; }
    [[nodiscard]] std::string takeBody() { return std::move(_body); }
    [[nodiscard]] const Refusal& refusal() const { return _refusal; }

private:
    enum class State { Size, SizeEnd, Data, DataEnd, DataEndLf, Trailer, TrailerLf, Done };
    Outcome refuse(int status, std::string reason);

    State _state = State::Size;
    std::size_t _offset = 0;
    std::size_t _chunkLeft = 0;
    std::size_t _sizeDigits = 0;
    std::string _body;
    Refusal _refusal;
};

} // namespace server
