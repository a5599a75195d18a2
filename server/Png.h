// Png: checks that uploaded bytes are one well-formed PNG before they are stored and served.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct PngInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

constexpr std::uint32_t MAX_PICTURE_SIDE = 1024;

// Walks every chunk: signature, IHDR first with valid fields, CRCs, at least one IDAT, IEND last.
// The message names the first fault.
struct PngCheck {
    std::optional<PngInfo> info;
    std::string fault;
};
[[nodiscard]] PngCheck checkPng(std::string_view bytes);

} // namespace server
