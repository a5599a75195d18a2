// ShellOptions: the desktop shell's command line (the application itself has none).
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"

#include <optional>
#include <span>
#include <string>

namespace app {

// A point of the start at which a benchmark run announces itself on the standard output
// ("reached title") and quits.
enum class StartPoint { FirstFrame, Title };

struct ShellOptions {
    engine::DeviceProfile device = engine::defaultDeviceProfile();
    bool headless = false;
    std::optional<std::string> shotsDir; // implies headless
    std::string language = "ko";         // the tour's interface language
    bool allProfiles = false;            // the tour on every device profile in every language
    std::optional<std::string> dataDir;  // default: package/ beside the executable
    std::optional<std::string> saveDir;  // the learner's save record; default: the user's data folder
    bool gallery = false;                // the controls kit's gallery instead of the application
    bool demo = false;                   // the display demo instead of the application
    std::string serverUrl;               // default: $OV_SERVER_URL
    std::optional<StartPoint> exitAt;    // benchmarks only; implies headless
    bool showHelp = false;
};

// `environmentServerUrl` is the value of OV_SERVER_URL (null when unset).
[[nodiscard]] engine::Result<ShellOptions> parseShellOptions(std::span<const char* const> args,
                                                             const char* environmentServerUrl);
[[nodiscard]] std::string shellUsage();

} // namespace app
