// Multipart: reads a multipart/form-data body into named parts. Written here because the app's
// uploads end with the closing boundary and no CRLF after it, which stricter readers refuse.
#pragma once

#include "server/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct MultipartPart {
    std::string name;
    std::optional<std::string> fileName;
    std::string content;
};

constexpr std::size_t MAX_MULTIPART_PARTS = 32;

// The boundary parameter of a "multipart/form-data; boundary=..." media type.
[[nodiscard]] std::optional<std::string> multipartBoundary(std::string_view contentType);
[[nodiscard]] Result<std::vector<MultipartPart>> parseMultipart(std::string_view body,
                                                                std::string_view boundary);

} // namespace server
