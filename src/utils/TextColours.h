// TextColours: the palette's text colours, each darkened from its picture colour (keeping the
// hue) until text of body size reads at 4.5:1 on the light ground it is drawn on; the pictures,
// lines and highlights keep the bright originals named in the comments.
#pragma once

#include <cstdint>

namespace app::text_colours {

inline constexpr std::uint32_t TEAL = 0x007880;        // teal #00A8B3; also on the pale chosen-block #E3F7F9
inline constexpr std::uint32_t KEY_BLUE = 0x397D8F;    // the key phrases' blue #54A6BB
inline constexpr std::uint32_t DARK_SKY = 0x4E7B7F;    // #75A6AA
inline constexpr std::uint32_t SKY = 0x267F8C;         // #82D2DD
inline constexpr std::uint32_t MUTED = 0x7F725E;       // dates, captions #998B75
inline constexpr std::uint32_t BODY = 0x7F7360;        // dialog bodies, entered text #AEA494
inline constexpr std::uint32_t GREY = 0x737373;        // #A0A0A0
inline constexpr std::uint32_t ORANGE = 0xB95A0E;      // #F19143
inline constexpr std::uint32_t PROGRESS = 0xA25E15;    // #E2841F, on its cream plate #FFF3E3
inline constexpr std::uint32_t PERFECT = 0xA85800;     // #E87A00, on its cream badge #FFF3D6
inline constexpr std::uint32_t BALLOON_KEY = 0x1C8084; // #1E888C
// Large text needs 3:1: the score's amber #E8A21C.
inline constexpr std::uint32_t SCORE = 0xC28614;

} // namespace app::text_colours
