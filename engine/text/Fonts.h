// Fonts: the font families of the process, opened per pixel size on demand. The embedded Noto
// Sans CJK KR Medium, cut down at build time to the characters the application shows, is always
// there as "NotoSansCJK"; texts with other characters (names typed in Hanja or kana) are laid out
// in the full face, read from the installation folder the first time one is met. UI thread only.
#pragma once

#include "engine/core/Result.h"

#include <cstddef>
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
    // when no font can be opened at all. Valid until the next closeUnused().
    [[nodiscard]] static TTF_Font* font(std::string_view family, int pixelSize, bool bold);
    // Closes all but the `keep` most recently used sizes. Each open size holds its face and its
    // rendered glyphs (about half a MiB); labels shrunk to fit and drawn at several scales open
    // dozens over a session. Called between frames, when no one holds a font.
    static void closeUnused(std::size_t keep);
    [[nodiscard]] static std::span<const unsigned char> embeddedFontBytes();

    // The full face, relative to the installation folder.
    static constexpr const char* FALLBACK_FILE = "font/NotoSansCJKkr-Medium.otf";
    // Where the full face is; read only when a text needs it. Empty: no fallback.
    static void setFallbackFile(std::string path);
    // The family to lay `utf8` out in: `family` itself, or the full face when `family` is the
    // embedded one and lacks a character of the text (and the full face can be read).
    [[nodiscard]] static std::string familyFor(std::string_view family, std::string_view utf8);
    // Whether the embedded face has a glyph for the character.
    [[nodiscard]] static bool embeddedHas(char32_t character);

    // Closes every opened size and forgets registered families and the fallback (the embedded
    // face stays).
    static void resetForTests();
};

} // namespace engine
