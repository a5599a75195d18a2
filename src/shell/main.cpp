// The desktop shell: starts the display framework on a device profile, in a window or headless,
// and with --shots writes the screenshots of a scripted tour.
#include "engine/input/Application.h"
#include "engine/testing/UiDriver.h"
#include "src/shell/DemoScene.h"
#include "src/shell/ShellOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>

namespace {

std::string defaultDataDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "package" : "package";
    SDL_free(base);
    return dir;
}

int writeShots(const app::ShellOptions& options) {
    std::error_code ignored;
    std::filesystem::create_directories(*options.shotsDir, ignored);
    auto driver = engine::testing::UiDriver::boot(app::makeDemoScene, {options.device});
    if (!driver) {
        std::fprintf(stderr, "ov-grammar: %s\n", driver.error().message.c_str());
        return 1;
    }
    (*driver)->advance(0.5);
    std::string path = *options.shotsDir + "/demo.png";
    if (auto status = (*driver)->screenshot(path); !status) {
        std::fprintf(stderr, "ov-grammar: %s\n", status.error().message.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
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

    auto application = engine::Application::create(
        {options.device, options.headless ? engine::VideoMode::Headless : engine::VideoMode::Window});
    if (!application) {
        std::fprintf(stderr, "ov-grammar: %s\n", application.error().message.c_str());
        return 1;
    }
    (*application)->setRoot(app::makeDemoScene(**application));
    (*application)->run();
    return 0;
}
