/*
 * Turns a picture name into a read-only view over the bytes between two external symbols, so a
 * lookup copies nothing and the view stays valid for the whole run.
 */
#include "art/embedded/EmbeddedPictures.h"

extern "C" {
extern const std::uint8_t ov_embedded_background_begin[], ov_embedded_background_end[];
extern const std::uint8_t ov_embedded_intro_bottom_begin[], ov_embedded_intro_bottom_end[];
extern const std::uint8_t ov_embedded_logo_begin[], ov_embedded_logo_end[];
}

namespace art {

std::optional<std::span<const std::uint8_t>> embeddedPicture(std::string_view name) {
    // The end symbol marks one past the last byte, so the difference is the length.
    auto bytes = [](const std::uint8_t* begin, const std::uint8_t* end) {
        return std::span<const std::uint8_t>(begin, static_cast<std::size_t>(end - begin));
    };
    if (name == "BACKGROUND") {
        return bytes(ov_embedded_background_begin, ov_embedded_background_end);
    }
    if (name == "INTRO_BOTTOM") {
        return bytes(ov_embedded_intro_bottom_begin, ov_embedded_intro_bottom_end);
    }
    if (name == "LOGO") {
        return bytes(ov_embedded_logo_begin, ov_embedded_logo_end);
    }
    return std::nullopt;
}

} // namespace art
