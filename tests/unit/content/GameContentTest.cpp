// The quiz game's questions and explanations: which items a stage asks (by lesson and chapter
// range, chapter 4 in both of a lesson's stages), how O and X are judged, and the explanation
// texts of a lost game with their marks.
#include "src/content/GameContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using nlohmann::json;

// Chapter and code are taken as JSON so that a test can pass a number, a text or a fraction. The
// defaults make an item whose right answer is O, without a correction.
json item(json ch, std::string ex, std::string ans = "y", json code = 1, std::string cor = "") {
    return json{{"ch", ch}, {"type", 1}, {"ex", ex}, {"ans", ans}, {"cor", cor}, {"code", code}, {"img", ""}};
}

std::vector<std::string> textsOf(const std::vector<GameQuestion>& questions) {
    std::vector<std::string> texts;
    for (const auto& question : questions)
        texts.push_back(question.text);
    return texts;
}

TEST(GameQuestions, StagesAskTheirLessonsChaptersInFileOrder) {
    // The chapters are out of order on purpose, since the result must follow the file. The text
    // "4" counts as chapter 4 and lands in both stages; 4.5 lies above 4 and lands only in the
    // second; 9 is outside both ranges. The plain string among the items is skipped.
    const json file = {
        {"ls1", json::array({item(5, "a"), item(1, "b"), item("4", "c"), item(8, "d"), item(2, "e"),
                             json("not an item"), item(9, "f"), item(4.5, "g")})},
        {"ls3", json::array({item(3, "h"), item(6, "i")})}};
    struct Case {
        int stage;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0, {"b", "c", "e"}},      // lesson 1, chapters 1-4
        {1, {"a", "c", "d", "g"}}, // lesson 1, chapters 4-8: chapter 4 in both stages
        {4, {"h"}},
        {5, {"i"}},
        {2, {}}, // lesson 2 is not in the file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        EXPECT_EQ(textsOf(GameContent::questions(file, c.stage)), c.texts);
    }
    // lessonOf counts from 0: 9 / 2 = 4. The file's keys are one higher, as stage 4 above reads
    // "ls3".
    EXPECT_EQ(GameContent::lessonOf(9), 4);
}

TEST(GameQuestions, ReadItemFields) {
    // One item for each way a code can be written: "x" is no number, "2" is a number in quotes,
    // and 0 is below the first page.
    const json file = {{"ls2", json::array({item(2, "방이 {호텔 같아요}.", "n", "x", "방이 {호텔 같아요}."),
                                            item(3, "a<b", "y", "2"), item(1, "c", "y", 0)})}};
    auto questions = GameContent::questions(file, 2);
    ASSERT_EQ(questions.size(), 3u);
    // The braces turn into a font tag in the focus colour.
    EXPECT_EQ(questions[0].text, "방이 <font color=\"#b95a0e\">호텔 같아요</font>.");
    EXPECT_EQ(questions[0].ans, "n");
    EXPECT_EQ(questions[0].ch, 2);
    EXPECT_EQ(questions[0].code, std::nullopt) << "code x";
    EXPECT_EQ(questions[1].code, 2) << "a code written as text";
    EXPECT_EQ(questions[1].text, "a&lt;b") << "content text is never taken for markup";
    EXPECT_EQ(questions[2].code, std::nullopt) << "pages count from 1";
}

TEST(GameQuestions, OnlyYesAndNoCanBeAnsweredRight) {
    struct Case {
        const char* ans;
        bool oRight;
        bool xRight;
    };
    // The argument of isRight is true for O and false for X. The comparison is exact, so a capital
    // "Y" or an empty answer makes both choices wrong.
    for (const Case& c :
         {Case{"y", true, false}, Case{"n", false, true}, Case{"", false, false}, Case{"Y", false, false}}) {
        SCOPED_TRACE(c.ans);
        GameQuestion question;
        question.ans = c.ans;
        EXPECT_EQ(question.isRight(true), c.oRight);
        EXPECT_EQ(question.isRight(false), c.xRight);
    }
}

TEST(GameExplanation, CorrectionRightSentenceAndRemark) {
    GameQuestion question;
    // The text is prepared as for the game, so explanation receives a sentence that already holds
    // a font tag, in double quotes. The tags it adds itself use single quotes, and the expected
    // strings keep that difference.
    question.text = GameContent::questionText("오늘은 {여름 같은} 더워요.");
    struct Case {
        const char* name;
        std::string cor;
        std::string want;
    };
    const std::string focus = "<font color=\"#b95a0e\">여름 같은</font>";
    const std::string key = "<font color=\"#397d8f\">여름 같은</font>";
    // Without a correction the sentence was right, and its focus span changes from b95a0e to
    // 397d8f. With one, the sentence keeps its colour and gets an X, and the correction follows
    // after an arrow. A correction of a single character counts as none.
    const Case cases[] = {
        {"a correction", "오늘은 {여름처럼} 더워요.",
         "틀림\n\n오늘은 " + focus + " 더워요. (<font color='#b95a0e'>X</font>)\n → 오늘은 " +
             "<font color='#397d8f'>여름처럼</font> 더워요. (<font color='#397d8f'>O</font>)"},
        {"no correction", "", "맞음\n\n오늘은 " + key + " 더워요. (<font color='#397d8f'>O</font>)"},
        {"one character is no correction", "x",
         "맞음\n\n오늘은 " + key + " 더워요. (<font color='#397d8f'>O</font>)"},
        {"a remark leaves the mark out", "정문이나 어색해요.",
         "틀림\n\n오늘은 " + focus + " 더워요. (<font color='#b95a0e'>X</font>)\n → 정문이나 어색해요."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        question.cor = c.cor;
        EXPECT_EQ(GameContent::explanation(question, "틀림", "맞음"), c.want);
    }
}

TEST(GameExplanation, GrammarPageByChapterAndCode) {
    std::vector<GrammarEntry> entries(5);
    // Chapter 2 owns entries 1, 3 and 4. A code counts from 1 within the chapter, so code 1 finds
    // "page1", code 3 finds "page4", and code 4 runs past the last.
    const int chapters[] = {1, 2, 1, 2, 2};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        entries[k].ch = chapters[k];
        entries[k].title = "page" + std::to_string(k);
    }
    GameQuestion question;
    question.ch = 2;
    struct Case {
        std::optional<int> code;
        std::optional<std::string> title;
    };
    for (const Case& c :
         {Case{1, "page1"}, Case{3, "page4"}, Case{4, std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.code ? std::to_string(*c.code) : "x");
        question.code = c.code;
        auto page = GameContent::grammarPage(entries, question);
        // Both sides are optional titles, so a page that isn't found compares equal to a case
        // without a title.
        EXPECT_EQ(page ? std::optional<std::string>(page->title) : std::nullopt, c.title);
    }
}

} // namespace
} // namespace app
