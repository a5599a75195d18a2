/*
 * Checks that pictures pass through PNG without loss and that random sources can be repeated.
 * Pixels are encoded in memory or written to a file band by band through a callback, then decoded
 * and compared byte for byte. Decoding gives four bytes per pixel in RGBA order, also for a grey
 * source. Bad input comes back as an error result, so the tests look at ok() before they use a
 * value.
 */
#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"
#include "tests/unit/platform/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <png.h>

#include <gtest/gtest.h>

using engine::Pixels;
using engine::PngPictureCodec;

TEST(PngPictureCodec, RgbaSurvivesARoundTripExactly) {
    Pixels pixels{3, 2, {}};
    // Alpha runs from 0 to 250 in steps of 50. The first pixel is fully transparent yet has the
    // colour 0, 255, 7, which would be lost if colours were multiplied by alpha on the way.
    for (int i = 0; i < 3 * 2; ++i) {
        auto v = static_cast<std::uint8_t>(i * 40);
        pixels.rgba.insert(pixels.rgba.end(),
                           {v, static_cast<std::uint8_t>(255 - v), 7, static_cast<std::uint8_t>(i * 50)});
    }
    PngPictureCodec codec;
    auto png = codec.encodePng(pixels);
    ASSERT_TRUE(png.ok()) << png.error().message;
    // The PNG signature starts with these four bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 4),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    auto back = codec.decodePng(*png);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, pixels.rgba) << "straight alpha, no premultiplication";
}

TEST(PngPictureCodec, FileWrittenInBandsHoldsEveryRow) {
    // 3 x 7 with bands of 3 rows: the last band is short, and every row must land once, in order.
    engine::testing::TempFolder folder;
    const std::string path = (folder.path() / "bands.png").string();
    Pixels pixels{3, 7, {}};
    // The blue byte holds the pixel's index, so a row that is missing, repeated or out of place
    // changes the comparison. The largest red value, 20 * 12 = 240, still fits a byte.
    for (int i = 0; i < 3 * 7; ++i)
        pixels.rgba.insert(pixels.rgba.end(),
                           {static_cast<std::uint8_t>(i * 12), 9, static_cast<std::uint8_t>(i),
                            static_cast<std::uint8_t>(255 - i)});
    std::vector<int> asked;
    // The writer passes the first row, the number of rows and a buffer to fill. At 3 pixels of 4
    // bytes, the last call copies one row of 12 bytes from offset 72.
    auto rows = [&](int first, int count, std::uint8_t* rgba) -> engine::Status {
        asked.push_back(first);
        std::copy_n(pixels.rgba.begin() + first * 3 * 4, count * 3 * 4, rgba);
        return {};
    };
    for (auto compression : {engine::PngCompression::Fast, engine::PngCompression::Small}) {
        // Cleared for each compression, or the second pass would be compared with six entries.
        asked.clear();
        ASSERT_TRUE(engine::writePngFile(path, 3, 7, 3, rows, compression).ok());
        EXPECT_EQ(asked, (std::vector<int>{0, 3, 6}));
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        auto back = PngPictureCodec{}.decodePng(bytes);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(back->width, 3);
        EXPECT_EQ(back->rgba, pixels.rgba);
    }

    // A band that cannot be read fails the write with its own message.
    auto failing = [](int first, int, std::uint8_t*) -> engine::Status {
        // The first band succeeds and the one at row 3 fails, so the error arises in the middle of
        // the file and must still reach the caller unchanged.
        return first == 0 ? engine::Status{} : engine::Error{"read back: lost"};
    };
    auto status = engine::writePngFile(path, 3, 7, 3, failing, engine::PngCompression::Fast);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "read back: lost");
    // The folder "none" was never made, and the writer reports that instead of creating it.
    EXPECT_FALSE(engine::writePngFile((folder.path() / "none" / "x.png").string(), 3, 7, 3, rows,
                                      engine::PngCompression::Fast)
                     .ok());
}

TEST(PngPictureCodec, GreyPngBecomesRgba) {
    // Zeroed first, as libpng expects of this structure, with the version set before any call uses
    // it.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    std::uint8_t grey[] = {0, 200};
    png_alloc_size_t size = 0;
    // This is a macro that takes the image and size themselves, not their addresses. A row stride
    // of 0 lets libpng work it out from the width.
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, grey, 0, nullptr));
    std::vector<std::uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, grey, 0, nullptr));
    // The write put the real length into size, so the buffer is cut to it.
    png.resize(size);

    auto pixels = PngPictureCodec().decodePng(png);
    ASSERT_TRUE(pixels.ok());
    // The grey value is repeated in the three colours, and alpha, which the source lacks, becomes
    // opaque.
    EXPECT_EQ(pixels->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST(PngPictureCodec, BrokenInputIsAnErrorNotACrash) {
    PngPictureCodec codec;
    auto good = codec.encodePng(Pixels{4, 4, std::vector<std::uint8_t>(64, 9)});
    ASSERT_TRUE(good.ok());
    // Half of a valid file: the signature is intact, so the failure has to be found further in.
    std::vector<std::uint8_t> truncated(good->begin(), good->begin() + good->size() / 2);
    std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(codec.decodePng(truncated).ok());
    EXPECT_FALSE(codec.decodePng(text).ok());
    EXPECT_FALSE(codec.decodePng({}).ok());
    EXPECT_FALSE(codec.encodePng(Pixels{}).ok());
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, and this one has 15.
    EXPECT_FALSE(codec.encodePng(Pixels{2, 2, std::vector<std::uint8_t>(15)}).ok()) << "size disagrees";
}

TEST(Random, SeededIsRepeatableAndStaysBelowOne) {
    engine::SeededRandom a(42);
    engine::SeededRandom b(42);
    // Each starts at the opposite end of the range, so the first draw replaces both.
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 10000; ++i) {
        double x = a.next();
        ASSERT_EQ(x, b.next());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // With 10000 draws, both outer hundredths must be hit; a source stuck in a narrow range would
    // fail. The fixed seed gives the same result on every run.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
    EXPECT_NE(engine::SeededRandom(43).next(), engine::SeededRandom(42).next());

    // Scripted numbers come back exactly as given, and the third draw starts again at the first.
    engine::ScriptedRandom scripted({0.0, 0.999});
    EXPECT_EQ(scripted.next(), 0.0);
    EXPECT_EQ(scripted.next(), 0.999);
    EXPECT_EQ(scripted.next(), 0.0);
}
