#include "src/shell/MainMenuShot.h"

#include "engine/platform/Calendar.h"
#include "engine/platform/FakeAudioPlayer.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/ViewID.h"
#include "src/app/LocalSaveData.h"
#include "src/component/AvatarContainer.h"
#include "src/shell/DevOfflineProfile.h"

#include <optional>

namespace app {

namespace {

// Nothing leaves the process and every run draws the same scenery.
struct StandIns {
    explicit StandIns(engine::UiTaskQueue& tasks)
        : http(tasks)
        , audio(tasks) {}
    engine::FakeHttpClient http;
    engine::FakeAudioPlayer audio;
    engine::FakeDevice device;
    engine::ManualCalendar calendar{1'767'225'600'000, "Asia/Seoul"};
    engine::SeededRandom random{20261223};
    engine::PngPictureCodec codec;
};

// The intro's second, the fade, the avatar's entrance, the landscape and the first notice.
constexpr double MENU_SETTLED_SECONDS = 5.0;

} // namespace

engine::Status writeMainMenuShot(const std::string& path, const engine::DeviceProfile& device,
                                 const std::filesystem::path& installFolder) {
    LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
    if (auto stored = dev::storeOfflineProfile("학습자"); !stored)
        return stored.error();
    std::optional<StandIns> services;
    OV_Grammar_M* entry = nullptr;
    auto driver = engine::testing::UiDriver::boot(
        [&](engine::Application& application) -> std::unique_ptr<engine::Node> {
            services.emplace(application.tasks());
            Root::Services installed;
            installed.calendar = &services->calendar;
            installed.random = &services->random;
            installed.http = &services->http;
            installed.audio = &services->audio;
            installed.device = &services->device;
            installed.codec = &services->codec;
            installed.installFolder = installFolder;
            Root::installServices(installed);
            auto made = std::make_unique<OV_Grammar_M>(application, OV_Grammar_M::Options{installFolder, {}});
            entry = made.get();
            return made;
        },
        {device});
    if (!driver)
        return driver.error();
    auto& ui = **driver;
    auto status = [&]() -> engine::Status {
        if (auto loaded = ui.pumpUntil([&] { return entry->root().hasLoadedAssets(); }); !loaded)
            return loaded;
        if (auto picture = dev::storeProfilePicture(ui.app().renderer(), *Root::avatar()); !picture)
            return picture;
        ui.advance(MENU_SETTLED_SECONDS);
        if (Root::viewControl()->activeScreenId() != ViewID::MAIN_VIEW)
            return engine::Error{"the main menu did not open"};
        return ui.screenshot(path);
    }();
    driver->reset();
    Root::resetForTests();
    LocalSaveData::resetForTests();
    return status;
}

} // namespace app
