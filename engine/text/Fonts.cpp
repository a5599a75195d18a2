#include "engine/text/Fonts.h"

#include <map>
#include <memory>
#include <tuple>

#include <SDL_ttf.h>

extern "C" const unsigned char ov_embedded_font_start[];
extern "C" const unsigned char ov_embedded_font_end[];

namespace engine {

namespace {

constexpr int KOREAN_FACE = 1; // the collection holds JP, KR, SC, TC, HK

struct FontDeleter {
    void operator()(TTF_Font* font) const {
        if (font && TTF_WasInit())
            TTF_CloseFont(font);
    }
};

struct Family {
    std::span<const unsigned char> bytes;
    int faceIndex = 0;
};

struct FontState {
    std::map<std::string, Family, std::less<>> families;
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<TTF_Font, FontDeleter>> opened;
};

FontState& state() {
    static FontState fonts; // the one registry of the process (see Fonts.h)
    return fonts;
}

TTF_Font* open(const Family& family, int pixelSize, bool bold) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        return nullptr;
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

} // namespace

std::span<const unsigned char> Fonts::embeddedFontBytes() {
    return {ov_embedded_font_start, static_cast<std::size_t>(ov_embedded_font_end - ov_embedded_font_start)};
}

void Fonts::registerFamily(std::string family, std::span<const unsigned char> bytes, int faceIndex) {
    auto& s = state();
    std::erase_if(s.opened, [&](const auto& entry) { return std::get<0>(entry.first) == family; });
    s.families[std::move(family)] = Family{bytes, faceIndex};
}

bool Fonts::hasFamily(std::string_view family) {
    return family == "NotoSansCJK" || state().families.contains(family);
}

TTF_Font* Fonts::font(std::string_view family, int pixelSize, bool bold) {
    auto& s = state();
    pixelSize = std::max(pixelSize, 1);
    auto known = s.families.find(family);
    std::string key = known != s.families.end() ? std::string(family) : std::string("NotoSansCJK");
    auto id = std::make_tuple(key, pixelSize, bold);
    if (auto it = s.opened.find(id); it != s.opened.end())
        return it->second.get();
    Family chosen = known != s.families.end() ? known->second : Family{embeddedFontBytes(), KOREAN_FACE};
    TTF_Font* font = open(chosen, pixelSize, bold);
    if (!font)
        return nullptr;
    s.opened.emplace(id, std::unique_ptr<TTF_Font, FontDeleter>(font));
    return font;
}

void Fonts::resetForTests() {
    state().opened.clear();
    state().families.clear();
}

} // namespace engine
