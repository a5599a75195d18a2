// DeviceProfile: the screen sizes we run and test at (desktop window and headless runs).
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace engine {

struct DeviceProfile {
    std::string_view name;
    int width = 0; // device pixels
    int height = 0;
};

// phone 1080x1920 (the default), tall 1080x2400, tablet 1536x2048, small 720x1280.
[[nodiscard]] std::span<const DeviceProfile> deviceProfiles();
[[nodiscard]] std::optional<DeviceProfile> findDeviceProfile(std::string_view name);
[[nodiscard]] DeviceProfile defaultDeviceProfile();

} // namespace engine
