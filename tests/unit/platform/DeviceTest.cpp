/*
 * Checks the desktop device: the mapping of language tags to short codes, an id that outlives the
 * object, the filter on addresses, and the quit callback, version and screen size. Tests that need
 * a device build it on a TempFolder, since its kept state lives in the data folder. The id test
 * depends on its order, because each step reads or damages what the one before left on disk.
 */
#include "engine/platform/DesktopDevice.h"
#include "tests/unit/platform/TempFolder.h"

#include <fstream>

#include <gtest/gtest.h>

using engine::DesktopDevice;
using engine::testing::TempFolder;

namespace {

// Sets only the data folder; the other options keep their defaults.
DesktopDevice::Options inFolder(const std::filesystem::path& folder) {
    DesktopDevice::Options options;
    options.dataFolder = folder;
    return options;
}

} // namespace

TEST(Device, LanguageTagsBecomeTheApplicationsCodes) {
    struct Case {
        const char* tag;
        const char* code;
    };
    // Region, encoding and modifier are dropped and case is ignored: ES_es gives es, de_DE@euro
    // gives de. C, POSIX and an empty tag fall back to en.
    const Case cases[] = {
        {"zh-CN", "zh"}, {"zh-TW", "zh"},   {"zh_TW.UTF-8", "zh"}, {"ko_KR.UTF-8", "ko"}, {"ko", "ko"},
        {"en-US", "en"}, {"ES_es", "es"},   {"de_DE@euro", "de"},  {"C", "en"},           {"POSIX", "en"},
        {"", "en"},      {"C.UTF-8", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::normalizeLanguage(c.tag), c.code) << c.tag;
}

TEST(Device, UniqueIdIsMadeOnceAndKept) {
    TempFolder folder;
    auto data = folder.path() / "data";
    // The device is a temporary, gone at the end of the statement, so the next one has to find the
    // id in the folder.
    std::string id = DesktopDevice(inFolder(data)).uniqueId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(DesktopDevice(inFolder(data)).uniqueId(), id) << "a second start reads the kept id";

    TempFolder other;
    EXPECT_NE(DesktopDevice(inFolder(other.path())).uniqueId(), id) << "another installation, another id";

    std::ofstream(data / DesktopDevice::DEVICE_ID_FILE) << "garbage";
    std::string replaced = DesktopDevice(inFolder(data)).uniqueId();
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, "garbage");
    EXPECT_EQ(DesktopDevice(inFolder(data)).uniqueId(), replaced);
}

TEST(Device, OnlyAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/app?id=1&x=%20", true},
        {"market://details?id=org.example.grammar", true},
        {"mailto:help@example.com", true},
        {"--help", false},
        {"-https://x", false},
        {"no scheme", false},
        {"https://x.com/a b", false},
        {"https://x.com/\n", false},
        {":nothing", false},
        {"1http://x", false},
        {"", false},
    };
    TempFolder folder;
    DesktopDevice device(inFolder(folder.path()));
    for (const auto& c : cases) {
        EXPECT_EQ(engine::isOpenableUrl(c.url), c.openable) << c.url;
        if (!c.openable) {
            EXPECT_FALSE(device.openUrl(c.url).ok()) << c.url;
        }
    }
}

TEST(Device, QuitAsksTheShellAndVersionComesFromTheBuild) {
    TempFolder folder;
    int quits = 0;
    // The two sizes differ so that fullScreenSize() can be seen to return the second.
    DesktopDevice device({folder.path(), {1080, 1920}, {1080, 2400}, [&] {
                              ++quits;
                          }});
    device.quit();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(device.version().empty());
    EXPECT_EQ(device.version().find_first_not_of("0123456789."), std::string::npos) << device.version();
    EXPECT_EQ(device.fullScreenSize(), (engine::ScreenSize{1080, 2400}));
    EXPECT_TRUE(device.isDesktop());
}
