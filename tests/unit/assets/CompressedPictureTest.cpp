/*
 * Checks the KTX form of block-compressed pictures by writing one from a generated pattern and
 * reading it back, first in memory and then through a gzip file. Damaged copies of a good file
 * must be refused with a message that starts from the file's name. The picture hash is held to
 * fixed values.
 */
#include "engine/assets/CompressedPicture.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The blocks are filled with i * 7 modulo 256, which does not repeat within 256 bytes, so a
// shifted or swapped byte shows up in a comparison.
CompressedPixels picture(int width, int height) {
    CompressedPixels p{width, height, BlockFormat::Dxt5, {}};
    p.blocks.resize(CompressedPixels::blockBytes(width, height, p.format));
    for (std::size_t i = 0; i < p.blocks.size(); ++i)
        p.blocks[i] = static_cast<std::uint8_t>(i * 7);
    return p;
}

TEST(CompressedPicture, ReadsBackWhatItWroteWithTheHashOfItsPng) {
    // 6 x 5 needs 2 x 2 blocks: partial blocks at the edges count whole.
    CompressedPixels written = picture(6, 5);
    // Four DXT5 blocks of 16 bytes.
    EXPECT_EQ(written.blocks.size(), 64u);
    auto read = readKtx(writeKtx(written, "00ff00ff00ff00ff"), "a.ktx");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->sourceHash, "00ff00ff00ff00ff");
    EXPECT_EQ(read->pixels.width, 6);
    EXPECT_EQ(read->pixels.height, 5);
    EXPECT_EQ(read->pixels.blocks, written.blocks);

    // The process id keeps test runs going on at the same time from sharing a file.
    auto file = std::filesystem::temp_directory_path() /
                ("ov-compressed-picture-" + std::to_string(::getpid()) + ".ktx.gz");
    auto bytes = writeKtx(written, "x");
    ASSERT_TRUE(writeGzipFile(file.string(), bytes));
    EXPECT_EQ(readGzipFile(file.string()), bytes);
    std::filesystem::remove(file);
    // With the file gone, reading gives an empty result instead of throwing.
    EXPECT_FALSE(readGzipFile(file.string()));
}

TEST(CompressedPicture, RefusesDamagedFilesNamingThem) {
    std::vector<std::uint8_t> good = writeKtx(picture(8, 8), "h");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Damages one byte of a fresh copy, so the rows do not affect one another; `at` must lie
    // inside the file.
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Byte 5 is in the identifier's version digits. Byte 63 is the high byte of the little-endian
    // key/value length, so 0x7F there claims about 2 GB that the file does not have.
    const Case cases[] = {
        {"empty", {}, "not a KTX 1.1 file"},
        {"cut short", {good.begin(), good.end() - 1}, "cut short"},
        {"other identifier", with(5, '2'), "not a KTX 1.1 file"},
        {"unknown format", with(28, 0x01), "unknown block format"}, // glInternalFormat
        {"huge key/value data", with(63, 0x7F), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readKtx(c.bytes, "pic.ktx");
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().message.find("pic.ktx: "), std::string::npos) << read.error().message;
        EXPECT_NE(read.error().message.find(c.says), std::string::npos) << read.error().message;
    }
}

TEST(CompressedPicture, HashesAreStableHexOfTheBytes) {
    const std::vector<std::uint8_t> none, a = {'a'};
    EXPECT_EQ(pictureHash(none), "cbf29ce484222325"); // FNV-1a's offset basis
    EXPECT_EQ(pictureHash(a), "af63dc4c8601ec8c");
}

} // namespace
} // namespace engine
