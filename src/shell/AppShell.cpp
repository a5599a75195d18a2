#include "src/shell/AppShell.h"

#include "engine/assets/AssetStore.h"
#include "engine/input/Application.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/platform/Random.h"
#include "engine/platform/SdlAudioPlayer.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/SignInNamePrompt.h"
#include "src/net/DesktopSignInService.h"
#include "src/net/NetSettings.h"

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
        // Opened once the start's pictures have loaded (the title shows): neither the start nor
        // the first request or sound waits for them then.
        _prepareCallback =
            application.loop().addFrameCallback(lifetime().weak(), [this, &application](engine::Seconds) {
                if (!_entry || !_entry->root().hasLoadedAssets())
                    return;
                application.loop().removeFrameCallback(_prepareCallback);
                if (auto prepared = _http.prepare(); !prepared)
                    std::fprintf(stderr, "ov-grammar: %s\n", prepared.error().message.c_str());
                // Without a device the app runs silent, and says so once.
                if (_audio.open() && _audio.isSilent() && !application.isHeadless())
                    std::fprintf(stderr, "ov-grammar: no sound device; running without sound\n");
            });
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
        // The desktop's stand-ins ask for the name a provider would give.
        _facebook.setNamePrompt(SignInNamePrompt::forProvider(SignInProvider::Facebook));
        _google.setNamePrompt(SignInNamePrompt::forProvider(SignInProvider::Google));
        services.facebook = &_facebook;
        services.google = &_google;
        services.installFolder = options.installFolder;
        Services::install(services);
        auto& entry = emplaceChild<OV_Grammar_M>(
            application, OV_Grammar_M::Options{options.installFolder, options.saveFolder});
        _entry = &entry;
        // The learner is told in the interface language; here the shell says where things lie.
        if (const auto& notice = LocalSaveData::notice())
            std::fprintf(stderr, "ov-grammar: %s\n", notice->detail.c_str());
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
    engine::MainLoop::CallbackId _prepareCallback = 0;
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

} // namespace app
