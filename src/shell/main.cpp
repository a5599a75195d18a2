// The desktop shell: starts the application (or the demo or the controls gallery) on a device
// profile, in a window or headless, and with --shots writes the screenshots of a scripted tour.
#include "engine/input/Application.h"
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/app/AppSettings.h"
#include "src/shell/AppShell.h"
#include "src/shell/DemoScene.h"
#include "src/shell/ShellOptions.h"
#include "src/shell/gallery/GalleryScene.h"
#include "src/shell/tour/Tour.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

std::string defaultDataDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "package" : "package";
    SDL_free(base);
    return dir;
}

// The shell (not the application) says what is wrong with the installation folder.
void reportProblems(const engine::AssetStore& assets) {
    for (const auto& problem : assets.errors())
        std::fprintf(stderr, "ov-grammar: %s\n", problem.c_str());
}

std::string defaultSaveDir() {
    char* pref = SDL_GetPrefPath("ov", "ov-grammar");
    std::string dir = pref ? pref : "save";
    SDL_free(pref);
    return dir;
}

int writeDemoShot(const app::ShellOptions& options) {
    app::DemoScene* demo = nullptr;
    auto driver = engine::testing::UiDriver::boot(
        [&](engine::Application& application) {
            auto scene = std::make_unique<app::DemoScene>(application, *options.dataDir);
            demo = scene.get();
            return scene;
        },
        {options.device});
    if (!driver) {
        std::fprintf(stderr, "ov-grammar: %s\n", driver.error().message.c_str());
        return 1;
    }
    if (auto loaded = (*driver)->pumpUntil([&] { return !demo->isLoading(); }); !loaded)
        std::fprintf(stderr, "ov-grammar: %s\n", loaded.error().message.c_str());
    reportProblems(demo->assets());
    // One tap through the real touch path, so the picture shows input working too.
    if (auto tapped = (*driver)->tap("confirmButton"); !tapped)
        std::fprintf(stderr, "ov-grammar: %s\n", tapped.error().message.c_str());
    (*driver)->advance(0.5);
    std::string path = *options.shotsDir + "/demo.png";
    if (auto status = (*driver)->screenshot(path); !status) {
        std::fprintf(stderr, "ov-grammar: %s\n", status.error().message.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

// The controls kit's gallery walks its own screens.
int writeGalleryShots(const app::ShellOptions& options) {
    auto gallery = app::writeGalleryShots(*options.shotsDir, options.device);
    if (!gallery) {
        std::fprintf(stderr, "ov-grammar: gallery: %s\n", gallery.error().message.c_str());
        return 1;
    }
    for (const auto& shot : *gallery)
        std::printf("%s\n", shot.c_str());
    return 0;
}

// One run of the application's tour into `dir`: its pictures on the standard output, what the
// checks found on the standard error and in dir/checks.txt. Returns the number of findings, or
// -1 when the tour could not go on.
int writeTour(const app::ShellOptions& options, const std::filesystem::path& dir,
              const engine::DeviceProfile& device, const std::string& language) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    app::TourOptions tour;
    // The boards' parts need the server (scripts/run starts the stand-in); they write their sample
    // posts into it once, so every run draws the same boards.
    tour.serverUrl = options.serverUrl;
    tour.language = language;
    // A run over every profile has the pinned parts' devices in full already.
    tour.pinned = options.allProfiles ? app::PinnedParts::Skip : app::PinnedParts::Run;
    auto record = app::runTour(dir, device, *options.dataDir, tour);
    if (!record) {
        std::fprintf(stderr, "ov-grammar: %s\n", record.error().message.c_str());
        return -1;
    }
    for (const auto& shot : record->written)
        std::printf("%s\n", shot.c_str());
    std::FILE* report = std::fopen((dir / "checks.txt").string().c_str(), "w");
    for (const auto& finding : record->findings) {
        std::fprintf(stderr, "ov-grammar: check: %s\n", finding.c_str());
        if (report)
            std::fprintf(report, "%s\n", finding.c_str());
    }
    if (report)
        std::fclose(report);
    return static_cast<int>(record->findings.size());
}

// The application's tour (on one profile in one language, or on all of them); --demo and
// --gallery add theirs.
int writeShots(const app::ShellOptions& options) {
    const std::filesystem::path dir = *options.shotsDir;
    int findings = 0;
    if (options.allProfiles) {
        for (const auto& device : engine::deviceProfiles()) {
            for (const auto& language : app::AppSettings::SUPPORT_LANGUAGES()) {
                const int found = writeTour(options, dir / device.name / language, device, language);
                if (found < 0)
                    return 1;
                findings += found;
            }
        }
    } else {
        findings = writeTour(options, dir, options.device, options.language);
        if (findings < 0)
            return 1;
    }
    if (findings > 0)
        std::fprintf(stderr, "ov-grammar: the checks found %d faults (checks.txt beside the pictures)\n",
                     findings);
    if (options.demo && writeDemoShot(options) != 0)
        return 1;
    if (options.gallery && writeGalleryShots(options) != 0)
        return 1;
    return 0;
}

// For the start benchmarks: once the point is reached, one frame is drawn and its pixels
// awaited, the point is announced and the run ends.
void exitAt(engine::Application& application, const engine::Node& root, app::StartPoint point) {
    auto& loop = application.loop();
    auto reached = std::make_shared<bool>(false);
    loop.addFrameCallback([&application, &root, point, reached](engine::Seconds) {
        if (*reached)
            return;
        *reached = point == app::StartPoint::FirstFrame || app::hasLoadedStartAssets(root);
        if (*reached)
            application.loop().requestRender();
    });
    loop.render = [&application, render = loop.render, point, reached] {
        render();
        if (!*reached)
            return;
        // The frame counts once its pixels exist.
        std::uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(application.video().renderer(), &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
        std::printf("reached %s\n", point == app::StartPoint::FirstFrame ? "first-frame" : "title");
        std::fflush(stdout);
        application.quit();
    };
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The asset store decodes on helper threads and frees on the UI thread; with an arena per
    // thread glibc keeps each helper's freed pictures to itself, tens of MiB that the next
    // decode on another thread cannot reuse. One arena lets every picture reuse the last one's room.
    mallopt(M_ARENA_MAX, 1);
    // A fixed threshold keeps every large block (pictures, texture storage, read-backs) in pages of
    // its own that go back to the system when freed. glibc's default threshold rises to the size
    // of the largest block freed, after which a 16 MiB page lives in the heap and leaves a hole
    // there that the next, differently sized one does not fit: the heap grew by a whole start set
    // per application booted.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    auto parsed =
        app::parseShellOptions({argv + 1, static_cast<std::size_t>(argc - 1)}, std::getenv("OV_SERVER_URL"));
    if (!parsed) {
        std::fprintf(stderr, "ov-grammar: %s\n%s", parsed.error().message.c_str(), app::shellUsage().c_str());
        return 2;
    }
    app::ShellOptions options = *parsed;
    if (options.showHelp) {
        std::printf("%s", app::shellUsage().c_str());
        return 0;
    }
    if (!options.dataDir)
        options.dataDir = defaultDataDir();
    if (options.shotsDir)
        return writeShots(options);

    const bool runsTheApp = !options.gallery && !options.demo;
    if (runsTheApp)
        app::OV_Grammar_M::prefetchStartPictures(); // decoded while the window opens
    auto application = engine::Application::create(
        {options.device, options.headless ? engine::VideoMode::Headless : engine::VideoMode::Window});
    if (!application) {
        std::fprintf(stderr, "ov-grammar: %s\n", application.error().message.c_str());
        return 1;
    }
    if (options.gallery) {
        (*application)->setRoot(app::makeGalleryScene(**application));
        (*application)->run();
        return 0;
    }
    if (options.demo) {
        auto& demo = static_cast<app::DemoScene&>(
            (*application)->setRoot(std::make_unique<app::DemoScene>(**application, *options.dataDir)));
        (*application)->run();
        reportProblems(demo.assets());
        return 0;
    }
    const std::string saveDir = options.saveDir.value_or(defaultSaveDir());
    auto made = app::makeApp(**application, {*options.dataDir, saveDir, options.serverUrl});
    if (!made) {
        std::fprintf(stderr, "ov-grammar: %s\n", made.error().message.c_str());
        return 1;
    }
    auto& root = (*application)->setRoot(std::move(*made));
    if (options.exitAt)
        exitAt(**application, root, *options.exitAt);
    (*application)->run();
    for (const auto& problem : app::assetProblems(root))
        std::fprintf(stderr, "ov-grammar: %s\n", problem.c_str());
    return 0;
}
