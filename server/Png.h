// Png: checks that uploaded bytes are one well-formed PNG before they are stored and served.
#pragma once

#include "protocol/Limits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct PngInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned depth = 0;
    unsigned colorType = 0;
    bool interlaced = false;
};

// The bytes of the decompressed image data (filter bytes included) the header implies.
[[nodiscard]] std::uint64_t expectedImageBytes(const PngInfo& info);

using protocol::MAX_PICTURE_SIDE;

// Walks every chunk: signature, IHDR first with valid fields, CRCs, a palette where the colour
// type needs one, IDAT chunks in one run, IEND last. Then inflates the image data, never holding
// more than a small window of it, and requires exactly the bytes the header implies, each row
// starting with a valid filter type: a picture is what its header says, and a small file can
// never stand for a huge one. The message names the first fault.
struct PngCheck {
    std::optional<PngInfo> info;
    std::string fault;
};
[[nodiscard]] PngCheck checkPng(std::string_view bytes);

} // namespace server
