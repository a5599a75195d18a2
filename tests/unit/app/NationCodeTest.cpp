/*
 * Checks the table of nations: its order, a few unusual names, the lookup by code and the reading
 * of codes from text.
 */
#include "src/utils/NationCode.h"

#include <gtest/gtest.h>

using app::NationCode;

TEST(NationCode, RowsAndExceptionalNames) {
    const auto& rows = NationCode::INFO();
    ASSERT_EQ(rows.size(), 195u);
    // Codes run from 1 without gaps, so code 162 is the row at index 161.
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].code, static_cast<int>(i + 1));
    EXPECT_EQ(rows.front().eng, "Afghanistan");
    EXPECT_EQ(rows.back().eng, "Zimbabwe");
    EXPECT_EQ(NationCode::find(162)->eng, "SouthKorea");
    EXPECT_EQ(NationCode::find(40)->eng, "Co\xCC\x82teD'Ivoire"); // o + U+0302, not U+00F4
    EXPECT_EQ(NationCode::flagName(50), "flag_East_Timor");
}

TEST(NationCode, CodesOutsideTheListHaveNoRowAndNoFlag) {
    // 0 and 196 lie just outside the range 1 to 195.
    for (int code : {-1, 0, 196, 100000}) {
        EXPECT_EQ(NationCode::find(code), nullptr) << code;
        EXPECT_EQ(NationCode::flagName(code), "") << code;
    }
}

TEST(NationCode, TextualCodesReadAsNumbers) {
    EXPECT_EQ(NationCode::parseCode("36"), 36);
    EXPECT_EQ(NationCode::find(*NationCode::parseCode("36"))->eng, "China");
    // Spaces around the number are accepted, but "12a" is refused whole, not read as 12.
    EXPECT_EQ(NationCode::parseCode(" 7 "), 7);
    EXPECT_FALSE(NationCode::parseCode("").has_value());
    EXPECT_FALSE(NationCode::parseCode("12a").has_value());
}
