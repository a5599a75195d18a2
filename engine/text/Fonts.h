// Fonts: the font families of the process, opened per pixel size on demand. The embedded Noto
// Sans CJK Medium (Korean face) is always there as "NotoSansCJK". UI thread only.
#pragma once

#include "engine/core/Result.h"

#include <span>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A static class, like the application's settings: fonts are process-wide, and every label
// must reach them without a handle threaded through each screen.
class Fonts {
public:
    Fonts() = delete;

    // `bytes` must outlive the process (embedded data). `faceIndex` picks a face of a collection.
    static void registerFamily(std::string family, std::span<const unsigned char> bytes, int faceIndex);
    [[nodiscard]] static bool hasFamily(std::string_view family);
    // The font at a whole pixel size; unknown families fall back to the embedded one. Null only
    // when no font can be opened at all.
    [[nodiscard]] static TTF_Font* font(std::string_view family, int pixelSize, bool bold);
    [[nodiscard]] static std::span<const unsigned char> embeddedFontBytes();

    // Closes every opened size and forgets registered families (the embedded one stays).
    static void resetForTests();
};

} // namespace engine
