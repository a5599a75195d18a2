/*
 * Checks how parseRichText splits tagged text into runs that each carry their own style, and what
 * plainText shows of them. Parsing starts from a black base format, so any other colour in a run
 * must come from a tag.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TextFormat base() {
    TextFormat f;
    f.color = Color::fromRgb(0x000000);
    return f;
}

TEST(RichText, ReadsTheSupportedTagsIntoStyledRuns) {
    // The bold run sits inside the font tag and so keeps its red, while the underlined one follows
    // the closing tag and is black again.
    auto runs = parseRichText("가<font color=\"#FF0000\">나<b>다</b></font><u>라</u>", base());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "가");
    EXPECT_EQ(runs[0].color.rgb(), 0x000000u);
    EXPECT_EQ(runs[1].text, "나");
    EXPECT_EQ(runs[1].color.rgb(), 0xFF0000u);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[2].text, "다");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color.rgb(), 0xFF0000u);
    EXPECT_EQ(runs[3].text, "라");
    EXPECT_TRUE(runs[3].underline);
    EXPECT_EQ(runs[3].color.rgb(), 0x000000u);
}

TEST(RichText, VisibleTextOfOddAndBrokenMarkup) {
    struct Case {
        const char* input;
        const char* visible;
    };
    // A less-than sign that starts no complete tag stays as text, closing tags without an opener
    // and unclosed tags cost no text, and a colour that cannot be read still leaves its content
    // visible.
    const Case cases[] = {
        {"<font color='#00A8B3'>처럼</font>", "처럼"},
        {"a<br>b<br/>c\nd", "a\nb\nc\nd"},
        {"<b>굵게</f> 보통</r><r>빨강", "굵게 보통빨강"}, // unknown tags show nothing
        {"</b></u></font>닫기만", "닫기만"},
        {"<b><u>안 닫힘", "안 닫힘"},
        {"3 < 5 and 6 > 2", "3 < 5 and 6 > 2"},
        {"a <b", "a <b"},
        {"&lt;b&gt; &amp; &quot;", "<b> & \""},
        {"<font color=#12345G>잘못된 색</font>", "잘못된 색"},
        {"<FONT COLOR=\"#ff00ff\">대문자</FONT>", "대문자"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(plainText(parseRichText(c.input, base())), c.visible);
    }
}

TEST(RichText, ClosingTagsRestoreTheOuterStyle) {
    // Colours nest like a stack: red, green, red again after the inner close, then the base black.
    auto runs = parseRichText("<font color='#FF0000'>r<font color='#00FF00'>g</font>r</font>k", base());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color.rgb(), 0xFF0000u);
    EXPECT_EQ(runs[1].color.rgb(), 0x00FF00u);
    EXPECT_EQ(runs[2].color.rgb(), 0xFF0000u);
    EXPECT_EQ(runs[3].color.rgb(), 0x000000u);
    // A bad colour keeps the colour around it.
    auto bad = parseRichText("<font color='#FF0000'><font color='red'>x</font></font>", base());
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].color.rgb(), 0xFF0000u);
}

TEST(RichText, PlainMarkupKeepsTagsAsText) {
    auto runs = parseRichText("<b>그대로</b>", base(), Markup::Plain);
    EXPECT_EQ(plainText(runs), "<b>그대로</b>");
    EXPECT_FALSE(runs[0].bold);
}

} // namespace
} // namespace engine
