// MainMenuShot: one screenshot of the main menu on a given device profile, booted on the tour's
// stand-in services with the development offline profile, after the avatar's entrance.
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <string>

namespace app {

// Writes `path` (a PNG). The first-sign-in notice has gone by then.
[[nodiscard]] engine::Status writeMainMenuShot(const std::string& path, const engine::DeviceProfile& device,
                                               const std::filesystem::path& installFolder);

} // namespace app
