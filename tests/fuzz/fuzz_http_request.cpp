// The server's request reader on arbitrary bytes: the head is looked for as it would trickle in
// (in pieces chosen by the first byte), parsed, and a chunked body read after it. Whatever is
// accepted must keep the promises of RequestParser.h.
#include "server/RequestParser.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const server::ParseLimits limits{2048, 16, 4096};

    // Fed in pieces, the head end must be found where a single pass finds it.
    std::size_t wholeScanned = 0;
    const server::HeadEnd whole = server::findHeadEnd(input, wholeScanned, limits);
    std::size_t scanned = 0;
    server::HeadEnd end;
    for (std::size_t n = std::min(piece, input.size());; n = std::min(n + piece, input.size())) {
        end = server::findHeadEnd(input.substr(0, n), scanned, limits);
        require(scanned <= n);
        if (end.outcome != server::HeadEnd::Outcome::Incomplete || n == input.size())
            break;
    }
    require(end.outcome == whole.outcome);
    if (end.outcome != server::HeadEnd::Outcome::Found) {
        require(end.outcome != server::HeadEnd::Outcome::Refused || end.refusal.status >= 400);
        return 0;
    }
    require(end.headBytes == whole.headBytes && end.headBytes <= input.size());

    const server::HeadParse parse = server::parseRequestHead(input.substr(0, end.headBytes), limits);
    if (!parse.ok) {
        require(parse.refusal.status >= 400 && parse.refusal.status < 600 && !parse.refusal.reason.empty());
        return 0;
    }
    const server::RequestHead& head = parse.head;
    require(!head.method.empty() && !head.target.empty() && head.target.front() == '/');
    require(head.headers.size() <= limits.maxHeaderFields);
    require(head.framing != server::BodyFraming::Length || head.contentLength <= limits.maxBodyBytes);
    for (const auto& field : head.headers) {
        for (char c : field.value)
            require(c == '\t' || static_cast<unsigned char>(c) >= 0x20);
    }
    if (head.framing == server::BodyFraming::Chunked) {
        server::ChunkedBody body;
        const std::string_view rest = input.substr(end.headBytes);
        if (body.feed(rest, limits.maxBodyBytes) == server::ChunkedBody::Outcome::Complete) {
            require(body.consumed() <= rest.size());
            require(body.takeBody().size() <= limits.maxBodyBytes);
        }
    }
    return 0;
}
