// The embedded font is a subset: every character the content and the interface can show must be
// in it, and a text beyond it (a name in Hanja or kana) must be drawn from the full face.
#include "engine/text/Fonts.h"
#include "engine/text/TextLayout.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Code points of UTF-8 text, decoded here rather than by the code under test.
std::set<char32_t> codePoints(const std::string& text) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0)) {
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.insert(c);
        i += extra + 1;
    }
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path fullFace() {
    const char* package = std::getenv("OV_PACKAGE_DIR");
    return fs::path(package ? package : "build/package") / Fonts::FALLBACK_FILE;
}

struct FontTest : ::testing::Test {
    void SetUp() override { Fonts::resetForTests(); }
    void TearDown() override { Fonts::resetForTests(); }
};

TEST_F(FontTest, EveryCharacterOfTheContentAndTheInterfaceIsInTheEmbeddedFont) {
    std::vector<fs::path> files;
    for (const char* root : {"content/json", "src"})
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".json" || entry.path().extension() == ".cpp" ||
                 entry.path().extension() == ".h"))
                files.push_back(entry.path());
    ASSERT_GT(files.size(), 40u) << "run from the repository's root";
    std::map<char32_t, fs::path> missing;
    std::size_t checked = 0;
    for (const auto& file : files) {
        for (char32_t c : codePoints(readFile(file))) {
            // Combining marks are drawn composed with the letter before them (o + U+0302 as ô).
            if (c < 0x80 || (c >= 0x300 && c <= 0x36F))
                continue;
            ++checked;
            if (!Fonts::embeddedHas(c))
                missing.emplace(c, file);
        }
    }
    EXPECT_GT(checked, 1000u);
    for (const auto& [c, file] : missing)
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " of " << file.string()
                      << " is not in the embedded font";
    // What learners type in Korean is there whatever the texts hold.
    for (char32_t c : {U'\uAC00', U'\uD7A3', U'\u3131', U'\u1100', U'\u00F1', U'\u00BF'})
        EXPECT_TRUE(Fonts::embeddedHas(c)) << std::hex << static_cast<unsigned>(c);
}

TEST_F(FontTest, ATextBeyondTheSubsetIsLaidOutInTheFullFace) {
    ASSERT_TRUE(fs::exists(fullFace())) << fullFace();
    std::string name;
    for (const char* candidate : {"\u3041", "\u30F6", "\u4E44", "\u9F98"}) // kana and rare Hanja
        if (!Fonts::embeddedHas(*codePoints(candidate).begin())) {
            name = std::string("김") + candidate;
            break;
        }
    ASSERT_FALSE(name.empty()) << "every candidate is in the subset: pick rarer ones";
    TextFormat format;
    EXPECT_EQ(Fonts::familyFor(format.font, name), format.font) << "no fallback set: nothing to fall back to";

    Fonts::setFallbackFile(fullFace().string());
    EXPECT_EQ(Fonts::familyFor(format.font, "한국어 Español 中文"), format.font);
    std::string family = Fonts::familyFor(format.font, name);
    EXPECT_NE(family, format.font);
    auto layout = TextLayout::build(parseRichText(name, format, Markup::Plain), format, std::nullopt);
    EXPECT_EQ(layout.format().font, family);
    // The full face is the same design: what both hold measures alike.
    auto korean = TextLayout::build(parseRichText("김", format, Markup::Plain), format, std::nullopt);
    TextFormat full = format;
    full.font = family;
    auto koreanInFull = TextLayout::build(parseRichText("김", full, Markup::Plain), full, std::nullopt);
    EXPECT_FLOAT_EQ(korean.width(), koreanInFull.width());
    EXPECT_GT(layout.width(), korean.width());
    auto raster = rasterizeText(layout, 2.0f, layout.width());
    ASSERT_TRUE(raster) << raster.error().message;
    int inked = 0;
    for (std::size_t i = 3; i < raster->pixels.rgba.size(); i += 4)
        inked += raster->pixels.rgba[i] > 0;
    EXPECT_GT(inked, 20);

    Fonts::setFallbackFile("/nowhere/font.otf");
    EXPECT_EQ(Fonts::familyFor(format.font, name), format.font)
        << "an unreadable file leaves the embedded face";
}

} // namespace
} // namespace engine
