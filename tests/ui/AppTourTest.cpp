// The shell's screenshot tour of the application on the built installation folder: every step
// writes its picture under its stable name.
#include "src/shell/AppShell.h"
#include "tests/ui/AppFixture.h"

#include <cstdlib>

namespace app::testing {
namespace {

TEST(AppTour, WritesEveryShotUnderItsStableName) {
    const char* package = std::getenv("OV_PACKAGE_DIR");
    if (!package || !std::filesystem::exists(std::filesystem::path(package) / "atlas"))
        GTEST_SKIP() << "no built installation folder";
    TempFolder shots;
    auto written = writeAppShots(shots.path.string(), engine::defaultDeviceProfile(), package);
    ASSERT_TRUE(written) << written.error().message;
    std::vector<std::string> names;
    for (const auto& path : *written) {
        EXPECT_GT(std::filesystem::file_size(path), 10'000u) << path;
        names.push_back(std::filesystem::path(path).filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "introView-logo.png", "introView-title.png", "mainView-background.png",
                         "mainView-background-rise.png", "mainView-dialog.png", "mainView-dialog-confirm.png",
                         "mainView-toast.png", "mainView-loading.png", "mainView-spinner.png"}));
}

} // namespace
} // namespace app::testing
