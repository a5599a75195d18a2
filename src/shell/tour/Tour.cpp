#include "src/shell/tour/Tour.h"

#include "engine/assets/AssetStore.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/DevOfflineProfile.h"
#include "src/shell/TourApp.h"

#include <cstdio>
#include <optional>

namespace app {

// Each part's function, declared from the one list.
#define OV_TOUR_PART(function, start, device) engine::Status function(TourContext& tour);
#include "src/shell/tour/TourParts.inc"
#undef OV_TOUR_PART

namespace {

// The intro's logo frame, the title shown after loading, the menu once the avatar has entered.
constexpr double LOGO_SECONDS = 0.1;
constexpr double TITLE_SECONDS = 0.2;
constexpr double MENU_SECONDS = 2.0;

engine::Status reachStart(TourApp& app, TourStart start) {
    if (start != TourStart::MainMenu)
        return {};
    auto& ui = app.ui();
    ui.advance(LOGO_SECONDS);
    if (auto loaded = ui.pumpUntil([&] { return app.entry().root().hasLoadedAssets(); }); !loaded)
        return loaded;
    ui.advance(TITLE_SECONDS);
    // The development profile's picture, as sign-up makes it.
    if (auto picture = dev::storeProfilePicture(ui.app().renderer(), *Services::avatar()); !picture)
        return picture;
    ui.advance(MENU_SECONDS);
    if (Root::viewControl()->activeScreenId() != ViewID::MAIN_VIEW)
        return engine::Error{"the main menu did not open"};
    return {};
}

engine::Status runPart(const TourPart& part, const std::filesystem::path& dir,
                       const engine::DeviceProfile& tourDevice, const std::filesystem::path& installFolder,
                       const std::string& serverUrl, std::vector<std::string>& written) {
    const bool ownDevice = part.device[0] == '\0';
    const std::optional<engine::DeviceProfile> profile =
        ownDevice ? tourDevice : engine::findDeviceProfile(part.device);
    if (!profile)
        return engine::Error{std::string("no device profile \"") + part.device + "\""};
    const TourApp::Learner learner =
        part.start == TourStart::FirstStart ? TourApp::Learner::None : TourApp::Learner::SignedIn;
    auto app = TourApp::boot(*profile, installFolder, learner, serverUrl);
    if (!app)
        return app.error();
    engine::Status status = reachStart(**app, part.start);
    TourContext context((*app)->ui(), (*app)->entry(), dir, ownDevice ? "" : std::string("-") + part.device);
    if (status)
        status = part.run(context);
    written.insert(written.end(), context.written().begin(), context.written().end());
    // The shell, not the application, says what the installation folder lacks.
    for (const auto& problem : (*app)->entry().assets().errors())
        std::fprintf(stderr, "ov-grammar: %s\n", problem.c_str());
    return status;
}

} // namespace

TourContext::TourContext(engine::testing::UiDriver& ui, OV_Grammar_M& entry, std::filesystem::path dir,
                         std::string deviceSuffix)
    : _ui(ui)
    , _entry(entry)
    , _dir(std::move(dir))
    , _deviceSuffix(std::move(deviceSuffix)) {}

engine::Status TourContext::shot(const std::string& name) {
    const std::string path = (_dir / (name + _deviceSuffix + ".png")).string();
    if (auto status = _ui.screenshot(path); !status)
        return status;
    _written.push_back(path);
    return {};
}

engine::Status TourContext::tap(std::string_view name, double settle) {
    if (auto tapped = _ui.tap(name); !tapped)
        return tapped;
    _ui.advance(settle);
    return {};
}

void TourContext::back(double settle) {
    _ui.back();
    _ui.advance(settle);
}

engine::Status TourContext::expectScreen(std::string_view screenId) const {
    const std::string& active = Root::viewControl()->activeScreenId();
    if (active != screenId)
        return engine::Error{"expected the screen " + std::string(screenId) + ", found " + active};
    return {};
}

const std::vector<TourPart>& tourParts() {
    static const std::vector<TourPart> parts = {
#define OV_TOUR_PART(function, start, device) {#function, start, &function, device},
#include "src/shell/tour/TourParts.inc"
#undef OV_TOUR_PART
    };
    return parts;
}

engine::Result<std::vector<std::string>> runTour(const std::filesystem::path& dir,
                                                 const engine::DeviceProfile& device,
                                                 const std::filesystem::path& installFolder,
                                                 const std::string& serverUrl) {
    std::vector<std::string> written;
    for (const TourPart& part : tourParts()) {
        if (auto status = runPart(part, dir, device, installFolder, serverUrl, written); !status)
            return engine::Error{std::string(part.name) + ": " + status.error().message};
    }
    return written;
}

} // namespace app
