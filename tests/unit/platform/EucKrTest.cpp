/*
 * Checks how many bytes a text takes in EUC-KR: one for each ASCII character, two for each Korean,
 * Chinese or Japanese one, and two for whatever cannot be encoded.
 */
#include "engine/platform/EucKr.h"

#include <gtest/gtest.h>

TEST(EucKr, CountsBytesAndUnencodableCharactersAsTwo) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t bytes;
    };
    // Broken UTF-8 counts two for each stray byte: "a\xEA\xB9" gives 1 + 2 + 2 = 5.
    const Case cases[] = {
        {"empty", "", 0},
        {"Latin and digits", "Grammar2026", 11},
        {"the five allowed signs", "-._()", 5},
        {"Hangul syllables", "김하늘", 6},
        {"eight syllables fill 16 bytes", "가나다라마바사아", 16},
        {"Hanja", "漢字", 4},
        {"Hiragana and Katakana", "ひらカタ", 8},
        {"Hangul letters", "ㄱㅏ", 4},
        {"syllable outside EUC-KR", "똠", 2},
        {"mixed with an unencodable one", "a뷁b", 4},
        {"rare Hanja outside EUC-KR", "㐀", 2},
        {"emoji", "😀", 2},
        {"bad UTF-8 byte", "a\xFF", 3},
        {"cut-off sequence at the end", "a\xEA\xB9", 5},
    };
    engine::EucKr eucKr;
    for (const auto& c : cases)
        EXPECT_EQ(eucKr.byteLength(c.text), c.bytes) << c.name;
    // A long text goes through the converter in several passes.
    std::string longText;
    // Each round adds 2 + 2 + 1 = 5 bytes, so 1500 in all.
    for (int i = 0; i < 300; ++i)
        longText += "한똠a";
    EXPECT_EQ(eucKr.byteLength(longText), 300u * 5);
}
