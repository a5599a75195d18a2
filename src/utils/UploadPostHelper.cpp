/*
 * Builds the body of a file upload as one string: the form fields, the file's bytes, a submit
 * field and the closing boundary. The boundary is drawn from the installed random source the first
 * time it is needed and then shared, so the request header and the body can name the same text.
 * setRandom() must therefore run before the first getBoundary() or getPostData().
 */
#include "src/utils/UploadPostHelper.h"

#include "engine/core/Assert.h"
#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr int BOUNDARY_LETTERS = 32;
constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view DISPOSITION = "Content-Disposition: form-data; name=\"";

void appendBoundaryLine(std::string& body, const std::string& boundary) {
    body += "--";
    body += boundary;
    body += CRLF;
}

} // namespace

std::string UploadPostHelper::_boundary;
engine::Random* UploadPostHelper::_random = nullptr;

std::string UploadPostHelper::makeBoundary(engine::Random& random) {
    std::string boundary;
    boundary.reserve(BOUNDARY_LETTERS);
    for (int i = 0; i < BOUNDARY_LETTERS; ++i) {
        // 25 letters: "z" never occurs.
        const int offset = std::clamp(static_cast<int>(std::floor(random.next() * 25.0)), 0, 24);
        // A draw of 0.5 gives floor(12.5) = 12, the letter "m".
        boundary.push_back(static_cast<char>('a' + offset));
    }
    return boundary;
}

void UploadPostHelper::setRandom(engine::Random* random) {
    _random = random;
}

const std::string& UploadPostHelper::getBoundary() {
    // Empty means not made yet, so the random source is needed only for the first call.
    if (_boundary.empty()) {
        ENGINE_ASSERT(_random, "UploadPostHelper::getBoundary() before a random source was installed");
        _boundary = makeBoundary(*_random);
    }
    return _boundary;
}

std::string UploadPostHelper::getPostData(const std::string& fileName,
                                          std::span<const std::uint8_t> byteArray,
                                          engine::FormFields parameters) {
    // "Filename" is one more field of the object: an existing one keeps its place.
    auto existing = std::find_if(parameters.begin(), parameters.end(),
                                 [](const auto& field) { return field.first == "Filename"; });
    // `parameters` is this call's own copy, so the caller's fields stay as they were.
    if (existing != parameters.end())
        existing->second = fileName;
    else
        parameters.emplace_back("Filename", fileName);

    const std::string& boundary = getBoundary();
    std::string body;
    // Only an estimate to save reallocations; a longer body still grows as needed.
    body.reserve(byteArray.size() + 512 + parameters.size() * 96);
    for (const auto& [name, value] : parameters) {
        appendBoundaryLine(body, boundary);
        body += DISPOSITION;
        body += name;
        body += '"';
        body += CRLF;
        body += CRLF;
        body += value;
        body += CRLF;
    }
    appendBoundaryLine(body, boundary);
    body += DISPOSITION;
    body += "Filedata\"; filename=\"";
    body += fileName;
    body += '"';
    body += CRLF;
    body += "Content-Type: application/octet-stream";
    body += CRLF;
    body += CRLF;
    // Appended with an explicit length, because the file may contain zero bytes.
    body.append(reinterpret_cast<const char*>(byteArray.data()), byteArray.size());
    body += CRLF;
    body += CRLF;
    appendBoundaryLine(body, boundary);
    body += DISPOSITION;
    body += "Upload\"";
    body += CRLF;
    body += CRLF;
    body += "Submit Query";
    body += CRLF;
    // Written by hand because the last boundary has dashes on both sides and no line break, unlike
    // appendBoundaryLine().
    body += "--";
    body += boundary;
    body += "--";
    return body;
}

// The random source stays installed; the next getBoundary() draws new letters from it.
void UploadPostHelper::resetForTests() {
    _boundary.clear();
}

} // namespace app
