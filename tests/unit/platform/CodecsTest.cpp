#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"

#include <png.h>

#include <gtest/gtest.h>

using engine::Pixels;
using engine::PngPictureCodec;

TEST(PngPictureCodec, RgbaSurvivesARoundTripExactly) {
    Pixels pixels{3, 2, {}};
    for (int i = 0; i < 3 * 2; ++i) {
        auto v = static_cast<std::uint8_t>(i * 40);
        pixels.rgba.insert(pixels.rgba.end(),
                           {v, static_cast<std::uint8_t>(255 - v), 7, static_cast<std::uint8_t>(i * 50)});
    }
    PngPictureCodec codec;
    auto png = codec.encodePng(pixels);
    ASSERT_TRUE(png.ok()) << png.error().message;
    EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 4),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    auto back = codec.decodePng(*png);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, pixels.rgba) << "straight alpha, no premultiplication";
}

TEST(PngPictureCodec, GreyPngBecomesRgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    std::uint8_t grey[] = {0, 200};
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, grey, 0, nullptr));
    std::vector<std::uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, grey, 0, nullptr));
    png.resize(size);

    auto pixels = PngPictureCodec().decodePng(png);
    ASSERT_TRUE(pixels.ok());
    EXPECT_EQ(pixels->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST(PngPictureCodec, BrokenInputIsAnErrorNotACrash) {
    PngPictureCodec codec;
    auto good = codec.encodePng(Pixels{4, 4, std::vector<std::uint8_t>(64, 9)});
    ASSERT_TRUE(good.ok());
    std::vector<std::uint8_t> truncated(good->begin(), good->begin() + good->size() / 2);
    std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(codec.decodePng(truncated).ok());
    EXPECT_FALSE(codec.decodePng(text).ok());
    EXPECT_FALSE(codec.decodePng({}).ok());
    EXPECT_FALSE(codec.encodePng(Pixels{}).ok());
    EXPECT_FALSE(codec.encodePng(Pixels{2, 2, std::vector<std::uint8_t>(15)}).ok()) << "size disagrees";
}

TEST(Random, SeededIsRepeatableAndStaysBelowOne) {
    engine::SeededRandom a(42);
    engine::SeededRandom b(42);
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
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
    EXPECT_NE(engine::SeededRandom(43).next(), engine::SeededRandom(42).next());

    engine::ScriptedRandom scripted({0.0, 0.999});
    EXPECT_EQ(scripted.next(), 0.0);
    EXPECT_EQ(scripted.next(), 0.999);
    EXPECT_EQ(scripted.next(), 0.0);
}
