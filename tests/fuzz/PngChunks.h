// Rewrites the CRC of every whole chunk of a PNG so mutated inputs get past the CRC checks and
// reach the fields behind them; without it nearly every mutation stops at the first chunk.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fuzz {

inline std::uint32_t pngCrc(const std::uint8_t* bytes, std::size_t size) {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Chunks start after the 8-byte signature: length (4, big-endian), type (4), data, CRC (4).
inline void fixPngCrcs(std::basic_string<std::uint8_t>& png) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                                     (std::uint32_t{png[at + 2]} << 8) | std::uint32_t{png[at + 3]};
        if (length > png.size() - at - 12)
            return;
        const std::uint32_t crc = pngCrc(png.data() + at + 4, 4 + length);
        const std::size_t crcAt = at + 8 + length;
        for (int i = 0; i < 4; ++i)
            png[crcAt + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at = crcAt + 4;
    }
}

} // namespace fuzz
