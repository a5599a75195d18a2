#include "src/content/ContentMarkup.h"

#include <gtest/gtest.h>

using app::ContentMarkup;
using app::ExampleMark;

TEST(ContentMarkup, ItemListsSplitAtHashAndKeepLineBreaks) {
    EXPECT_EQ(ContentMarkup::splitItems("#하나\n#둘"), (std::vector<std::string>{"하나\n", "둘"}));
    EXPECT_TRUE(ContentMarkup::splitItems("no items here").empty());
    EXPECT_EQ(ContentMarkup::splitItems("lead#a##b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(ContentMarkup::splitNotes("$note 1$"), (std::vector<std::string>{"note 1", ""}));
}

TEST(ContentMarkup, ExampleMarks) {
    struct MarkCase {
        const char* item;
        const char* text;
        ExampleMark mark;
    };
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
    EXPECT_EQ(ContentMarkup::convertColors("<b>가</f> <r>나</f> <u>다</u>", 0x54A6BB, 0xF19143),
              "<font color=\"#54A6BB\">가</font> <font color=\"#F19143\">나</font> <u>다</u>");
    // A focus span without its end runs to the end of the item.
    EXPECT_EQ(ContentMarkup::convertColors("<r>끝까지", 0x54A6BB, 0xF19143),
              "<font color=\"#F19143\">끝까지");
}

TEST(ContentMarkup, Blocks) {
    EXPECT_EQ(ContentMarkup::blockWithBraces("저는 {가수처럼} 노래해요."), "{가수처럼}");
    EXPECT_EQ(ContentMarkup::blockText("A: {영화배우처럼 }{예쁘게 }"), "영화배우처럼 예쁘게 ");
    EXPECT_EQ(ContentMarkup::blockText("no block"), "");
    EXPECT_EQ(ContentMarkup::blockText("} backwards {"), "");
    EXPECT_EQ(ContentMarkup::bracesToColor("{x}", 0xF19143), "<font color=\"#F19143\">x</font>");
}
