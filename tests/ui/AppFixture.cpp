/*
 * Prepares what a headless run of the application needs and boots it through a UI driver. The
 * calls a test makes before boot() only record a choice or open a resource: a save record, an
 * installation folder, a server process. boot() reads them in the driver's callback, builds the
 * services in the fixture's optionals, installs them and creates the entry node. Root and the save
 * record are reached through static functions and outlast a fixture, so set-up, tear-down and
 * shutDown() reset Root. The driver owns the node tree and therefore goes before the services that
 * tree uses.
 */
#include "tests/ui/AppFixture.h"

#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/text/Fonts.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/SignInNamePrompt.h"
#include "src/net/NetManager.h"
#include "src/net/NetSettings.h"
#include "tests/server/ServerProcess.h"

#include <cstdlib>
#include <fstream>
#include <random>

namespace app::testing {

TempFolder::TempFolder() {
    std::random_device seed;
    // Two random draws go into the name, so test processes running side by side are unlikely to
    // share a folder.
    path =
        std::filesystem::temp_directory_path() / ("ov-ui-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw when the removal fails; an exception leaving
    // a destructor would end the test process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void writePicture(const std::filesystem::path& folder, const std::string& name, int width, int height,
                  std::uint32_t rgb) {
    // Two pixels per logical unit in both directions: a picture of 64 x 105 units becomes 128 x
    // 210 pixels, or 107,520 bytes of RGBA.
    engine::Pixels pixels{width * 2, height * 2, {}};
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width * pixels.height * 4));
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        // The casts keep the low eight bits after each shift, so 0x3366CC gives 0x33, 0x66 and
        // 0xCC. Alpha is full for each pixel.
        pixels.rgba[i] = static_cast<std::uint8_t>(rgb >> 16);
        pixels.rgba[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        pixels.rgba[i + 2] = static_cast<std::uint8_t>(rgb);
        pixels.rgba[i + 3] = 255;
    }
    auto png = engine::PngPictureCodec{}.encodePng(pixels);
    ASSERT_TRUE(png) << png.error().message;
    auto file = folder / (name + ".png");
    // A name such as "0/bg_1" adds a folder to the path, and an output stream does not create
    // folders itself.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

// Both are defined here because the header only forward-declares ServerProcess, and destroying the
// unique_ptr to it needs the complete type.
AppFixture::AppFixture() = default;
AppFixture::~AppFixture() = default;

void AppFixture::SetUp() {
    Root::resetForTests();
    // Both folders start out empty. They have to exist all the same: replacePackageJson() walks
    // "json", and a directory iterator throws on a missing folder.
    for (const char* folder : {"atlas", "json"})
        std::filesystem::create_directories(install.path / folder);
    auto image = install.path / "image";
    writePicture(image, "titleName", 400, 120, 0x3366CC);
    writePicture(image, "btn_0", 245, 84, 0x2E9E5B);
    writePicture(image, "btn_1", 245, 84, 0x8A8A8A);
    writePicture(image, "btn_back", 60, 60, 0x555555);
    writePicture(image, "bg_popup_0", 580, 168, 0xFFFFFF);
    writePicture(image, "bgPage", 64, 105, 0xF4F0E6);
    writePicture(image, "historyGold", 45, 45, 0xFFC000);
    writePicture(image, "bg_cloud", 640, 200, 0xEEEEFF);
    // The main menu's buttons and the first-sign-in toast's icon.
    for (const char* big : {"btn_study", "btn_game", "btn_community", "btn_aboutOrvel"})
        writePicture(image, big, 290, 210, 0x47B8C4);
    writePicture(image, "btn_setting", 64, 64, 0x777777);
    writePicture(image, "profile_button", 104, 104, 0xFFFFFF);
    writePicture(image, "btn_deco/btn_breast_0", 45, 45, 0xE08030);
    for (int i = 0; i < 3; ++i)
        writePicture(image, "orvelC" + std::to_string(i), 70, 70, 0xE04040);
    // Five themes of three landscape pictures, 80, 100 and 120 units high. The theme number shifts
    // all three colour channels: theme 2 gives 0x208020 + 0x202020 = 0x40A040.
    for (int theme = 0; theme < 5; ++theme) {
        for (int k = 1; k <= 3; ++k)
            writePicture(image, std::to_string(theme) + "/bg_" + std::to_string(k), 320, 60 + 20 * k,
                         0x208020 + 0x101010 * static_cast<std::uint32_t>(theme));
    }
}

void AppFixture::TearDown() {
    // The tree is destroyed while Root and the services still exist.
    driver.reset();
    Root::resetForTests();
}

void AppFixture::useMemorySaveRecord() {
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    // Taken before the move, which leaves `store` empty. The pointer does not keep the store
    // alive.
    memoryStore = store.get();
    LocalSaveData::installForTests(std::move(store));
}

void AppFixture::useSqliteSaveRecord() {
    // The folder lives as long as the fixture, so a call after shutDown() opens the record of the
    // earlier run again.
    auto opened = LocalSaveData::init(saveFolder.path);
    ASSERT_TRUE(opened) << opened.error().message;
}

void AppFixture::usePackage() {
    const char* folder = std::getenv("OV_PACKAGE_DIR");
    // An unset variable and a folder without "atlas" are treated alike. _package then stays empty.
    if (!folder || !std::filesystem::exists(std::filesystem::path(folder) / "atlas"))
        GTEST_SKIP() << "no built installation folder";
    _package = folder;
}

void AppFixture::replacePackageJson(const std::map<std::string, std::string>& files) {
    namespace fs = std::filesystem;
    const fs::path source = installFolder();
    // The overlay lies in the fixture's temp folder and goes with it. Removing it deletes the
    // links and leaves the files they point to.
    const fs::path overlay = install.path / "replaced";
    fs::create_directories(overlay / "json");
    for (const auto& entry : fs::directory_iterator(source)) {
        // "json" is a real folder in the overlay, not a link; through a link the new files would
        // land in the source folder.
        if (entry.path().filename() != "json")
            fs::create_directory_symlink(entry.path(), overlay / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(source / "json")) {
        // A file that will be replaced gets no link, since writing through it would overwrite the
        // original. The keys are compared with the stem, so "words" replaces "words.json".
        if (!files.contains(entry.path().stem().string()))
            fs::create_symlink(entry.path(), overlay / "json" / entry.path().filename());
    }
    for (const auto& [name, text] : files) {
        std::ofstream out(overlay / "json" / (name + ".json"), std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good()) << name;
    }
    // boot() picks the overlay up through installFolder(), which prefers _package to the plain
    // pictures.
    _package = overlay;
}

void AppFixture::useStandInServer() {
    std::string why;
    server = server::testing::ServerProcess::start({"--data", serverData.path.string()}, &why);
    ASSERT_NE(server, nullptr) << why;
    // The port is read from the started process, so the address can be built only now.
    NetSettings::pointAtServer("http://127.0.0.1:" + std::to_string(server->port()));
}

void AppFixture::stopServer() {
    // The object stays after the stop: boot() chooses the curl client by `server` being set, and
    // shutDown() still asks it for its port.
    if (server)
        (void)server->stop();
}

void AppFixture::restartServer() {
    // The old server object is destroyed before the next one starts on the same data folder. The
    // address is then set again, because the port may differ.
    server.reset();
    useStandInServer();
}

void AppFixture::useDesktopSignIn() {
    _desktopSignIn = true;
}

void AppFixture::shutDown() {
    // The tree goes first because its nodes use the services destroyed below. `entry` points into
    // that tree and is cleared with it.
    driver.reset();
    entry = nullptr;
    facebook.reset();
    google.reset();
    curl.reset();
    http.reset();
    audio.reset();
    Root::resetForTests();
    // Set again after the reset, so that the next boot() reaches the server that stayed.
    if (server)
        NetSettings::pointAtServer("http://127.0.0.1:" + std::to_string(server->port()));
}

void AppFixture::useRealServices() {
    usePackage();
    useSqliteSaveRecord();
    useStandInServer();
}

const std::filesystem::path& AppFixture::installFolder() const {
    return _package ? *_package : install.path;
}

void AppFixture::boot(bool wait, engine::DeviceProfile profile) {
    // A record the test opened itself is kept with its keys; otherwise an empty one in memory
    // steps in.
    if (!LocalSaveData::isOpen())
        useMemorySaveRecord();
    auto booted = engine::testing::UiDriver::boot(
        [this](engine::Application& application) -> std::unique_ptr<engine::Node> {
            // The services need the application's task queue, so they are made in this callback
            // and anew at each boot. The fixture owns them; `services` only holds their addresses.
            audio.emplace(application.tasks());
            http.emplace(application.tasks());
            Services::Platform services;
            services.calendar = &calendar;
            // Read at boot, so a test has to switch randomSource before that.
            services.random = randomSource;
            services.http = &*http;
            if (server) {
                curl.emplace(application.tasks(), curlOptions);
                engine::HttpClient* client = &*curl;
                if (wrapHttp)
                    client = &wrapHttp(*curl, application);
                services.http = client;
                // The pointer is captured by value because the local variable is gone when the
                // loop runs. With a wrapper in front, only the wrapper is pumped from here.
                application.loop().pumpNetwork = [client] {
                    client->pump();
                };
            }
            if (_desktopSignIn) {
                facebook.emplace(SignInProvider::Facebook, application.tasks());
                google.emplace(SignInProvider::Google, application.tasks());
                facebook->setNamePrompt(SignInNamePrompt::forProvider(SignInProvider::Facebook));
                google->setNamePrompt(SignInNamePrompt::forProvider(SignInProvider::Google));
                services.facebook = &*facebook;
                services.google = &*google;
            }
            services.audio = &*audio;
            services.device = &device;
            services.codec = &codec;
            services.installFolder = installFolder();
            Services::install(services);
            auto made =
                std::make_unique<OV_Grammar_M>(application, OV_Grammar_M::Options{installFolder(), {}});
            // Ownership passes to the driver with the return, so `entry` is only a view of the
            // node.
            entry = made.get();
            return made;
        },
        {profile});
    ASSERT_TRUE(booted) << booted.error().message;
    driver = std::move(*booted);
    if (wait)
        waitForAssets();
}

void AppFixture::waitForAssets() {
    auto loaded = driver->pumpUntil([this] { return entry->root().hasLoadedAssets(); });
    ASSERT_TRUE(loaded) << loaded.error().message;
}

std::string AppFixture::activeScreen() const {
    return Root::viewControl()->activeScreenId();
}

void AppFixture::storeReturningLearner(const std::vector<int>& avatar) {
    (void)LocalSaveData::applyFirstStartDefaults();
    ASSERT_TRUE(LocalSaveData::setSignInState(4));
    ASSERT_TRUE(LocalSaveData::setUsername("하늘"));
    ASSERT_TRUE(LocalSaveData::setUniqId(NetManager::OFFLINE_UNIQ_ID));
    ASSERT_TRUE(LocalSaveData::setAvatarTypes(avatar));
}

void AppFixture::registerAtServer(const std::string& userId) {
    bool registered = false;
    Services::net().registerUser(userId, "하늘", "ko", 1, "1,2,0,3,1,4,0,2,-1,-1,-1,-1,3", "google",
                                 [&](engine::Result<Registration> reply) {
                                     // A failed assertion leaves only this callback. `registered`
                                     // then stays false and the wait below fails the test as well.
                                     ASSERT_TRUE(reply) << reply.error().message;
                                     NetManager::UNIQ_ID = reply->uniqId;
                                     ASSERT_TRUE(LocalSaveData::setUniqId(reply->uniqId));
                                     registered = true;
                                 });
    ASSERT_TRUE(ui().pumpUntil([&] { return registered; }));
}

void AppFixture::bootToMainMenu(engine::DeviceProfile profile) {
    boot(true, profile);
    // At most 40 steps of 0.1 seconds, so 4 seconds of the application's time; the loop stops
    // early once the menu is active.
    for (int i = 0; i < 40 && activeScreen() != ViewID::MAIN_VIEW; ++i)
        ui().advance(0.1);
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    ui().advance(1.0);
}

void AppFixture::bootSignedInOnPlaceholders() {
    useMemorySaveRecord();
    ASSERT_TRUE(LocalSaveData::setSignInState(1));
    boot();
    // Set after boot(), which creates the view control, and before time moves on to the menu. For
    // the intro's id the factory makes no screen and returns null.
    Root::viewControl()->setScreenFactory([](const std::string& id) -> std::unique_ptr<engine::Screen> {
        if (id == ViewID::INTRO_VIEW)
            return nullptr;
        return ViewControl::makePlaceholder(*Services::ui(), id);
    });
    ui().advance(1.5);
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

} // namespace app::testing
