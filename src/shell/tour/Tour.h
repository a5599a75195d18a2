// Tour: the screenshot tour of `scripts/run --shots DIR`, one part per screen, each in its own
// file and run in the order of TourParts.inc. Every part starts on a freshly booted application
// with a fresh save folder (at the intro, or on the main menu after signing up) and reaches its
// screens the way a learner does, by taps through the UI driver, writing
// <screenId>[-state][-device].png.
//
// Adding a screen's part: write src/shell/tour/<Screen>Tour.cpp defining
//   engine::Status <screen>Tour(TourContext& tour)
// and add its line to TourParts.inc.
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {
class UiDriver;
}

namespace app {

class OV_Grammar_M;

enum class TourStart {
    // A learner who signed up on this device in an earlier run, just booted again: the intro
    // shows its logo while the start-up folders load.
    Intro,
    // A fresh device, just booted: the intro goes on to sign-in.
    FirstStart,
    // A fresh device on which a learner has just signed up by taps (signUpOffline), on the main
    // menu: the avatar has entered and the first sign-in notice is showing.
    MainMenu,
};

// Called at every shot with its file name (no folder, no ".png") while the screen shows; for the
// benchmark that measures every screen's frame.
using ShotObserver = std::function<void(const std::string& name, engine::testing::UiDriver& ui)>;

enum class ShotChecks { Off, On };
// Whether the parts pinned to a device profile run (a run over every profile has them already).
enum class PinnedParts { Run, Skip };

struct TourOptions {
    std::string serverUrl; // empty: no network
    // The interface language the learner picks at sign-up: "ko", "en", "zh" or "es".
    std::string language = "ko";
    ShotObserver observer;
    ShotChecks checks = ShotChecks::On;
    PinnedParts pinned = PinnedParts::Run;
};

// What a part saw: its pictures, the screen on top at each, and what the checks found.
struct TourRecord {
    std::vector<std::string> written;  // paths, in order
    std::vector<std::string> screens;  // the navigator's top screen at each picture
    std::vector<std::string> findings; // "<picture>: <check>: <what>"
};

class TourContext {
public:
    TourContext(engine::testing::UiDriver& ui, OV_Grammar_M& entry, std::filesystem::path dir,
                std::string deviceSuffix, const TourOptions& options);

    [[nodiscard]] engine::testing::UiDriver& ui() { return _ui; }
    [[nodiscard]] OV_Grammar_M& entry() { return _entry; }
    [[nodiscard]] const std::string& language() const { return _language; }

    // Writes <name>[-device].png (name: "<screenId>[-state]"), notes its path and checks it.
    [[nodiscard]] engine::Status shot(const std::string& name);
    // Taps the node of that name through the real touch path, then lets `settle` seconds pass.
    [[nodiscard]] engine::Status tap(std::string_view name, double settle = 0.6);
    // Presses the device's back key, then lets `settle` seconds pass.
    void back(double settle = 0.6);
    // Fails unless the navigator's top screen is `screenId`.
    [[nodiscard]] engine::Status expectScreen(std::string_view screenId) const;
    // From the main menu by the profile bar to the profile screen, then by its button of `event`
    // to `screenId`.
    [[nodiscard]] engine::Status openFromProfile(std::string_view event, std::string_view screenId);
    // Back to the main menu by the back key, as a learner leaves whatever is open; fails when
    // the key stops leading anywhere first.
    [[nodiscard]] engine::Status backToMenu();

    [[nodiscard]] const TourRecord& record() const { return _record; }

private:
    engine::testing::UiDriver& _ui;
    OV_Grammar_M& _entry;
    std::filesystem::path _dir;
    std::string _deviceSuffix;
    std::string _language;
    ShotObserver _observer;
    ShotChecks _checks;
    TourRecord _record;
};

using TourStep = engine::Status (*)(TourContext& tour);

// What the sign-up answers to the level-test offer that ends it.
enum class LevelTestOffer {
    Ignore, // "무시": on to the main menu
    Start,  // "시작": the level test opens over the intro
};

// From the intro of a fresh device by taps: the first language, an offline account, the avatar as
// the figure was drawn, a name and a nation, and the level-test offer answered. Waits for the
// start-up folders first.
[[nodiscard]] engine::Status signUpOffline(TourContext& tour, LevelTestOffer offer = LevelTestOffer::Ignore);

struct TourPart {
    const char* name; // the part's function, for messages
    TourStart start;
    TourStep run;
    // A device profile the part always runs on ("tablet"), whose name its shots then end with;
    // empty: the tour's own device, and no suffix.
    const char* device;
};

// The parts in the order they run.
[[nodiscard]] const std::vector<TourPart>& tourParts();

// Runs every part, each on a fresh application booted on stand-in services (no network unless
// the options name a server), and returns what the parts saw.
[[nodiscard]] engine::Result<TourRecord> runTour(const std::filesystem::path& dir,
                                                 const engine::DeviceProfile& device,
                                                 const std::filesystem::path& installFolder,
                                                 const TourOptions& options);
// The same without checks, in Korean: the paths written (for the benchmarks).
[[nodiscard]] engine::Result<std::vector<std::string>> runTour(const std::filesystem::path& dir,
                                                               const engine::DeviceProfile& device,
                                                               const std::filesystem::path& installFolder,
                                                               const std::string& serverUrl = {},
                                                               const ShotObserver& observer = {});

} // namespace app
