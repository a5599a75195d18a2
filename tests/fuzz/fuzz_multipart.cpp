// The server's multipart/form-data reader. The input is a Content-Type value, a line break, then
// the body; when the type names no usable boundary the body is read with a fixed one, so body
// mutations are never wasted.
#include "server/Multipart.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view contentType = input.substr(0, lineEnd);
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);

    const std::optional<std::string> boundary = server::multipartBoundary(contentType);
    if (boundary && (boundary->empty() || boundary->size() > 70))
        std::abort();
    const auto parts = server::parseMultipart(body, boundary.value_or("fuzzboundary"));
    if (!parts)
        return 0;
    if (parts->size() > server::MAX_MULTIPART_PARTS)
        std::abort();
    std::size_t contentBytes = 0;
    for (const auto& part : *parts) {
        if (part.name.empty())
            std::abort();
        contentBytes += part.content.size();
    }
    // Every content byte comes from the body, once.
    if (contentBytes > body.size())
        std::abort();
    return 0;
}
