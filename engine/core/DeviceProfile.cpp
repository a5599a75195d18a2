/*
 * Keeps the screen sizes in one constant table that the full list, the lookup by name and the
 * default all read.
 */
#include "engine/core/DeviceProfile.h"

#include <array>

namespace engine {

namespace {
constexpr std::array PROFILES{
    DeviceProfile{"phone", 1080, 1920},
    DeviceProfile{"tall", 1080, 2400},
    DeviceProfile{"tablet", 1536, 2048},
    DeviceProfile{"small", 720, 1280},
};
} // namespace

std::span<const DeviceProfile> deviceProfiles() {
    return PROFILES;
}

std::optional<DeviceProfile> findDeviceProfile(std::string_view name) {
    for (const auto& profile : PROFILES)
        if (profile.name == name)
            return profile;
    return std::nullopt;
}

DeviceProfile defaultDeviceProfile() {
    // The first row is the default, so reordering the table changes it.
    return PROFILES[0];
}

} // namespace engine
