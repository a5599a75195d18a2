/*
 * Checks the text tables of the four languages and the lesson titles built on them. The Korean
 * table serves as the reference: the others must have its keys in its order, and an unknown
 * language code resolves to it. The title tests tie the zero-based data to the numbered labels of
 * the tree and to the curriculum file, which is read from the working directory.
 */
#include "src/app/LanguagePack.h"

#include "src/app/SubTitles.h"

#include <fstream>
#include <map>
#include <regex>

#include <gtest/gtest.h>

using app::LanguagePack;
using app::SubTitles;

TEST(LanguagePack, FourTablesShareTheSameKeysInOrder) {
    const auto& korean = LanguagePack::TEXT("ko");
    ASSERT_EQ(korean.keys().size(), 101u);
    for (const char* code : {"en", "es", "zh"}) {
        SCOPED_TRACE(code);
        const auto& table = LanguagePack::TEXT(code);
        // Compares the key sequences, so a key in a different position fails as well as a missing
        // one.
        EXPECT_EQ(table.keys(), korean.keys());
        for (const auto& key : table.keys()) {
            // A key must be of the same kind in each language, or code that asks for a list would
            // meet a single text in one of them.
            EXPECT_EQ(table.isList(key), korean.isList(key)) << key;
            if (!table.isList(key)) {
                EXPECT_FALSE(table[key].empty()) << key;
            }
        }
    }
}

TEST(LanguagePack, ListKeysHaveTheirLengths) {
    struct ListCase {
        const char* key;
        std::size_t length;
    };
    const ListCase cases[] = {{"TAG", 33},
                              {"TITLE_CHAPTER_1", 7},
                              {"TITLE_CHAPTER_2", 7},
                              {"TITLE_CHAPTER_3", 8},
                              {"TITLE_CHAPTER_4", 6},
                              {"TITLE_CHAPTER_5", 7},
                              {"TITLE_CHAPTER_6", 8},
                              {"TITLE_CHAPTER_7", 7},
                              {"TITLE_CHAPTER_8", 7}};
    int lists = 0;
    for (const auto& key : LanguagePack::TEXT("ko").keys())
        lists += LanguagePack::TEXT("ko").isList(key) ? 1 : 0;
    // The nine lists are TAG and the eight chapter titles. The count makes the cases above
    // complete: a new list key fails here until its length is added.
    EXPECT_EQ(lists, 9);
    for (const char* code : {"ko", "en", "es", "zh"})
        for (const auto& c : cases)
            EXPECT_EQ(LanguagePack::TEXT(code).list(c.key).size(), c.length) << code << " " << c.key;
    EXPECT_EQ(LanguagePack::TAG_LIST(), LanguagePack::TEXT("ko").list("TAG"));
}

TEST(LanguagePack, KoreanAndEnglishValuesAsShown) {
    EXPECT_EQ(LanguagePack::TEXT("ko")["INFO_CONN"], "인터넷 연결을 확인해주세요.");
    EXPECT_EQ(LanguagePack::TEXT("en")["INFO"], "Help");
    // The trailing space belongs to the stored value and must survive an edit of the table.
    EXPECT_EQ(LanguagePack::TEXT("en")["HOMEPAGE"], "Homepage ");
    EXPECT_EQ(LanguagePack::TEXT("ko")["INFO_GAME_3"],
              "게임을 시작하기 전에 Lesson #을 모두\n학습하시는 것을 권장합니다.");
    // A key a table lacks reads as empty instead of failing.
    EXPECT_EQ(LanguagePack::TEXT("ko")["NO_SUCH_KEY"], "");
    // Compares addresses, so the fallback has to be the Korean table itself and not a copy with
    // equal texts.
    EXPECT_EQ(&LanguagePack::TEXT("xx"), &LanguagePack::TEXT("ko"));
}

TEST(LanguagePack, PlaceholderReplacesTheFirstHashOnly) {
    // The second mark stays, so a text with two numbers to fill needs a second call.
    EXPECT_EQ(LanguagePack::fillPlaceholder("Lesson # - #", "3"), "Lesson 3 - #");
    EXPECT_EQ(LanguagePack::fillPlaceholder("no mark", "3"), "no mark");
    // Stage 5 belongs to lesson 3; the Chinese start text names it.
    std::string chinese = LanguagePack::fillPlaceholder(LanguagePack::TEXT("zh")["INFO_GAME_1"], "3");
    EXPECT_NE(chinese.find("Lesson 3"), std::string::npos);
    EXPECT_EQ(chinese.find('#'), std::string::npos);
}

TEST(LanguagePack, CityLabelIsTheSameInEveryLanguage) {
    // The list counts from 0 and the label from 1, hence index 1 for city 2.
    EXPECT_EQ(std::to_string(2) + ". " + LanguagePack::CITY_NAME()[1], "2. 경주");
    EXPECT_EQ(LanguagePack::GAME_LOCATION_NAME().size(), 10u);
}

TEST(SubTitles, ChaptersPerLessonAndTree) {
    const auto& data = SubTitles::data();
    ASSERT_EQ(data.size(), 5u);
    // These add up to 39, the number of chapters the curriculum test expects to find.
    const std::size_t counts[] = {8, 7, 8, 8, 8};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(data[i].size(), counts[i]);
    EXPECT_EQ(data[0][0], "처럼 ,-이/가 되다");
    // Five lessons end at index 4, and lesson 2 has seven chapters ending at index 6. An index
    // just past either end gives an empty title instead of failing.
    EXPECT_EQ(SubTitles::title(5, 0), "");
    EXPECT_EQ(SubTitles::title(1, 7), "");

    const auto& tree = SubTitles::treeData();
    // One entry for everything, then the five lessons, so an index from 1 on equals the lesson
    // number.
    ASSERT_EQ(tree.size(), 6u);
    EXPECT_EQ(tree[0].text, "전체");
    EXPECT_TRUE(tree[0].children.empty());
    EXPECT_EQ(tree[2].text, "Lesson 2");
    EXPECT_EQ(tree[2].children.size(), 7u);
    EXPECT_EQ(tree[1].children[0].text, "1장. 처럼 ,-이/가 되다");
    EXPECT_EQ(tree[3].children[4].text.find("(사동)"), std::string::npos);
}

// The titles are the curriculum's points in page order ("A ,B"); the curriculum is the plan the
// lesson writers and the content checker follow, so the two must never drift apart.
TEST(SubTitles, NameTheCurriculumsPoints) {
    std::ifstream plan("content/curriculum.md");
    ASSERT_TRUE(plan) << "run from the repository root";
    // Captures lesson, chapter, page and the point's text from a table row. The lazy last group
    // leaves out the space before the closing bar, and lines of another shape do not match.
    const std::regex row(R"(^\| (\d+)\.(\d+)\.(\d+) \| ([^|]+?) \|)");
    // The outer key is the zero-based lesson and chapter, as SubTitles::title takes them; the
    // inner key is the page as written, from 1.
    std::map<std::pair<int, int>, std::map<int, std::string>> points;
    for (std::string line; std::getline(plan, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row))
            points[{std::stoi(m[1]) - 1, std::stoi(m[2]) - 1}][std::stoi(m[3])] = m[4];
    }
    ASSERT_EQ(points.size(), 39u);
    for (const auto& [where, pages] : points) {
        SCOPED_TRACE("lesson " + std::to_string(where.first + 1) + ", chapter " +
                     std::to_string(where.second + 1));
        ASSERT_EQ(pages.size(), 2u);
        // Page 1 "처럼" and page 2 "-이/가 되다" give "처럼 ,-이/가 되다", with the space before the comma.
        EXPECT_EQ(SubTitles::title(where.first, where.second), pages.at(1) + " ," + pages.at(2));
    }
}
