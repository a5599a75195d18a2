// EmbeddedPictures: the PNG bytes of the pictures compiled into the executable
// ("BACKGROUND", "INTRO_BOTTOM", "LOGO"), available before any asset folder has loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace art {

// The PNG file bytes of an embedded picture, or nothing for an unknown name.
std::optional<std::span<const std::uint8_t>> embeddedPicture(std::string_view name);

} // namespace art
