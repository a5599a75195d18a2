// AppShell: the desktop shell's side of the application: the real platform services installed
// in Services and the application booted on them. The screenshot tour is in tour/Tour.h.
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"
#include "engine/display/Node.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace app {

struct AppShellOptions {
    std::filesystem::path installFolder; // the package folder
    std::filesystem::path saveFolder;    // where the save record lives
    std::string serverUrl;               // empty: the built-in address
};

// Installs the real services (SQLite save record, curl, SDL audio, the desktop device, the
// system calendar, seeded random) and returns the application's entry node. The services live in
// the node, so they go with it.
[[nodiscard]] engine::Result<std::unique_ptr<engine::Node>> makeApp(engine::Application& application,
                                                                    const AppShellOptions& options);

// Whether the application has loaded its start assets (and asked the intro for its title).
[[nodiscard]] bool hasLoadedStartAssets(const engine::Node& app);

// Problems the application's asset store met in the installation folder (for the shell to report).
[[nodiscard]] std::vector<std::string> assetProblems(const engine::Node& app);

} // namespace app
