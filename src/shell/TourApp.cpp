#include "src/shell/TourApp.h"

#include "engine/input/Application.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/FakeAudioPlayer.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/net/NetSettings.h"

#include <optional>

namespace app {

struct TourApp::StandIns {
    explicit StandIns(engine::UiTaskQueue& tasks)
        : fakeHttp(tasks)
        , audio(tasks) {}
    engine::FakeHttpClient fakeHttp;
    std::optional<engine::CurlHttpClient> curl;
    engine::FakeAudioPlayer audio;
    engine::FakeDevice device;
    engine::ManualCalendar calendar{1'767'225'600'000, "Asia/Seoul"};
    engine::SeededRandom random{20261223};
    engine::PngPictureCodec codec;
};

// Public for make_unique, yet outside code cannot name the private Key, which leaves boot as the
// way in.
TourApp::TourApp(Key) {}

TourApp::~TourApp() {
    // The body runs before members are destroyed, so without this reset the application would
    // still be alive when Root's static state is cleared. _services goes last, being declared
    // before _driver.
    _driver.reset();
    Root::resetForTests();
}

engine::Result<std::unique_ptr<TourApp>> TourApp::boot(const engine::DeviceProfile& device,
                                                       const std::filesystem::path& installFolder,
                                                       const std::filesystem::path& saveFolder,
                                                       const std::string& serverUrl) {
    if (auto opened = LocalSaveData::init(saveFolder); !opened)
        return opened.error();
    if (!serverUrl.empty())
        NetSettings::pointAtServer(serverUrl);

    // Made before the driver, because the callback below fills in its _services and _entry.
    auto tour = std::make_unique<TourApp>(Key{});
    TourApp& self = *tour;
    auto driver = engine::testing::UiDriver::boot(
        [&](engine::Application& application) -> std::unique_ptr<engine::Node> {
            self._services = std::make_unique<StandIns>(application.tasks());
            StandIns& s = *self._services;
            Services::Platform installed;
            installed.calendar = &s.calendar;
            installed.random = &s.random;
            installed.http = &s.fakeHttp;
            if (!serverUrl.empty()) {
                s.curl.emplace(application.tasks());
                installed.http = &*s.curl;
                // The loop holds a reference to curl, which lives in _services and so outlasts the
                // driver.
                application.loop().pumpNetwork = [&curl = *s.curl] {
                    curl.pump();
                };
            }
            installed.audio = &s.audio;
            installed.device = &s.device;
            installed.codec = &s.codec;
            installed.installFolder = installFolder;
            Services::install(installed);
            auto made = std::make_unique<OV_Grammar_M>(application, OV_Grammar_M::Options{installFolder, {}});
            self._entry = made.get();
            return made;
        },
        {device});
    if (!driver)
        return driver.error();
    tour->_driver = std::move(*driver);
    return tour;
}

} // namespace app
