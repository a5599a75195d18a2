// TextFormat: how a text looks (font family, size in logical units, colour, bold, underline,
// alignment, leading). Copied by value: changing one label's format never touches another's.
#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace engine {

inline constexpr const char* DEFAULT_FONT_FAMILY = "NotoSansCJK";

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };

struct TextFormat {
    std::string font = DEFAULT_FONT_FAMILY;
    float size = 24.0f; // logical units
    Color color{0, 0, 0, 1};
    bool bold = false;
    bool underline = false;
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    float leading = 0.0f; // extra logical units between lines (may be negative)

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

} // namespace engine
