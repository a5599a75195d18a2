#include "server/Png.h"

#include <array>

namespace server {
namespace {

constexpr std::string_view SIGNATURE{"\x89PNG\r\n\x1a\n", 8};

std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::uint32_t crcOf(std::string_view bytes, const std::array<std::uint32_t, 256>& table) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char byte : bytes)
        c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t readBigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool isValidDepth(unsigned colorType, unsigned depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

PngCheck fail(std::string fault) {
    return PngCheck{std::nullopt, std::move(fault)};
}

} // namespace

PngCheck checkPng(std::string_view bytes) {
    if (bytes.substr(0, SIGNATURE.size()) != SIGNATURE)
        return fail("not a PNG (bad signature)");
    const auto table = makeCrcTable();
    PngInfo info;
    bool sawHeader = false;
    bool sawData = false;
    std::size_t at = SIGNATURE.size();
    while (at < bytes.size()) {
        if (bytes.size() - at < 12)
            return fail("truncated chunk");
        const std::uint32_t length = readBigEndian(bytes, at);
        if (length > bytes.size() - at - 12)
            return fail("chunk longer than the file");
        const std::string_view typeAndData = bytes.substr(at + 4, 4 + length);
        const std::string_view type = typeAndData.substr(0, 4);
        if (crcOf(typeAndData, table) != readBigEndian(bytes, at + 8 + length))
            return fail("bad CRC in chunk " + std::string(type));
        if (!sawHeader) {
            if (type != "IHDR" || length != 13)
                return fail("first chunk is not IHDR");
            const std::string_view header = typeAndData.substr(4);
            info.width = readBigEndian(header, 0);
            info.height = readBigEndian(header, 4);
            const auto depth = static_cast<unsigned char>(header[8]);
            const auto colorType = static_cast<unsigned char>(header[9]);
            if (info.width == 0 || info.height == 0 || info.width > MAX_PICTURE_SIDE ||
                info.height > MAX_PICTURE_SIDE)
                return fail("picture size out of range");
            if (!isValidDepth(colorType, depth) || header[10] != 0 || header[11] != 0 ||
                (header[12] != 0 && header[12] != 1))
                return fail("invalid IHDR fields");
            sawHeader = true;
        } else if (type == "IHDR") {
            return fail("second IHDR");
        } else if (type == "IDAT") {
            sawData = true;
        } else if (type == "IEND") {
            if (!sawData)
                return fail("no image data");
            if (at + 12 + length != bytes.size())
                return fail("bytes after IEND");
            return PngCheck{info, {}};
        }
        at += 12 + length;
    }
    return fail("missing IEND");
}

} // namespace server
