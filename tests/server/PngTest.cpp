// The upload picture check on its own: every way a PNG can be malformed is caught, real ones pass.
#include "server/Png.h"

#include "tests/server/TestPng.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// Changes one byte of the IHDR data (offset from the data start) and fixes the CRC, so only
// the field itself is wrong.
std::string withHeaderByte(std::size_t offset, char value) {
    std::string png = testing::makePng(4, 4);
    png[16 + offset] = value;
    const std::uint32_t crc = testing::crc32(std::string_view(png).substr(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

TEST(Png, AcceptsRealPicturesAndReadsTheirSize) {
    const PngCheck check = checkPng(testing::makePng(142, 142));
    ASSERT_TRUE(check.info) << check.fault;
    EXPECT_EQ(check.info->width, 142u);
    EXPECT_EQ(check.info->height, 142u);
    EXPECT_TRUE(checkPng(testing::makePng(MAX_PICTURE_SIDE, 1)).info);
}

TEST(Png, RefusesMalformedPictures) {
    const std::string good = testing::makePng(4, 4);
    const std::string iend = good.substr(good.size() - 12);
    const std::string headerOnly = good.substr(0, 33);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"signature only", good.substr(0, 8)},
        {"zero width", withHeaderByte(3, 0)},
        {"bit depth 3", withHeaderByte(8, 3)},
        {"colour type 5", withHeaderByte(9, 5)},
        {"compression 1", withHeaderByte(10, 1)},
        {"interlace 2", withHeaderByte(12, 2)},
        {"no image data", headerOnly + iend},
        {"two headers", headerOnly + good.substr(8)},
        {"no IEND", good.substr(0, good.size() - 12)},
        {"chunk length past the end", good.substr(0, 33) + std::string("\x7F\xFF\xFF\xFFIDAT", 8)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const PngCheck check = checkPng(bytes);
        EXPECT_FALSE(check.info);
        EXPECT_FALSE(check.fault.empty());
    }
}

// The image data must inflate to exactly what the header implies, row by row, and no small file
// may stand for a huge picture.
TEST(Png, ImageDataMustMatchTheHeader) {
    using testing::pngWithImageData;
    using testing::storedZlib;
    const std::size_t rowBytes = 1 + 4 * 4; // a filter byte and four RGBA pixels
    const std::string rows(4 * rowBytes, '\0');
    std::string badFilter = rows;
    badFilter[rowBytes] = 5;
    struct Case {
        std::string name;
        std::string png;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"exact", pngWithImageData(4, 4, false, storedZlib(rows)), true},
        {"one byte short", pngWithImageData(4, 4, false, storedZlib(rows.substr(1))), false},
        {"one byte more", pngWithImageData(4, 4, false, storedZlib(rows + '\0')), false},
        {"filter type 5", pngWithImageData(4, 4, false, storedZlib(badFilter)), false},
        {"random bytes", pngWithImageData(4, 4, false, std::string("\x9c\x1f\x07\xe2\x88\x01\x55\xaa", 8)),
         false},
        {"bytes after the stream", pngWithImageData(4, 4, false, storedZlib(rows) + "xyz"), false},
        {"truncated stream", pngWithImageData(4, 4, false, storedZlib(rows).substr(0, 20)), false},
        // A 1 x 1 picture whose data inflates to 200 MiB: stopped after the first window.
        {"inflation bomb", pngWithImageData(1, 1, false, testing::deflatedZeros(200u << 20)), false},
        // Adam7 passes of an 8 x 8 RGBA picture: 5 + 5 + 9 + 18 + 34 + 68 + 132 bytes.
        {"interlaced exact", pngWithImageData(8, 8, true, storedZlib(std::string(271, '\0'))), true},
        {"interlaced sized as flat", pngWithImageData(8, 8, true, storedZlib(std::string(264, '\0'))), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PngCheck check = checkPng(c.png);
        EXPECT_EQ(check.info.has_value(), c.accepted) << check.fault;
    }
    EXPECT_EQ(expectedImageBytes(PngInfo{8, 8, 8, 6, true}), 271u);
}

} // namespace
} // namespace server
