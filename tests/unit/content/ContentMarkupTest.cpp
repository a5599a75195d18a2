/*
 * Pins down how the content's own markup is split, marked, coloured and escaped. Each test passes
 * literal strings to static functions and compares the result, so the cases share no state and can
 * run in any order.
 */
#include "src/content/ContentMarkup.h"

#include <gtest/gtest.h>

using app::ContentMarkup;
using app::ExampleMark;

TEST(ContentMarkup, ItemListsSplitAtHashAndKeepLineBreaks) {
    // A line break stays with the item before it. Text ahead of the first hash is dropped, and two
    // hashes in a row yield an empty item.
    EXPECT_EQ(ContentMarkup::splitItems("#하나\n#둘"), (std::vector<std::string>{"하나\n", "둘"}));
    EXPECT_TRUE(ContentMarkup::splitItems("no items here").empty());
    EXPECT_EQ(ContentMarkup::splitItems("lead#a##b"), (std::vector<std::string>{"a", "", "b"}));
    // Notes also keep the empty piece after the closing dollar sign.
    EXPECT_EQ(ContentMarkup::splitNotes("$note 1$"), (std::vector<std::string>{"note 1", ""}));
}

TEST(ContentMarkup, ExampleMarks) {
    struct MarkCase {
        const char* item;
        const char* text;
        ExampleMark mark;
    };
    // Only the first character counts as a mark: "XO" is wrong and keeps "O" as its text.
    const MarkCase cases[] = {{"O문장입니다.", "문장입니다.", ExampleMark::Right},
                              {"XO", "O", ExampleMark::Wrong},
                              {"문장", "문장", ExampleMark::None},
                              {"", "", ExampleMark::None}};
    for (const auto& c : cases) {
        auto marked = ContentMarkup::readMark(c.item);
        EXPECT_EQ(marked.text, c.text) << c.item;
        EXPECT_EQ(marked.mark, c.mark) << c.item;
    }
}

TEST(ContentMarkup, ColourConversionLeavesUnclosedSpansOpen) {
    // The first colour goes to b spans and the second to r spans. Both end with </f>, while u tags
    // pass through untouched.
    EXPECT_EQ(ContentMarkup::convertColors("<b>가</f> <r>나</f> <u>다</u>", 0x54A6BB, 0xF19143),
              "<font color=\"#54A6BB\">가</font> <font color=\"#F19143\">나</font> <u>다</u>");
    // A focus span without its end runs to the end of the item.
    EXPECT_EQ(ContentMarkup::convertColors("<r>끝까지", 0x54A6BB, 0xF19143),
              "<font color=\"#F19143\">끝까지");
}

TEST(ContentMarkup, DescriptionsKeepKeySpansBoldUntilTheirEnd) {
    struct DescriptionCase {
        const char* desc;
        const char* rich;
    };
    // A focus span loses its tags, and opening one ends a bold span that is still open, as in the
    // fourth case. A stray </f> vanishes, and a lone "<" stays text.
    const DescriptionCase cases[] = {
        {"<b>추측</f>할 때 <u>써요</u>.", "<b>추측</b>할 때 <u>써요</u>."},
        {"<r>초점</f> 뒤", "초점 뒤"},
        {"<b>열린 채", "<b>열린 채"},
        {"<b>가<r>나</f>다", "<b>가</b>나다"},
        {"</f>끝</f>", "끝"},
        {"A: 1 < 2", "A: 1 < 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentMarkup::convertDescription(c.desc), c.rich) << c.desc;
}

TEST(ContentMarkup, Blocks) {
    EXPECT_EQ(ContentMarkup::blockWithBraces("저는 {가수처럼} 노래해요."), "{가수처럼}");
    // The blocks are joined without their braces but with their inner spaces. The braces must come
    // in order: a closing one before an opening one makes no block.
    EXPECT_EQ(ContentMarkup::blockText("A: {영화배우처럼 }{예쁘게 }"), "영화배우처럼 예쁘게 ");
    EXPECT_EQ(ContentMarkup::blockText("no block"), "");
    EXPECT_EQ(ContentMarkup::blockText("} backwards {"), "");
    EXPECT_EQ(ContentMarkup::bracesToColor("{x}", 0xF19143), "<font color=\"#F19143\">x</font>");
}

TEST(ContentMarkup, EscapedTextShowsItsTagsAsWords) {
    // Each character is escaped once: the "<" becomes "&lt;" and its ampersand isn't escaped
    // again.
    EXPECT_EQ(ContentMarkup::escapeHtml("A: <b>&</b> 네"), "A: &lt;b&gt;&amp;&lt;/b&gt; 네");
}
