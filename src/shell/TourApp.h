// TourApp: the application booted headless on stand-in services with the development offline
// profile, as the screenshot tours use it. Nothing leaves the process and every run draws the
// same scenery.
#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <memory>

namespace engine::testing {
class UiDriver;
}

namespace app {

class OV_Grammar_M;

class TourApp {
public:
    [[nodiscard]] static engine::Result<std::unique_ptr<TourApp>>
    boot(const engine::DeviceProfile& device, const std::filesystem::path& installFolder);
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
