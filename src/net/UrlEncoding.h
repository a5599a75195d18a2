// Percent-encoding of one path segment of an address.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Every byte outside the segment characters of RFC 3986 (unreserved, sub-delims, ":" and "@")
// becomes "%XX"; "/", "?", "#", "%", spaces and every non-ASCII byte among them. A segment that
// is only "." or ".." is encoded whole, so that nothing on the way reads it as a folder step.
[[nodiscard]] std::string encodePathSegment(std::string_view text);

} // namespace app
