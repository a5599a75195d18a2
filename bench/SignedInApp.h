// SignedInApp: the real application booted headless on the built package for the screens'
// benchmarks, with a learner signed in on this device and stand-in services (HTTP double, silent
// audio, a fixed calendar and seeded random), up to its main menu.
#pragma once

#include "engine/core/Result.h"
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
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"

#include <memory>
#include <optional>
#include <string>

namespace bench {

class SignedInApp {
public:
    // The HTTP and audio doubles need the application's task queue, so this can't be built before
    // the application exists.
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

    // Past the intro's second, the avatar's entrance, the landscape's and the first toast.
    [[nodiscard]] static engine::Result<std::unique_ptr<SignedInApp>>
    boot(const engine::DeviceProfile& profile, const std::string& install) {
        // The store goes in before the setters that fill it, and all of this before the driver
        // boots, so the application starts with the learner already signed in.
        app::LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
        (void)app::LocalSaveData::setSignInState(4);
        (void)app::LocalSaveData::setUsername("학습자");
        (void)app::LocalSaveData::setAvatarTypes({1, 2, 0, 3, 1, 4, 0, 2, -1, -1, 0, -1, 3});
        // The constructor is private, so make_unique can't reach it. The heap object keeps its
        // address when the pointer is returned, which the service pointers taken below rely on.
        auto made = std::unique_ptr<SignedInApp>(new SignedInApp());
        SignedInApp& self = *made;
        auto booted = engine::testing::UiDriver::boot(
            [&](engine::Application& application) -> std::unique_ptr<engine::Node> {
                // Runs during the driver's boot, when the task queue is available. The services
                // are installed before the entry node is constructed.
                self.services.emplace(application.tasks());
                app::Services::Platform installed;
                installed.calendar = &self.services->calendar;
                installed.random = &self.services->random;
                installed.http = &self.services->http;
                installed.audio = &self.services->audio;
                installed.device = &self.services->device;
                installed.codec = &self.services->codec;
                installed.installFolder = install;
                app::Services::install(installed);
                auto entry =
                    std::make_unique<app::OV_Grammar_M>(application, app::OV_Grammar_M::Options{install, {}});
                // Ownership leaves with the return value, so just a plain pointer is kept for the
                // loading check below.
                self.entry = entry.get();
                return entry;
            },
            {profile});
        // On this and the later error returns, made is destroyed and its destructor undoes the
        // installs.
        if (!booted)
            return booted.error();
        self.driver = std::move(*booted);
        // Assets must be loaded before the fixed wait, or loading could use up the time meant for
        // the animations.
        if (auto loaded = self.driver->pumpUntil([&] { return self.entry->root().hasLoadedAssets(); });
            !loaded)
            return loaded.error();
        self.driver->advance(6.0);
        if (app::Root::viewControl()->activeScreenId() != app::ViewID::MAIN_VIEW)
            return engine::Error{"the main menu did not open (is the package built in " + install + "?)"};
        return made;
    }

    SignedInApp(const SignedInApp&) = delete;
    SignedInApp& operator=(const SignedInApp&) = delete;
    ~SignedInApp() {
        driver.reset();
        app::Services::resetForTests();
        app::LocalSaveData::resetForTests();
    }

    [[nodiscard]] engine::testing::UiDriver& ui() { return *driver; }

    // Empty until the boot callback fills it.
    std::optional<StandIns> services;
    app::OV_Grammar_M* entry = nullptr;
    std::unique_ptr<engine::testing::UiDriver> driver;

private:
    SignedInApp() = default;
};

} // namespace bench
