/*
 * Runs the tour's parts one after another, each in a freshly booted app with its own temporary
 * save folder, and gathers what they wrote into one TourRecord. runTour picks the parts and
 * runPart prepares the device, brings the learner to the part's start and calls its function. The
 * parts act through TourContext, which drives the interface, takes pictures and keeps the part's
 * own record. The first failing step ends the whole tour with an error that names the part.
 */
#include "src/shell/tour/Tour.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/PngFile.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/PopUpManager.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/TourApp.h"
#include "src/shell/tour/ShotCheck.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>

namespace app {

// Each part's function, declared from the one list.
#define OV_TOUR_PART(function, start, device) engine::Status function(TourContext& tour);
#include "src/shell/tour/TourParts.inc"
#undef OV_TOUR_PART

namespace {

// The menu once the avatar has entered (the first sign-in notice still shows).
constexpr double MENU_SECONDS = 2.0;
// Back-key presses that must bring a learner home from anywhere.
constexpr int MOST_BACK_PRESSES = 8;

// A fresh device's save folder, removed when the part is done.
class SaveFolder {
public:
    // Two random numbers in the name keep runs on the same machine apart. A folder that cannot be
    // created throws.
    SaveFolder() {
        std::random_device seed;
        _path = std::filesystem::temp_directory_path() /
                ("ov-tour-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(_path);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~SaveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// An earlier run on the same device, in which the learner signed up.
engine::Status signUpEarlier(const engine::DeviceProfile& device, const std::filesystem::path& installFolder,
                             const std::filesystem::path& saveFolder, const TourOptions& options) {
    // This app is gone when the function returns, so the part's own app later boots from the save
    // folder it leaves behind.
    auto app = TourApp::boot(device, installFolder, saveFolder);
    if (!app)
        return app.error();
    // No observer and no picture folder are needed, as signUpOffline takes no pictures; the
    // language does matter, because sign-up picks it.
    TourOptions quiet;
    quiet.language = options.language;
    TourContext context((*app)->ui(), (*app)->entry(), {}, {}, quiet);
    return signUpOffline(context);
}

// Only MainMenu needs work inside the part's own app. For Intro, runPart has already signed the
// learner up in an earlier run.
engine::Status reachStart(TourContext& tour, TourStart start) {
    if (start != TourStart::MainMenu)
        return {};
    if (auto signedUp = signUpOffline(tour); !signedUp)
        return signedUp;
    tour.ui().advance(MENU_SECONDS);
    return tour.expectScreen(ViewID::MAIN_VIEW);
}

void append(TourRecord& to, const TourRecord& from) {
    to.written.insert(to.written.end(), from.written.begin(), from.written.end());
    to.screens.insert(to.screens.end(), from.screens.begin(), from.screens.end());
    to.findings.insert(to.findings.end(), from.findings.begin(), from.findings.end());
}

engine::Status runPart(const TourPart& part, const std::filesystem::path& dir,
                       const engine::DeviceProfile& tourDevice, const std::filesystem::path& installFolder,
                       const TourOptions& options, TourRecord& record) {
    // An empty device name means the tour's own device. A named one also marks its pictures: on a
    // device called "tablet", the shot "introView-profile" is written as
    // "introView-profile-tablet.png".
    const bool ownDevice = part.device[0] == '\0';
    const std::optional<engine::DeviceProfile> profile =
        ownDevice ? tourDevice : engine::findDeviceProfile(part.device);
    if (!profile)
        return engine::Error{std::string("no device profile \"") + part.device + "\""};
    // Declared before the app so that it is destroyed after it: the folder must outlast the app
    // that saves into it.
    SaveFolder saveFolder;
    if (part.start == TourStart::Intro) {
        if (auto earlier = signUpEarlier(*profile, installFolder, saveFolder.path(), options); !earlier)
            return engine::Error{"the earlier run: " + earlier.error().message};
    }
    auto app = TourApp::boot(*profile, installFolder, saveFolder.path(), options.serverUrl);
    if (!app)
        return app.error();
    TourContext context((*app)->ui(), (*app)->entry(), dir, ownDevice ? "" : std::string("-") + part.device,
                        options);
    engine::Status status = reachStart(context, part.start);
    // Each step runs only if the one before succeeded, so the first error is the one returned. A
    // part begun at the main menu must also find its way back there.
    if (status)
        status = part.run(context);
    if (status && part.start == TourStart::MainMenu)
        status = context.backToMenu();
    append(record, context.record());
    // The shell, not the application, says what the installation folder lacks.
    for (const auto& problem : (*app)->entry().assets().errors())
        std::fprintf(stderr, "ov-grammar: %s\n", problem.c_str());
    return status;
}

// Matches by substring: "study" selects each part with that in its name. Empty words between
// commas are skipped, spaces are not trimmed, and an empty list selects nothing.
bool isSelected(std::string_view name, std::string_view words) {
    while (!words.empty()) {
        const auto comma = words.find(',');
        const std::string_view word = words.substr(0, comma);
        if (!word.empty() && name.find(word) != std::string_view::npos)
            return true;
        words = comma == std::string_view::npos ? std::string_view{} : words.substr(comma + 1);
    }
    return false;
}

} // namespace

// Of the options, a context takes the language, observer and checks; the server address is used at
// boot and the pinned choice in runTour, both before a context exists.
TourContext::TourContext(engine::testing::UiDriver& ui, OV_Grammar_M& entry, std::filesystem::path dir,
                         std::string deviceSuffix, const TourOptions& options)
    : _ui(ui)
    , _entry(entry)
    , _dir(std::move(dir))
    , _deviceSuffix(std::move(deviceSuffix))
    , _language(options.language)
    , _observer(options.observer)
    , _checks(options.checks) {}

engine::Status TourContext::shot(const std::string& name) {
    const std::string file = name + _deviceSuffix;
    const std::string path = (_dir / (file + ".png")).string();
    auto pixels = _ui.app().screenshot();
    if (!pixels)
        return pixels.error();
    if (auto status = engine::writePng(*pixels, path); !status)
        return status;
    // Reached only once the file is written. The path and the screen are added together, so equal
    // positions in `written` and `screens` belong to the same picture.
    _record.written.push_back(path);
    const std::string& screenId = Root::viewControl()->activeScreenId();
    _record.screens.push_back(screenId);
    if (_checks == ShotChecks::On) {
        // Touch targets are measured on the phone, the profile their size in points is known for.
        const bool phone = _ui.app().video().profile().name == "phone";
        for (const auto& finding :
             checkShot(_ui, *pixels, screenId, phone ? TouchSizes::Checked : TouchSizes::Unchecked))
            _record.findings.push_back(file + ": " + finding);
    }
    // Called last, when the picture is on disk and its findings are recorded.
    if (_observer)
        _observer(file, _ui);
    return {};
}

// After the tap the interface runs on for `settle` seconds, so the next step meets its result; a
// failed tap advances nothing.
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

// Looks once and does not wait, so a screen change must have settled before the call.
engine::Status TourContext::expectScreen(std::string_view screenId) const {
    const std::string& active = Root::viewControl()->activeScreenId();
    if (active != screenId)
        return engine::Error{"expected the screen " + std::string(screenId) + ", found " + active};
    return {};
}

// The event's name doubles as the name of the button to tap. Checking for the profile screen first
// tells a failed way in from a failed second tap.
engine::Status TourContext::openFromProfile(std::string_view event, std::string_view screenId) {
    if (auto s = tap("profileBarButton", 1.0); !s)
        return s;
    if (auto s = expectScreen(ViewID::PROFILE_VIEW); !s)
        return s;
    if (auto s = tap(event, 1.0); !s)
        return s;
    return expectScreen(screenId);
}

engine::Status TourContext::backToMenu() {
    for (int presses = 0; presses < MOST_BACK_PRESSES; ++presses) {
        // Tested before each press, so a learner already home presses nothing. The main menu alone
        // is not enough: a pop-up left over it needs another press.
        if (expectScreen(ViewID::MAIN_VIEW) && !Services::popUps()->isAnyOpen())
            return {};
        back(1.2);
    }
    if (auto home = expectScreen(ViewID::MAIN_VIEW); !home)
        return engine::Error{"the back key does not lead home: " + home.error().message};
    return engine::Error{"the back key does not close what is open over the main menu"};
}

// The list included above for the declarations is expanded again into table rows, so one entry
// there both declares a part and registers it. The function's own name becomes the part's name,
// used for selection and in errors, and the list's order is the running order.
const std::vector<TourPart>& tourParts() {
    static const std::vector<TourPart> parts = {
#define OV_TOUR_PART(function, start, device) {#function, start, &function, device},
#include "src/shell/tour/TourParts.inc"
#undef OV_TOUR_PART
    };
    return parts;
}

engine::Result<TourRecord> runTour(const std::filesystem::path& dir, const engine::DeviceProfile& device,
                                   const std::filesystem::path& installFolder, const TourOptions& options) {
    TourRecord record;
    // OV_TOUR_PARTS=gameTour,studyTour runs only the parts whose names contain one of the words,
    // for a developer looking at one screen; unset, every part runs.
    const char* only = std::getenv("OV_TOUR_PARTS");
    for (const TourPart& part : tourParts()) {
        if (only && !isSelected(part.name, only))
            continue;
        if (options.pinned == PinnedParts::Skip && part.device[0] != '\0')
            continue;
        // A failure returns the error in place of the record; pictures already written stay in
        // `dir`.
        if (auto status = runPart(part, dir, device, installFolder, options, record); !status)
            return engine::Error{std::string(part.name) + ": " + status.error().message};
    }
    return record;
}

// The short form for callers that want just the picture paths: the checks are off, and the screens
// in the record are dropped.
engine::Result<std::vector<std::string>> runTour(const std::filesystem::path& dir,
                                                 const engine::DeviceProfile& device,
                                                 const std::filesystem::path& installFolder,
                                                 const std::string& serverUrl, const ShotObserver& observer) {
    TourOptions options;
    options.serverUrl = serverUrl;
    options.observer = observer;
    options.checks = ShotChecks::Off;
    auto record = runTour(dir, device, installFolder, options);
    if (!record)
        return record.error();
    return std::move(record->written);
}

} // namespace app
