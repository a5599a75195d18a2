// TourApp: the application booted headless on stand-in services, as the screenshot tour uses it:
// the save record in a given folder, a manual calendar and seeded random, so every run draws the
// same pictures. Nothing leaves the process unless a server address is given.
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::testing {
class UiDriver;
}

namespace app {

class OV_Grammar_M;

class TourApp {
public:
    // The save record lives in `saveFolder` (a fresh folder: a fresh device). `serverUrl` empty:
    // every request fails at once, as without a network.
    [[nodiscard]] static engine::Result<std::unique_ptr<TourApp>>
    boot(const engine::DeviceProfile& device, const std::filesystem::path& installFolder,
         const std::filesystem::path& saveFolder, const std::string& serverUrl = {});
    TourApp(const TourApp&) = delete;
    TourApp& operator=(const TourApp&) = delete;
    // Tears the app down before the services it borrows, then clears the run's static state.
    ~TourApp();

    [[nodiscard]] engine::testing::UiDriver& ui() { return *_driver; }
    [[nodiscard]] OV_Grammar_M& entry() { return *_entry; }

private:
    struct StandIns;
    struct Key {};

public:
    explicit TourApp(Key);

private:
    std::unique_ptr<StandIns> _services;
    std::unique_ptr<engine::testing::UiDriver> _driver;
    OV_Grammar_M* _entry = nullptr;
};

} // namespace app
