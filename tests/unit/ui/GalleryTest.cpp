/*
 * Runs the gallery tour once with the default device profile and checks that it reports eleven
 * shot files, each larger than 1000 bytes.
 */
#include "src/shell/gallery/GalleryScene.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(Gallery, TourReachesEveryScreenAndWritesItsShots) {
    const char* build = std::getenv("OV_BUILD_DIR");
    // Without OV_BUILD_DIR the shots go below the current directory.
    std::string dir = std::string(build ? build : ".") + "/gallery-shots";
    auto written = app::writeGalleryShots(dir, engine::defaultDeviceProfile());
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(written->size(), 11u);
    for (const std::string& path : *written)
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
}

} // namespace
