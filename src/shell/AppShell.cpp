#include "src/shell/AppShell.h"

#include "engine/assets/AssetStore.h"
#include "engine/input/Application.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"
#include "engine/platform/SdlAudioPlayer.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/PopUpManager.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/BackGroundManager.h"
#include "src/component/LoadingContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ToastManager.h"
#include "src/net/DesktopSignInService.h"
#include "src/net/NetSettings.h"
#include "src/shell/DevOfflineProfile.h"
#include "src/shell/MainMenuShot.h"
#include "src/shell/TourApp.h"

#include <cstdio>
#include <filesystem>

#include <SDL.h>

namespace app {

namespace {

// The real services and the application on them; the application goes first.
class DesktopApp final : public engine::Node {
public:
    DesktopApp(engine::Application& application, const AppShellOptions& options)
        : Node("desktopApp")
        , _http(application.tasks())
        , _audio(application.tasks())
        , _device({options.saveFolder,
                   {application.layout().screenWidth, application.layout().screenHeight},
                   {application.layout().screenWidth, application.layout().screenHeight},
                   [&application] {
                       application.quit();
                   }})
        , _random(engine::SeededRandom::fromEntropy())
        , _facebook(SignInProvider::Facebook, application.tasks())
        , _google(SignInProvider::Google, application.tasks()) {
        if (!options.serverUrl.empty())
            NetSettings::pointAtServer(options.serverUrl);
        application.loop().pumpNetwork = [this] {
            _http.pump();
        };
        // A mobile build's device hears of these from the system; a desktop one ignores them.
        application.onBackground = [this] {
            _device.notifyBackground();
        };
        application.onForeground = [this] {
            _device.notifyForeground();
        };
        Services::Platform services;
        services.calendar = &_calendar;
        services.random = &_random;
        services.http = &_http;
        services.audio = &_audio;
        services.device = &_device;
        services.codec = &_codec;
        services.facebook = &_facebook;
        services.google = &_google;
        services.installFolder = options.installFolder;
        Services::install(services);
        auto& entry = emplaceChild<OV_Grammar_M>(
            application, OV_Grammar_M::Options{options.installFolder, options.saveFolder});
        _entry = &entry;
        if (const auto& problem = entry.saveProblem())
            std::fprintf(stderr, "ov-grammar: the save record cannot be opened (%s); nothing is kept\n",
                         problem->c_str());
    }

    ~DesktopApp() override {
        removeAllChildren();
        Services::install({});
    }

    [[nodiscard]] OV_Grammar_M& entry() const { return *_entry; }

private:
    engine::CurlHttpClient _http;
    engine::SdlAudioPlayer _audio;
    engine::DesktopDevice _device;
    engine::SystemCalendar _calendar;
    engine::SeededRandom _random;
    engine::PngPictureCodec _codec;
    DesktopSignInService _facebook;
    DesktopSignInService _google;
    OV_Grammar_M* _entry = nullptr;
};

} // namespace

engine::Result<std::unique_ptr<engine::Node>> makeApp(engine::Application& application,
                                                      const AppShellOptions& options) {
    std::error_code ignored;
    std::filesystem::create_directories(options.saveFolder, ignored);
    // Nobody listens to a headless run; the dummy driver spares the sound system's complaints.
    if (application.isHeadless())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return std::unique_ptr<engine::Node>(std::make_unique<DesktopApp>(application, options));
}

bool hasLoadedStartAssets(const engine::Node& app) {
    auto* desktop = dynamic_cast<const DesktopApp*>(&app);
    return desktop && desktop->entry().root().hasLoadedAssets();
}

std::vector<std::string> assetProblems(const engine::Node& app) {
    if (auto* desktop = dynamic_cast<const DesktopApp*>(&app))
        return desktop->entry().assets().errors();
    return {};
}

engine::Result<std::vector<std::string>> writeAppShots(const std::string& dir,
                                                       const engine::DeviceProfile& device,
                                                       const std::filesystem::path& installFolder) {
    std::vector<std::string> written;
    auto tour = TourApp::boot(device, installFolder);
    if (!tour)
        return tour.error();
    auto& ui = (*tour)->ui();
    OV_Grammar_M* entry = &(*tour)->entry();
    auto shot = [&](const std::string& name) -> engine::Status {
        std::string path = dir + "/" + name + ".png";
        if (auto status = ui.screenshot(path); !status)
            return status;
        written.push_back(path);
        return {};
    };
    auto finish = [&](engine::Status status) -> engine::Result<std::vector<std::string>> {
        for (const auto& problem : entry->assets().errors())
            std::fprintf(stderr, "ov-grammar: %s\n", problem.c_str());
        tour->reset();
        if (!status)
            return status.error();
        return written;
    };

    // The embedded logo shows while the folders load.
    ui.advance(0.1);
    if (auto s = shot("introView-logo"); !s)
        return finish(s);
    if (auto loaded = ui.pumpUntil([&] { return entry->root().hasLoadedAssets(); }); !loaded)
        return finish(loaded);
    ui.advance(0.2);
    if (auto s = shot("introView-title"); !s)
        return finish(s);

    // The menu once the avatar has entered, with the first sign-in's notice; the back key's question.
    (void)dev::storeProfilePicture(ui.app().renderer(), *Services::avatar());
    ui.advance(2.0);
    if (auto s = shot("mainView"); !s)
        return finish(s);
    ui.back();
    ui.advance(0.6);
    if (auto s = shot("mainView-exit"); !s)
        return finish(s);
    Services::popUps()->removeAllPopUps();

    // The signed-in learner goes on to the main menu, over the scenery.
    ui.advance(1.5);
    auto& bg = *Services::bgManager();
    const auto height = static_cast<float>(AppSettings::height);
    bg.showBottomCloud(height - 330);
    bg.showMainBg(0, 280);
    ui.advance(2.5);
    if (auto s = shot("mainView-background"); !s)
        return finish(s);
    bg.showBottomBgForCommView();
    ui.advance(1.5);
    if (auto s = shot("mainView-background-rise"); !s)
        return finish(s);
    bg.hideBottomBgForCommView();
    ui.advance(1.5);

    const TextTable& texts = Services::SYS_TXT();
    PopUpDialog::show(*Services::ui(), texts["INFO"], texts["WARN_EXIT"]);
    ui.advance(0.6);
    if (auto s = shot("mainView-dialog"); !s)
        return finish(s);
    Services::popUps()->removeAllPopUps();
    PopUpDialog::show(*Services::ui(), texts["INFO"], texts["INFO_CONN"], PopUpDialog::ForConfirm::Yes);
    ui.advance(0.6);
    if (auto s = shot("mainView-dialog-confirm"); !s)
        return finish(s);
    Services::popUps()->removeAllPopUps();

    Services::toastManager()->showItem(
        {{"historyGold", "출석 보상 (50G)"}, {"historyGold", "10일 누적 출석 보상 (200G)"}});
    ui.advance(0.8);
    if (auto s = shot("mainView-toast"); !s)
        return finish(s);
    ui.advance(3.5);

    auto& loading = *Services::loadingInd();
    loading.setY(height * 0.8f);
    loading.start();
    ui.advance(0.3);
    if (auto s = shot("mainView-loading"); !s)
        return finish(s);
    loading.stop();

    Services::toggleLoadingSpinner(true);
    ui.advance(0.3);
    if (auto s = shot("mainView-spinner"); !s)
        return finish(s);
    Services::toggleLoadingSpinner(false);
    auto done = finish({});
    if (!done)
        return done;
    const std::string tablet = dir + "/mainView-tablet.png";
    if (auto s = writeMainMenuShot(tablet, *engine::findDeviceProfile("tablet"), installFolder); !s)
        return s.error();
    done->push_back(tablet);
    return done;
}

} // namespace app
