/*
 * Checks that pictures decoded before a renderer exists are the ones handed out later. The test
 * starts the decodes with one source, then installs a renderer with a second source that knows
 * nothing, so a texture can only stem from the first. EmbedAssets keeps its state in static
 * functions, which is why the fixture resets it around each test.
 */
#include "src/component/EmbedAssets.h"

#include "engine/core/Video.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"

#include <atomic>

#include <gtest/gtest.h>

namespace app {
namespace {

struct EmbedAssetsTest : ::testing::Test {
    void SetUp() override {
        EmbedAssets::resetForTests();
        auto opened = engine::Video::open({{"test", 32, 32}, engine::VideoMode::Headless});
        ASSERT_TRUE(opened) << opened.error().message;
        video = std::move(*opened);
        renderer = std::make_unique<engine::Renderer>(video->renderer());
        auto png = engine::encodePng({6, 4, std::vector<std::uint8_t>(6 * 4 * 4, 255)});
        ASSERT_TRUE(png);
        bytes = *png;
    }
    // Runs before the members are destroyed, so cached textures are dropped while their renderer
    // still lives.
    void TearDown() override { EmbedAssets::resetForTests(); }

    std::unique_ptr<engine::Video> video;
    std::unique_ptr<engine::Renderer> renderer;
    // The source hands out a view of these bytes, not a copy, so they must outlive the decoding.
    std::vector<std::uint8_t> bytes;
};

TEST_F(EmbedAssetsTest, PicturesDecodedAheadAreTheOnesShown) {
    // Decoding starts before any renderer exists, as it does while the window opens.
    std::atomic<int> asked{0};
    EmbedAssets::prefetch(
        [&](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
            // The counter is atomic because the source may be called from a decoding thread.
            ++asked;
            if (name != EmbedAssets::LOGO)
                return std::nullopt;
            return std::span<const std::uint8_t>(bytes);
        },
        {EmbedAssets::LOGO, EmbedAssets::BACKGROUND});
    // The source Root sets later has nothing: whatever shows came from the decodes started ahead.
    EmbedAssets::setSource(renderer.get(), [](std::string_view) { return std::nullopt; });
    auto logo = EmbedAssets::getTexture(EmbedAssets::LOGO);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->pixelWidth(), 6);
    EXPECT_TRUE(logo->isOpaque());
    EXPECT_EQ(EmbedAssets::getTexture(EmbedAssets::LOGO), logo); // cached
    EXPECT_EQ(EmbedAssets::getTexture(EmbedAssets::BACKGROUND), nullptr);
    // One request for each prefetched name; the three getTexture calls added none.
    EXPECT_EQ(asked, 2);
}

} // namespace
} // namespace app
