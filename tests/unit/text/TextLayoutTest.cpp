/*
 * Checks line breaking, measuring, caret placement, font fitting and rasterizing of laid-out text.
 * Most tests parse a string, build a layout for a width and then compare its lines with the
 * visible text of the same runs, which shows both lost and reordered characters. Exact glyph
 * widths depend on the font, so the checks use relations and small tolerances instead of fixed
 * sizes. The last test feeds random mixtures of markup and bytes through the whole path.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace engine {
namespace {

TextFormat format(float size = 24) {
    TextFormat f;
    f.size = size;
    return f;
}

std::string lineText(const TextLine& line) {
    std::string s;
    for (const auto& p : line.pieces)
        s += p.text;
    return s;
}

// Wrapping may drop the spaces at a break, so texts are compared without them. Only the ASCII
// space is removed; line breaks stay.
std::string withoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

// The same format goes to the parser and to the layout, so untagged runs match the layout's own
// size.
TextLayout layout(std::string_view text, float width, TextFormat f = format()) {
    return TextLayout::build(parseRichText(text, f), f, width);
}

// Every line fits; nothing is lost or reordered; a line starts with a whole word unless that
// word alone was too wide.
void expectSoundWrap(std::string_view text, float width) {
    // Meant for text without forced breaks: lines do not carry the newline, so the final
    // comparison would differ.
    auto l = layout(text, width);
    std::string joined;
    for (const auto& line : l.lines()) {
        EXPECT_LE(line.width, width + 0.5f) << lineText(line);
        joined += lineText(line);
    }
    EXPECT_EQ(withoutSpaces(joined), withoutSpaces(plainText(parseRichText(text, format()))));
}

TEST(TextLayout, WrapsAtSpacesForHangulLatinAndMixedText) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"hangul", "오늘은 날씨가 맑아서 친구와 함께 한강 공원에 가기로 했어요"},
        {"latin", "The quick brown fox jumps over the lazy dog again and again"},
        {"mixed", "서울은 Seoul, 부산은 Busan이라고 써요. 首爾 그리고 釜山"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSoundWrap(c.text, 200);
        auto l = layout(c.text, 200);
        EXPECT_GT(l.lineCount(), 1);
        // Breaks fall at spaces: every line is a run of whole words of the text.
        std::string text = c.text;
        for (const auto& line : l.lines()) {
            std::string t = lineText(line);
            // A line may keep spaces at its start; they are skipped so that the search begins at a
            // word.
            while (!t.empty() && t.front() == ' ')
                t.erase(t.begin());
            auto at = text.find(t);
            ASSERT_NE(at, std::string::npos) << t;
            EXPECT_TRUE(at == 0 || text[at - 1] == ' ') << t;
            // A space kept at the end of a line fails here too, because the byte after it would be
            // the first of the next word. Looking at single bytes works in UTF-8, where a space
            // byte is never part of a longer character.
            std::size_t end = at + t.size();
            EXPECT_TRUE(end == text.size() || text[end] == ' ') << t;
        }
    }
}

TEST(TextLayout, BreaksInsideAWordOnlyWhenItAloneIsTooWide) {
    // The short word goes first on its own line; the long one is cut at characters.
    auto l = layout("가 Pneumonoultramicroscopicsilicovolcanoconiosis 나", 150);
    ASSERT_GE(l.lineCount(), 3);
    EXPECT_EQ(lineText(l.lines()[0]), "가");
    for (const auto& line : l.lines())
        EXPECT_LE(line.width, 150.5f);
    expectSoundWrap("가 Pneumonoultramicroscopicsilicovolcanoconiosis 나", 150);
    // Hanzi without spaces, narrower than one character per line still makes progress.
    expectSoundWrap("首爾特別市釜山廣域市濟州特別自治道", 60);
    // One character wider than the line still shows, alone on its line.
    EXPECT_EQ(layout("漢字", 5).lineCount(), 2);
}

TEST(TextLayout, TextWithoutSpacesFillsEachLineAsFarAsItGoes) {
    std::string paragraph;
    for (int i = 0; i < 12; ++i)
        paragraph += "我们在首尔站见面，然后一起去了南山塔。";
    auto l = layout(paragraph, 300);
    ASSERT_GT(l.lineCount(), 5);
    // Skips the last line, which may be short. Characters here take three bytes in UTF-8, so the
    // first three bytes of the next line are one whole character.
    for (std::size_t n = 0; n + 1 < l.lines().size(); ++n) {
        // The line and the first character of the next would not fit together.
        std::string next = lineText(l.lines()[n + 1]).substr(0, 3);
        // Measured at a width of 10000 so that the joined text stays on one line and its full
        // width is seen.
        EXPECT_GT(layout(lineText(l.lines()[n]) + next, 10000).width(), 300.01f) << n;
    }
    expectSoundWrap(paragraph, 300);
}

TEST(TextLayout, CaretSpotsFollowTheLinesTheLayoutMade) {
    // The same text twice: the caret spots are counted in code points, the parser takes UTF-8. The
    // two must be kept equal.
    const std::u32string text = U"오늘은 날씨가 맑아서\n친구와 함께 한강 공원에 가기로 했어요.";
    std::string utf8 = "오늘은 날씨가 맑아서\n친구와 함께 한강 공원에 가기로 했어요.";
    TextFormat f = format();
    // Plain markup keeps the characters of the layout and of the code point string one to one.
    auto l = TextLayout::build(parseRichText(utf8, f, Markup::Plain), f, 200.0f);
    auto spots = caretSpots(l, text);
    // Spot i lies before character i, and one more lies after the last character.
    ASSERT_EQ(spots.size(), text.size() + 1);
    EXPECT_EQ(spots.front().line, 0);
    EXPECT_FLOAT_EQ(spots.front().x, 0.0f);
    EXPECT_EQ(spots.back().line, l.lineCount() - 1);
    EXPECT_NEAR(spots.back().x, l.lines().back().width, 1.0f);
    std::size_t lineBreak = text.find(U'\n');
    // The spot before the newline still belongs to the old line; the one after it opens the next
    // at x = 0.
    EXPECT_EQ(spots[lineBreak + 1].line, spots[lineBreak].line + 1) << "a forced break starts a line";
    EXPECT_FLOAT_EQ(spots[lineBreak + 1].x, 0.0f);
    for (std::size_t i = 1; i < spots.size(); ++i) {
        // Lines only go down; along a line the caret only moves right.
        ASSERT_GE(spots[i].line, spots[i - 1].line) << i;
        if (spots[i].line == spots[i - 1].line) {
            EXPECT_GE(spots[i].x, spots[i - 1].x) << i;
        }
    }
    // Each line's end lies where the layout measured it.
    for (std::size_t i = 0; i + 1 < spots.size(); ++i)
        if (spots[i + 1].line != spots[i].line && text[i] != U' ' && text[i] != U'\n') {
            // When the line changes right after an ordinary character, the caret after it belongs
            // to the new line's start, not to the old line's end.
            EXPECT_NEAR(spots[i + 1].x, 0.0f, 0.01f);
        }
}

TEST(TextLayout, CountsAndMeasuresLines) {
    TextFormat f = format(24);
    f.leading = 10;
    auto one = TextLayout::build(parseRichText("한 줄", f), f, std::nullopt);
    auto three = TextLayout::build(parseRichText("첫째<br>둘째\n셋째", f), f, 500.0f);
    EXPECT_EQ(one.lineCount(), 1);
    EXPECT_EQ(three.lineCount(), 3);
    EXPECT_GT(one.lineHeight(), 24.0f);
    // Leading counts only between lines, so three lines have two gaps of 10.
    EXPECT_NEAR(three.height(), 3 * three.lineHeight() + 2 * 10, 1e-3);
    // Empty text has no line at all, whereas a break at the end opens a second, empty line.
    EXPECT_EQ(layout("", 100).lineCount(), 0);
    EXPECT_EQ(layout("끝<br>", 100).lineCount(), 2);
    // Bold is wider than regular.
    EXPECT_GT(measureText("<b>굵은 글씨</b>", f, std::nullopt).width,
              measureText("굵은 글씨", f, std::nullopt).width);
}

TEST(TextLayout, ShrinkToFitNeverGrowsAndFits) {
    TextFormat f = format(30);
    float fitted = fittingFontSize("아주 긴 제목이 한 줄에 들어가야 합니다", f, 200);
    EXPECT_LT(fitted, 30);
    // Measures again at the fitted size without a width limit, so the text cannot pass by
    // wrapping.
    f.size = fitted;
    EXPECT_LE(measureText("아주 긴 제목이 한 줄에 들어가야 합니다", f, std::nullopt).width, 200.5f);
    // A short text would have room to grow in 200, but the given size is the upper bound.
    EXPECT_FLOAT_EQ(fittingFontSize("짧음", format(30), 200), 30.0f);
}

// Counts pixels more than half opaque; the loop starts at byte 3 because alpha comes last in each
// group of four.
int inked(const Pixels& p) {
    int n = 0;
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        n += p.rgba[i] > 128;
    return n;
}

TEST(TextLayout, TallTextRastersInBandsThatFitTheTextureLimit) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "줄 " + std::to_string(i) + "<br>";
    auto l = layout(text, 500);
    // Twelve lines that each end in a break, plus the empty one after the last break.
    ASSERT_EQ(l.lineCount(), 13);
    auto whole = rasterizeText(l, 2.0f, 200);
    ASSERT_TRUE(whole);
    std::size_t perBand = linesPerBand(l, 2.0f, 300);
    // Without this the whole text could fit in one band and the loop would test nothing about
    // splitting.
    ASSERT_LT(perBand, 13u);
    int bandInk = 0;
    float expectedTop = 0.0f;
    for (std::size_t first = 0; first < 13; first += perBand) {
        auto band = rasterizeText(l, 2.0f, 200, first, perBand);
        ASSERT_TRUE(band);
        EXPECT_LE(band->pixels.height, 300);
        EXPECT_NEAR(band->top, expectedTop, 1e-3);
        // Tops are in layout units, so the scale of 2 does not enter, while the height limit of
        // 300 is in pixels.
        expectedTop += static_cast<float>(perBand) * l.lineHeight();
        bandInk += inked(band->pixels);
    }
    // Bands together must hold the ink of the whole within 2 percent, so a line lost or drawn
    // twice at a seam shows up.
    EXPECT_NEAR(bandInk, inked(whole->pixels), inked(whole->pixels) / 50);
}

TEST(TextLayout, RasterHasInkAtDevicePixels) {
    auto l = layout("가나다 abc", 500);
    auto low = rasterizeText(l, 1.0f, 100);
    auto high = rasterizeText(l, 3.0f, 100);
    ASSERT_TRUE(low);
    ASSERT_TRUE(high);
    EXPECT_NEAR(high->pixels.width, low->pixels.width * 3, 6);
    EXPECT_GT(inked(low->pixels), 50);
    // Three times the scale gives about nine times the area; asking for five leaves room for soft
    // edges.
    EXPECT_GT(inked(high->pixels), inked(low->pixels) * 5);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Content and typed text reach labels unchecked: any bytes must lay out without losing text.
TEST(TextLayout, ArbitraryMarkupAndBytesLayOutWithoutLoss) {
    // Besides whole tags there are unmatched closers, a tag cut off inside its attribute, a cut
    // UTF-8 sequence, a byte that is never valid in UTF-8 and a complete two-byte character.
    const std::string pieces[] = {"<b>",
                                  "</b>",
                                  "<u>",
                                  "</f>",
                                  "<r>",
                                  "<font color='#FF0000'>",
                                  "</font>",
                                  "<font color=\"",
                                  "<br>",
                                  "\n",
                                  "<",
                                  ">",
                                  "&",
                                  "&lt;",
                                  " ",
                                  "  ",
                                  "가나다",
                                  "abc",
                                  "首爾",
                                  "\xE2\x82",
                                  "\xFF",
                                  "\xC3\xA9",
                                  "Supercalifragilistic"};
    // A fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Gives 0 to 11 pieces, so empty text is tried as well.
        int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(text);
        auto runs = parseRichText(text, format());
        auto l = TextLayout::build(runs, format(), static_cast<float>(40 + random() % 200));
        std::string joined;
        for (const auto& line : l.lines())
            joined += lineText(line);
        std::string visible = plainText(runs);
        // Forced breaks turn into separate lines and are not part of any piece, so they are taken
        // out of the expected text.
        std::erase(visible, '\n');
        EXPECT_EQ(withoutSpaces(joined), withoutSpaces(visible));
        EXPECT_TRUE(rasterizeText(l, 1.5f, 100));
    }
}

} // namespace
} // namespace engine
