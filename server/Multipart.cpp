/*
 * Reads a multipart/form-data body held whole in memory. A caller takes the boundary out of the
 * Content-Type value with multipartBoundary and hands it to parseMultipart, which walks the body
 * from boundary to boundary. Each part's header block goes through parseHeaders; headerParameter
 * serves both that step and the boundary lookup. The first malformed piece ends the parse with an
 * error, so a partial list of parts is not returned.
 */
#include "server/Multipart.h"

#include "server/HttpMessage.h"

#include <algorithm>

namespace server {
namespace {

constexpr std::size_t MAX_HEADER_BYTES = 4096;

// The value of one parameter (name="value" or name=value) in a header's ";"-separated list.
std::optional<std::string> headerParameter(std::string_view header, std::string_view wanted) {
    // Skips what stands before the first ";", the media type or disposition itself. With
    // form-data; name="a;b"; filename=x and wanted "filename", the first round reads name as a;b
    // and the second returns x.
    std::size_t at = header.find(';');
    while (at != std::string_view::npos && at < header.size()) {
        const std::size_t equals = header.find('=', at + 1);
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = trimSpaces(header.substr(at + 1, equals - at - 1));
        std::size_t valueStart = equals + 1;
        while (valueStart < header.size() && (header[valueStart] == ' ' || header[valueStart] == '\t'))
            ++valueStart;
        std::string value;
        if (valueStart < header.size() && header[valueStart] == '"') {
            const std::size_t close = header.find('"', valueStart + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            value = std::string(header.substr(valueStart + 1, close - valueStart - 1));
            // Searches on from the closing quote, so a ";" inside the quotes does not end the
            // parameter.
            at = header.find(';', close);
        } else {
            at = header.find(';', valueStart);
            value = std::string(trimSpaces(header.substr(
                valueStart, at == std::string_view::npos ? std::string_view::npos : at - valueStart)));
        }
        if (equalsIgnoringCase(name, wanted))
            return value;
    }
    return std::nullopt;
}

Result<MultipartPart> parseHeaders(std::string_view headers) {
    MultipartPart part;
    bool named = false;
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find("\r\n", start);
        if (end == std::string_view::npos)
            end = headers.size();
        const std::string_view line = headers.substr(start, end - start);
        // Steps over the CRLF; after the last line, which has none, start lands past the end and
        // the loop stops.
        start = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return Error{"multipart: header line without ':'"};
        if (!equalsIgnoringCase(trimSpaces(line.substr(0, colon)), "Content-Disposition"))
            continue;
        const std::string_view value = trimSpaces(line.substr(colon + 1));
        if (!equalsIgnoringCase(value.substr(0, value.find(';')), "form-data"))
            return Error{"multipart: part is not form-data"};
        auto name = headerParameter(value, "name");
        if (!name || name->empty())
            return Error{"multipart: part without a name"};
        part.name = std::move(*name);
        // Stays nullopt without a filename parameter, which lets a caller tell a plain field from
        // an uploaded file.
        part.fileName = headerParameter(value, "filename");
        named = true;
    }
    if (!named)
        return Error{"multipart: part without Content-Disposition"};
    return part;
}

} // namespace

std::optional<std::string> multipartBoundary(std::string_view contentType) {
    const std::string_view type = trimSpaces(contentType.substr(0, contentType.find(';')));
    if (!equalsIgnoringCase(type, "multipart/form-data"))
        return std::nullopt;
    auto boundary = headerParameter(contentType, "boundary");
    // MIME allows a boundary at most 70 characters.
    if (!boundary || boundary->empty() || boundary->size() > 70)
        return std::nullopt;
    return boundary;
}

Result<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary) {
    const std::string opening = "--" + std::string(boundary);
    // The CRLF before a boundary belongs to the delimiter, not to the content: "hi" followed by
    // CRLF and the boundary stays two bytes long.
    const std::string delimiter = "\r\n" + opening;
    if (!body.starts_with(opening))
        return Error{"multipart: body does not start with the boundary"};
    std::vector<MultipartPart> parts;
    std::size_t at = opening.size();
    for (;;) {
        // After each boundary: "--" closes the body (a CRLF after it is optional), CRLF opens a part.
        if (body.substr(at, 2) == "--")
            return parts;
        // A boundary was just matched up to at, so at never exceeds body.size() and substr cannot
        // throw; a body that stops here gives a shorter string and is refused.
        if (body.substr(at, 2) != "\r\n")
            return Error{"multipart: malformed boundary line"};
        at += 2;
        const std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos || headersEnd - at > MAX_HEADER_BYTES)
            return Error{"multipart: part headers missing or too long"};
        auto part = parseHeaders(body.substr(at, headersEnd - at));
        if (!part)
            return part.error();
        const std::size_t contentStart = headersEnd + 4;
        // The search starts after the blank line, so even an empty part needs its own CRLF before
        // the boundary.
        const std::size_t contentEnd = body.find(delimiter, contentStart);
        if (contentEnd == std::string_view::npos)
            return Error{"multipart: part without a closing boundary"};
        part->content = std::string(body.substr(contentStart, contentEnd - contentStart));
        // Tested before the push, so 32 parts pass and a 33rd is refused.
        if (parts.size() == MAX_MULTIPART_PARTS)
            return Error{"multipart: too many parts"};
        parts.push_back(std::move(*part));
        at = contentEnd + delimiter.size();
    }
}

} // namespace server
