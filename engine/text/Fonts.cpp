/*
 * Keeps one process-wide registry of font bytes and of the SDL_ttf fonts opened from them, keyed
 * by family, pixel size and boldness. A request opens the face on a miss and stamps the entry with
 * a rising counter, by which closeUnused() later ranks it. Choosing the family for a text comes
 * before asking for its font: the embedded face is probed character by character and, at the first
 * gap, the full face is loaded and registered like any other family. Opened fonts read straight
 * from the registered bytes, which must stay put meanwhile.
 */
#include "engine/text/Fonts.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

extern "C" const unsigned char ov_embedded_font_start[];
extern "C" const unsigned char ov_embedded_font_end[];

namespace engine {

namespace {

constexpr const char* EMBEDDED_FAMILY = "NotoSansCJK";
constexpr const char* FALLBACK_FAMILY = "NotoSansCJK (full face)";
constexpr int COVERAGE_PROBE_SIZE = 16; // any size answers which glyphs a face has

struct FontDeleter {
    void operator()(TTF_Font* font) const {
        // The registry is a static, destroyed at exit, possibly after TTF_Quit(); closing a font
        // then would reach into a library already shut down.
        if (font && TTF_WasInit())
            TTF_CloseFont(font);
    }
};

struct Family {
    std::span<const unsigned char> bytes;
    int faceIndex = 0;
};

struct OpenedFont {
    std::unique_ptr<TTF_Font, FontDeleter> font;
    std::uint64_t lastUse = 0;
};

struct FontState {
    std::map<std::string, Family, std::less<>> families;
    std::map<std::tuple<std::string, int, bool>, OpenedFont> opened;
    std::uint64_t uses = 0;
    std::string fallbackPath;
    std::vector<unsigned char> fallbackBytes; // read once; the opened sizes point into it
    bool fallbackTried = false;
};

FontState& state() {
    static FontState fonts; // the one registry of the process (see Fonts.h)
    return fonts;
}

TTF_Font* open(const Family& family, int pixelSize, bool bold) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        return nullptr;
    // SDL wraps the bytes without copying them, and the 1 passed below hands the wrapper to
    // SDL_ttf, which closes it even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(family.bytes.data(), static_cast<int>(family.bytes.size()));
    TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, pixelSize, family.faceIndex);
    if (!font)
        return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    if (bold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

// The next code point of UTF-8 text; a broken byte reads as itself.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    auto lead = static_cast<unsigned char>(text[at]);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : 0;
    // A sequence cut off by the end of the text yields its lead byte alone; a single byte can't
    // trip this test, as the bound is then one past the end.
    if (at + extra >= text.size() + (extra ? 0 : 1)) {
        ++at;
        return lead;
    }
    // The shift keeps the payload bits of the lead byte: with extra = 2 the mask is 0x0F, so E4 B8
    // 80 gives 4, then 0x138, then U+4E00.
    char32_t c = extra ? lead & (0x3F >> extra) : lead;
    for (int k = 1; k <= extra; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    at += extra + 1;
    return c;
}

bool readFallback(FontState& s) {
    if (s.fallbackTried)
        return !s.fallbackBytes.empty();
    // Set before the read, so a missing file is tried once and not again for each text, until the
    // path changes.
    s.fallbackTried = true;
    std::ifstream in(s.fallbackPath, std::ios::binary);
    if (s.fallbackPath.empty() || !in)
        return false;
    s.fallbackBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (s.fallbackBytes.empty())
        return false;
    s.families[FALLBACK_FAMILY] = Family{s.fallbackBytes, 0};
    return true;
}

} // namespace

void Fonts::setFallbackFile(std::string path) {
    auto& s = state();
    if (path == s.fallbackPath)
        return;
    s.fallbackPath = std::move(path);
    s.fallbackTried = false;
}

bool Fonts::embeddedHas(char32_t character) {
    TTF_Font* font = Fonts::font(EMBEDDED_FAMILY, COVERAGE_PROBE_SIZE, false);
    return font && TTF_GlyphIsProvided32(font, character) != 0;
}

std::string Fonts::familyFor(std::string_view family, std::string_view utf8) {
    auto& s = state();
    // An unregistered name counts as embedded because font() would serve it from the embedded
    // face.
    bool embedded = family == EMBEDDED_FAMILY || !s.families.contains(family);
    if (!embedded || s.fallbackPath.empty())
        return std::string(family);
    for (std::size_t at = 0; at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            ++at; // every ASCII character is in the subset
            continue;
        }
        char32_t c = nextCodePoint(utf8, at);
        // Combining marks are drawn composed with the letter before them.
        if (c >= 0x300 && c <= 0x36F)
            continue;
        if (!embeddedHas(c))
            return readFallback(s) ? std::string(FALLBACK_FAMILY) : std::string(family);
    }
    return std::string(family);
}

std::span<const unsigned char> Fonts::embeddedFontBytes() {
    return {ov_embedded_font_start, static_cast<std::size_t>(ov_embedded_font_end - ov_embedded_font_start)};
}

void Fonts::registerFamily(std::string family, std::span<const unsigned char> bytes, int faceIndex) {
    auto& s = state();
    // Sizes opened under this name still read the old bytes, so they are closed before the entry
    // is replaced.
    std::erase_if(s.opened, [&](const auto& entry) { return std::get<0>(entry.first) == family; });
    s.families[std::move(family)] = Family{bytes, faceIndex};
}

bool Fonts::hasFamily(std::string_view family) {
    return family == EMBEDDED_FAMILY || state().families.contains(family);
}

TTF_Font* Fonts::font(std::string_view family, int pixelSize, bool bold) {
    auto& s = state();
    pixelSize = std::max(pixelSize, 1);
    auto known = s.families.find(family);
    // Unknown names share the embedded key, so they reuse its opened sizes rather than opening the
    // same face again.
    std::string key = known != s.families.end() ? std::string(family) : std::string(EMBEDDED_FAMILY);
    auto id = std::make_tuple(key, pixelSize, bold);
    if (auto it = s.opened.find(id); it != s.opened.end()) {
        it->second.lastUse = ++s.uses;
        return it->second.font.get();
    }
    Family chosen = known != s.families.end() ? known->second : Family{embeddedFontBytes(), 0};
    TTF_Font* font = open(chosen, pixelSize, bold);
    if (!font)
        return nullptr;
    s.opened.emplace(id, OpenedFont{std::unique_ptr<TTF_Font, FontDeleter>(font), ++s.uses});
    return font;
}

void Fonts::closeUnused(std::size_t keep) {
    auto& s = state();
    if (s.opened.size() <= keep)
        return;
    std::vector<std::uint64_t> uses;
    uses.reserve(s.opened.size());
    for (const auto& entry : s.opened)
        uses.push_back(entry.second.lastUse);
    // With uses 3, 7, 9, 12 and keep = 2 this points at index 2; nth_element puts 9 there, and
    // entries below 9 are closed. For keep = 0 it is the end iterator, which must not be read.
    auto oldestKept = uses.end() - static_cast<std::ptrdiff_t>(keep);
    std::nth_element(uses.begin(), oldestKept, uses.end());
    const std::uint64_t cut = keep == 0 ? UINT64_MAX : *oldestKept;
    std::erase_if(s.opened, [cut](const auto& entry) { return entry.second.lastUse < cut; });
}

void Fonts::resetForTests() {
    auto& s = state();
    s.opened.clear();
    s.families.clear();
    s.fallbackPath.clear();
    s.fallbackTried = false;
}

} // namespace engine
