// The server's check of uploaded pictures, on arbitrary bytes. The first byte chooses whether
// the chunk CRCs are repaired first, so both the CRC check and the fields behind it are reached.
#include "server/Png.h"
#include "tests/fuzz/PngChunks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::basic_string<std::uint8_t> png(data + 1, size - 1);
    if (data[0] & 1)
        fuzz::fixPngCrcs(png);
    const server::PngCheck check =
        server::checkPng(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    // Accepted pictures are within the stored limits; refused ones say why.
    if (check.info) {
        if (check.info->width == 0 || check.info->height == 0 ||
            check.info->width > server::MAX_PICTURE_SIDE || check.info->height > server::MAX_PICTURE_SIDE)
            std::abort();
    } else if (check.fault.empty()) {
        std::abort();
    }
    return 0;
}
