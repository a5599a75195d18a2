// Boots the real application headless for the flows and screen tests. By default on fake services
// and a small installation folder of plain pictures, so flows run through the driver's real touch
// path in milliseconds; a screen test asks for the real pieces it needs before boot(): the built
// installation folder, a SQLite save record in a temp folder, the stand-in server on loopback.
#pragma once

#include "engine/platform/Calendar.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/FakeAudioPlayer.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/net/DesktopSignInService.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace server::testing {
class ServerProcess;
}

namespace engine {
class MemoryKeyValueStore;
}

namespace app::testing {

// A folder that removes itself.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

// Writes a PNG of width x height logical units (drawn at 2x) below `folder`; `name` may hold "/".
void writePicture(const std::filesystem::path& folder, const std::string& name, int width, int height,
                  std::uint32_t rgb);

struct AppFixture : ::testing::Test {
    AppFixture();
    ~AppFixture() override;

    TempFolder install;
    TempFolder saveFolder;
    TempFolder serverData;
    std::unique_ptr<server::testing::ServerProcess> server;
    std::optional<engine::FakeAudioPlayer> audio;
    std::optional<engine::FakeHttpClient> http;
    std::optional<engine::CurlHttpClient> curl; // with the stand-in server
    engine::FakeDevice device;
    engine::ManualCalendar calendar{1'767'000'000'000};
    engine::ScriptedRandom random{{0.1, 0.5, 0.9, 0.3, 0.7}};
    // What the app draws from; a test that needs orders which do not repeat seeds one instead.
    engine::SeededRandom seeded{20240611};
    engine::Random* randomSource = &random;
    engine::PngPictureCodec codec;
    // The desktop's Facebook and Google stand-ins, with their name pop-ups (useDesktopSignIn).
    std::optional<DesktopSignInService> facebook;
    std::optional<DesktopSignInService> google;
    OV_Grammar_M* entry = nullptr;
    // With the stand-in server: the real client's time-outs (the application's own by default),
    // and, when set, the client the application talks to in front of it, made at boot (a network
    // that delays or fails); the main loop then pumps what it returns.
    engine::CurlHttpClient::Options curlOptions;
    std::function<engine::HttpClient&(engine::HttpClient& real, engine::Application& application)> wrapHttp;
    // Last, so the tree goes before the services it uses.
    std::unique_ptr<engine::testing::UiDriver> driver;

    void SetUp() override;
    void TearDown() override;

    // A save record in memory; tests write keys before boot to play a returning learner.
    void useMemorySaveRecord();
    // The store of useMemorySaveRecord, which can fail writes as a full disk does.
    engine::MemoryKeyValueStore* memoryStore = nullptr;
    // The save record in SQLite, in saveFolder, as the desktop keeps it.
    void useSqliteSaveRecord();
    // The installation folder the build wrote (OV_PACKAGE_DIR) instead of the plain pictures;
    // skips the test where there is none.
    void usePackage();
    // The installation folder in use, with some of its "json" files replaced (name without
    // extension -> text): a folder of links to it with those files written anew. Call it after
    // usePackage() (or useRealServices()) and before boot().
    void replacePackageJson(const std::map<std::string, std::string>& files);
    // A stand-in server of its own on a loopback port, with its data in serverData; the client
    // reaches it through curl, pumped every frame, and ui().pumpUntil waits for its replies.
    void useStandInServer();
    // All three: the application as it runs on a desktop, on a fresh learner's machine.
    void useRealServices();
    // The server goes down: its address refuses from then on.
    void stopServer();
    // A new server on the same data, and the app pointed at it.
    void restartServer();
    // Facebook and Google sign in as on a desktop: a pop-up asks for the name the provider gives.
    void useDesktopSignIn();
    // The application ends as its process would: its tree, services and run state go; the save
    // record is closed; the stand-in server and its data stay. Then a save record is opened anew
    // (on a second device, in another folder) and boot() starts the next run.
    void shutDown();
    [[nodiscard]] const std::filesystem::path& installFolder() const;
    // Boots the application; with `waitForAssets` until the start-up folders have loaded.
    void boot(bool waitForAssets = true, engine::DeviceProfile profile = engine::defaultDeviceProfile());
    void waitForAssets();
    // A returning learner with an offline account, signed in on this device and wearing
    // `avatar`; the first start's defaults are written already, so what a test stores before
    // boot() (progress, wins, rewards) stands.
    void storeReturningLearner(const std::vector<int>& avatar);
    // Registers `userId` at the stand-in server, once booted, and makes the server's id for it
    // this device's learner (the client's and the save record's).
    void registerAtServer(const std::string& userId);
    // Boots and waits until the main menu shows, its avatar entered.
    void bootToMainMenu(engine::DeviceProfile profile = engine::defaultDeviceProfile());
    // A learner signed in on this device, on the main menu, every other screen a placeholder:
    // the navigation table's own stand-ins, whichever screens are registered.
    void bootSignedInOnPlaceholders();
    [[nodiscard]] std::string activeScreen() const;
    [[nodiscard]] engine::testing::UiDriver& ui() { return *driver; }

private:
    std::optional<std::filesystem::path> _package;
    bool _desktopSignIn = false;
};

} // namespace app::testing
