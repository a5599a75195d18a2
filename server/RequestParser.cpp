/*
 * Turns received bytes into a request head and, for chunked requests, a body, without reading from
 * the network itself. The caller runs findHeadEnd on its growing buffer until the head is
 * complete, passes that head to parseRequestHead, and then uses the framing it reports to read the
 * body, through ChunkedBody if it is chunked. Progress between calls lives in the caller's scanned
 * position and in the ChunkedBody object. Refusals are returned as a status and a reason, not
 * thrown.
 */
#include "server/RequestParser.h"

#include <algorithm>
#include <optional>

namespace server {
namespace {

constexpr std::size_t MAX_TARGET_BYTES = 8 * 1024;
// Twelve digits stay below 10^12, so the sum in readContentLength cannot overflow a 64-bit size.
// Leading zeros count as digits.
constexpr std::size_t MAX_LENGTH_DIGITS = 12;
// Eight hexadecimal digits reach at most 0xFFFFFFFF, which leaves room to add the body size in 64
// bits.
constexpr std::size_t MAX_CHUNK_SIZE_DIGITS = 8;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isTokenChar(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Field values: visible ASCII, space, tab and bytes of UTF-8; no NUL or other control byte.
bool isFieldValue(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
    });
}

// Returns the bytes taken by CRLFs at the front, 4 for two empty lines. A lone CR at the end is
// not counted, as its LF may still come.
std::size_t leadingEmptyLines(std::string_view input) {
    std::size_t at = 0;
    while (input.substr(at, 2) == "\r\n")
        at += 2;
    return at;
}

HeadParse refused(int status, std::string reason) {
    HeadParse parse;
    parse.refusal = Refusal{status, std::move(reason)};
    return parse;
}

struct FieldCounts {
    int contentLength = 0;
    int transferEncoding = 0;
    int host = 0;
};

// The request line "METHOD SP target SP HTTP/1.x".
std::optional<Refusal> readRequestLine(std::string_view line, RequestHead& head) {
    const std::size_t first = line.find(' ');
    // A missing first space is passed on as npos; npos + 1 would wrap to 0 and search from the
    // start. In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 bytes from 4.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return Refusal{400, "request line is not METHOD target HTTP/1.x"};
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!isToken(method))
        return Refusal{400, "method is not a token"};
    if (target.size() > MAX_TARGET_BYTES)
        return Refusal{414, "request target too long"};
    // Bytes above 0x7F fail whether char is signed or not: they are either negative or too large.
    const bool printable =
        std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7F; });
    // Only the path form passes; "*" and absolute URLs are refused.
    if (target.empty() || target.front() != '/' || !printable)
        return Refusal{400, "request target is not a path"};
    if (version == "HTTP/1.1")
        head.minorVersion = 1;
    else if (version == "HTTP/1.0")
        head.minorVersion = 0;
    else if (version.size() == 8 && version.starts_with("HTTP/") && isDigit(version[5]) &&
             version[6] == '.' && isDigit(version[7]))
        return Refusal{505, "only HTTP/1.0 and HTTP/1.1"};
    else
        return Refusal{400, "not an HTTP version"};
    head.method = std::string(method);
    head.target = std::string(target);
    return std::nullopt;
}

std::optional<Refusal> readContentLength(std::string_view value, const ParseLimits& limits,
                                         RequestHead& head) {
    // Testing for digits alone also refuses signs, inner spaces and lists such as "5, 5".
    if (value.empty() || !std::all_of(value.begin(), value.end(), isDigit))
        return Refusal{400, "Content-Length is not a decimal number"};
    if (value.size() > MAX_LENGTH_DIGITS)
        return Refusal{413, "body larger than allowed"};
    std::size_t length = 0;
    for (char c : value)
        length = length * 10 + static_cast<std::size_t>(c - '0');
    if (length > limits.maxBodyBytes)
        return Refusal{413, "body larger than allowed"};
    // A length of 0 is framed as no body, so framing does not tell whether the header was sent;
    // FieldCounts does.
    head.framing = length > 0 ? BodyFraming::Length : BodyFraming::None;
    head.contentLength = length;
    return std::nullopt;
}

// Headers whose meaning frames the request; each may come once.
std::optional<Refusal> readFramingField(const HeaderField& field, const ParseLimits& limits,
                                        FieldCounts& counts, RequestHead& head) {
    if (equalsIgnoringCase(field.name, "Content-Length")) {
        if (++counts.contentLength > 1)
            return Refusal{400, "Content-Length sent more than once"};
        return readContentLength(field.value, limits, head);
    }
    if (equalsIgnoringCase(field.name, "Transfer-Encoding")) {
        if (++counts.transferEncoding > 1)
            return Refusal{400, "Transfer-Encoding sent more than once"};
        // The value must be this one coding, so "gzip, chunked" is refused as well.
        if (!equalsIgnoringCase(field.value, "chunked"))
            return Refusal{501, "only the chunked transfer coding is accepted"};
        head.framing = BodyFraming::Chunked;
        return std::nullopt;
    }
    if (equalsIgnoringCase(field.name, "Host")) {
        if (++counts.host > 1)
            return Refusal{400, "Host sent more than once"};
        return std::nullopt;
    }
    // Connection may be repeated, and each one adds to the result. In HTTP/1.1 "keep-alive"
    // changes nothing, so "close" holds in whatever order they come.
    if (equalsIgnoringCase(field.name, "Connection")) {
        std::string_view rest = field.value;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view option = trimSpaces(rest.substr(0, comma));
            if (equalsIgnoringCase(option, "close"))
                head.keepAlive = false;
            else if (equalsIgnoringCase(option, "keep-alive") && head.minorVersion == 0)
                head.keepAlive = true;
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        return std::nullopt;
    }
    // In an HTTP/1.0 request Expect is ignored, whatever its value.
    if (equalsIgnoringCase(field.name, "Expect") && head.minorVersion == 1) {
        if (!equalsIgnoringCase(field.value, "100-continue"))
            return Refusal{417, "only Expect: 100-continue is understood"};
        head.expectContinue = true;
    }
    return std::nullopt;
}

} // namespace

// The input must be the whole buffer from the same start on each call, not just the new bytes,
// because the checks look back at earlier ones. The scanned position has to start at 0 for a new
// request.
HeadEnd findHeadEnd(std::string_view input, std::size_t& scanned, const ParseLimits& limits) {
    const std::size_t start = leadingEmptyLines(input);
    std::size_t at = std::max(scanned, start);
    HeadEnd result;
    for (; at < input.size(); ++at) {
        const char c = input[at];
        if (c == '\r') {
            if (at + 1 == input.size())
                break; // its LF has not arrived yet
            if (input[at + 1] != '\n') {
                result.outcome = HeadEnd::Outcome::Refused;
                result.refusal = Refusal{400, "CR without LF in the head"};
                return result;
            }
            continue;
        }
        if (c != '\n')
            continue;
        // The test for 0 keeps the look back inside the input.
        if (at == 0 || input[at - 1] != '\r') {
            result.outcome = HeadEnd::Outcome::Refused;
            result.refusal = Refusal{400, "LF without CR in the head"};
            return result;
        }
        // The four bytes must lie after the leading empty lines. In "GET / HTTP/1.1" followed by
        // two CRLFs the last LF is at 17, so headBytes is 18; skipped empty lines would be
        // included.
        if (at >= start + 3 && input.substr(at - 3, 4) == "\r\n\r\n") {
            scanned = at + 1;
            result.outcome = HeadEnd::Outcome::Found;
            result.headBytes = at + 1;
            return result;
        }
    }
    scanned = at;
    // This bounds what an unfinished head can make the caller buffer. A head that is found is
    // measured in parseRequestHead instead.
    if (input.size() - start > limits.maxHeadBytes) {
        result.outcome = HeadEnd::Outcome::Refused;
        result.refusal = Refusal{431, "request head too large"};
    }
    return result;
}

HeadParse parseRequestHead(std::string_view head, const ParseLimits& limits) {
    head.remove_prefix(leadingEmptyLines(head));
    if (head.size() > limits.maxHeadBytes)
        return refused(431, "request head too large");
    HeadParse parse;
    RequestHead& request = parse.head;
    std::size_t lineEnd = head.find("\r\n");
    if (auto refusal = readRequestLine(head.substr(0, lineEnd), request))
        return refused(refusal->status, std::move(refusal->reason));
    // The version sets the default, and it must be set before the header loop, where Connection
    // may change it.
    request.keepAlive = request.minorVersion == 1;
    FieldCounts counts;
    std::size_t at = lineEnd + 2;
    for (;;) {
        lineEnd = head.find("\r\n", at);
        if (lineEnd == std::string_view::npos)
            return refused(400, "head without its empty line");
        const std::string_view line = head.substr(at, lineEnd - at);
        at = lineEnd + 2;
        if (line.empty())
            break;
        // Checked before the colon, because a continuation line could contain one and pass for a
        // field of its own.
        if (line.front() == ' ' || line.front() == '\t')
            return refused(400, "folded header line");
        const std::size_t colon = line.find(':');
        // The name must be a token right up to the colon, so "Host : x" is refused for its space.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
            return refused(400, "header line is not name: value");
        const std::string_view value = trimSpaces(line.substr(colon + 1));
        if (!isFieldValue(value))
            return refused(400, "control byte in a header value");
        // Compared before adding, so exactly maxHeaderFields fields are still accepted.
        if (request.headers.size() == limits.maxHeaderFields)
            return refused(431, "too many header fields");
        request.headers.push_back(HeaderField{std::string(line.substr(0, colon)), std::string(value)});
        if (auto refusal = readFramingField(request.headers.back(), limits, counts, request))
            return refused(refusal->status, std::move(refusal->reason));
    }
    // Judged after the loop, since either header may come first. The counts are used because the
    // later header overwrites the framing of the earlier one.
    if (counts.contentLength > 0 && counts.transferEncoding > 0)
        return refused(400, "Content-Length beside Transfer-Encoding");
    if (counts.transferEncoding > 0 && request.minorVersion == 0)
        return refused(400, "Transfer-Encoding in HTTP/1.0");
    if (counts.host == 0 && request.minorVersion == 1)
        return refused(400, "HTTP/1.1 request without Host");
    // Set only here; each refusal above returns a fresh result in which ok is false.
    parse.ok = true;
    return parse;
}

ChunkedBody::Outcome ChunkedBody::refuse(int status, std::string reason) {
    _refusal = Refusal{status, std::move(reason)};
    return Outcome::Refused;
}

// Handles one byte per round, except for chunk data. A break leaves the switch and reaches the
// increment at the bottom. For "3", CRLF, "abc", CRLF, "0", CRLF, CRLF the body is "abc" and
// consumed() ends at 13.
ChunkedBody::Outcome ChunkedBody::feed(std::string_view input, std::size_t maxBodyBytes) {
    while (_offset < input.size()) {
        const char c = input[_offset];
        switch (_state) {
        case State::Size: {
            // A size line needs at least one digit; an empty one falls through to the hexadecimal
            // test and is refused.
            if (c == '\r' && _sizeDigits > 0) {
                _state = State::SizeEnd;
                break;
            }
            const int digit = hexDigitValue(c);
            if (digit < 0)
                return refuse(400, "chunk size is not hexadecimal (extensions are not accepted)");
            if (++_sizeDigits > MAX_CHUNK_SIZE_DIGITS)
                return refuse(413, "chunk larger than allowed");
            // Starts from 0 for each chunk, because the previous one was counted down to 0. "1A"
            // gives 1 and then 1 * 16 + 10 = 26.
            _chunkLeft = _chunkLeft * 16 + static_cast<std::size_t>(digit);
            break;
        }
        case State::SizeEnd:
            if (c != '\n')
                return refuse(400, "chunk size line without LF");
            // Decided on the announced size, before any of the chunk's data is stored.
            if (_body.size() + _chunkLeft > maxBodyBytes)
                return refuse(413, "body larger than allowed");
            _state = _chunkLeft == 0 ? State::Trailer : State::Data;
            _sizeDigits = 0;
            break;
        case State::Data: {
            // Takes what has arrived of the chunk in one piece; the rest follows in later calls.
            const std::size_t take = std::min(_chunkLeft, input.size() - _offset);
            _body.append(input.substr(_offset, take));
            _chunkLeft -= take;
            _offset += take;
            if (_chunkLeft == 0)
                _state = State::DataEnd;
            // The offset is already past the data, so the increment below must be skipped.
            continue;
        }
        case State::DataEnd:
            if (c != '\r')
                return refuse(400, "chunk longer than its size");
            _state = State::DataEndLf;
            break;
        case State::DataEndLf:
            if (c != '\n')
                return refuse(400, "chunk without CRLF after its data");
            _state = State::Size;
            break;
        case State::Trailer:
            if (c != '\r')
                return refuse(400, "trailer fields are not accepted");
            _state = State::TrailerLf;
            break;
        case State::TrailerLf:
            if (c != '\n')
                return refuse(400, "last chunk without its empty line");
            _state = State::Done;
            // The return bypasses the increment below, so the final LF is counted here. Bytes
            // after it are left for the caller.
            ++_offset;
            return Outcome::Complete;
        case State::Done:
            return Outcome::Complete;
        }
        ++_offset;
    }
    // Reached with Done when a finished body is fed again without further bytes.
    return _state == State::Done ? Outcome::Complete : Outcome::Incomplete;
}

} // namespace server
