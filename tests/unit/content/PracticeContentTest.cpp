// The practice models built from content items: chapters by numeric value, sentence-choice
// questions as runs of one type, the word-block answer rules and the fill-in lines with their
// speaker badges. Damaged items are read, never refused.
#include "src/content/PracticeContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using nlohmann::json;

// Every item gets chapter 1 and code 1; the choice tests vary only type, sentence and answer.
json sentence(int type, std::string ex, std::string ans) {
    return json{{"ch", 1}, {"type", type}, {"ex", ex}, {"ans", ans}, {"cor", ""}, {"code", 1}, {"img", ""}};
}

// Uses the default run length. The level test passes its own and so calls choiceQuestions
// directly.
std::vector<ChoiceQuestion> questionsOf(const json& items) {
    return PracticeContent::choiceQuestions(PracticeContent::allItems(items));
}

std::vector<std::size_t> optionCounts(const std::vector<ChoiceQuestion>& questions) {
    std::vector<std::size_t> counts;
    for (const auto& question : questions)
        counts.push_back(question.options.size());
    return counts;
}

TEST(PracticeChapters, ChapterNumbersCompareByValue) {
    // "n" records each item's place in the file. The number 3, the text "3" and 3.0 all match
    // chapter 3, giving 0, 1 and 2 in file order. The text "x", the item without a chapter and the
    // plain string match nothing and cause no error.
    const json file = {
        {"ls2", json::array({json{{"ch", 3}, {"n", 0}}, json{{"ch", "3"}, {"n", 1}},
                             json{{"ch", 3.0}, {"n", 2}}, json{{"ch", "x"}, {"n", 3}},
                             json{{"ch", 4}, {"n", 4}}, json("not an item"), json{{"n", 5}}})}};
    auto items = PracticeContent::chapterItems(file, 2, 3);
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*items[static_cast<std::size_t>(i)])["n"], i);
    // The check asks whether the chapter has at least one item. It also answers false for a
    // missing lesson and for a file that is an array instead of an object.
    EXPECT_TRUE(PracticeContent::checkChapterData(file, 2, 4));
    EXPECT_FALSE(PracticeContent::checkChapterData(file, 2, 5));
    EXPECT_FALSE(PracticeContent::checkChapterData(file, 1, 3)) << "a lesson the file lacks";
    EXPECT_FALSE(PracticeContent::checkChapterData(json::array(), 1, 1));
}

TEST(ChoiceQuestions, RunsOfOneTypeOfAtMostThree) {
    json sevenOfKindOne = json::array();
    // Seven items of one type split as 3 + 3 + 1; the remainder becomes a shorter question and is
    // not dropped.
    for (int i = 0; i < 7; ++i)
        sevenOfKindOne.push_back(sentence(1, "문장", i == 0 ? "y" : "n"));
    EXPECT_EQ(optionCounts(questionsOf(sevenOfKindOne)), (std::vector<std::size_t>{3, 3, 1}));

    // A change of type ends the run early, so four items give 2 + 2 and not 3 + 1.
    const json twoThenThree = json::array(
        {sentence(1, "a", "y"), sentence(1, "b", "n"), sentence(3, "c", "y"), sentence(3, "d", "n")});
    auto questions = questionsOf(twoThenThree);
    EXPECT_EQ(optionCounts(questions), (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(questions[1].kind, ChoiceQuestion::PICK_WRONG);

    // The level test's shorter runs split the same seven items as 2 + 2 + 2 + 1.
    auto level = PracticeContent::choiceQuestions(PracticeContent::allItems(sevenOfKindOne),
                                                  PracticeContent::LEVEL_TEST_RUN);
    EXPECT_EQ(optionCounts(level), (std::vector<std::size_t>{2, 2, 2, 1}));
}

TEST(ChoiceQuestions, KindsTheirOptionsAndTheirAnswers) {
    struct Case {
        int kind;
        std::vector<std::string> options;
        int correct; // -1: none qualifies
        std::string blank;
    };
    // Kinds 1 and 4 look for the item answered "y", here option 0; kinds 2 and 3 look for "n",
    // option 1. Kinds 1 and 3 offer whole sentences without their braces, while 2 and 4 offer the
    // words in the braces and show the sentence once with a gap.
    const Case cases[] = {
        {1, {"친구처럼 웃어요.", "친구같이 웃어요."}, 0, ""},
        {2, {"처럼", "같이"}, 1, "친구(                    ) 웃어요."},
        {3, {"친구처럼 웃어요.", "친구같이 웃어요."}, 1, ""},
        {4, {"처럼", "같이"}, 0, "친구(                    ) 웃어요."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const json question = json::array(
            {sentence(c.kind, "친구{처럼} 웃어요.", "y"), sentence(c.kind, "친구{같이} 웃어요.", "n")});
        auto built = questionsOf(question);
        ASSERT_EQ(built.size(), 1u);
        std::vector<std::string> texts;
        for (const auto& option : built[0].options)
            texts.push_back(option.text);
        EXPECT_EQ(texts, c.options);
        EXPECT_EQ(built[0].blankSentence, c.blank);
        EXPECT_TRUE(built[0].isRight(c.correct));
        // With two options, 1 - correct is the other one.
        EXPECT_FALSE(built[0].isRight(1 - c.correct));
        EXPECT_FALSE(built[0].isRight(-1)) << "no choice is never right";
    }
    EXPECT_EQ(ChoiceQuestion::titleOf(2), "다음 중 빈 칸에 어울리지 않는 말은?");

    // Kind 3 looks for an "n", but both items say "y", so no choice can be right.
    auto noneQualifies = questionsOf(json::array({sentence(3, "a", "y"), sentence(3, "b", "y")}));
    EXPECT_FALSE(noneQualifies[0].isRight(0));
    EXPECT_FALSE(noneQualifies[0].isRight(1));
}

// "alt" holds a second accepted order and "opt" the extra blocks that belong to no answer. Both
// may stay empty.
json blockItemJson(int type, std::string a, std::string b, std::string alt = "", std::string opt = "") {
    return json{{"ch", 1}, {"type", type}, {"a", a}, {"b", b}, {"alt", alt}, {"opt", opt}, {"img", ""}};
}

TEST(BlockItems, LinePartsAnswersAndOfferedBlocks) {
    // Type 2 takes the blocks from line b and leaves line a as the other speaker's line; type 1,
    // further down, does the reverse.
    auto item = PracticeContent::blockItem(
        blockItemJson(2, "A: 방이 정말 예쁘네요.", "B: {여기를 }{자기 }{집처럼 }{편하게 }{쓰세요.} 하하",
                      "{자기 }{집처럼 }{여기를 }{편하게 }{쓰세요.}", "{집을처럼 }{편한 }"));
    EXPECT_TRUE(item.blocksInB);
    EXPECT_EQ(item.otherLine, "A: 방이 정말 예쁘네요.");
    // The prefix is the text before the first block, speaker tag included, and the suffix is what
    // follows the last block.
    EXPECT_EQ(item.prefix, "B: ");
    EXPECT_EQ(item.suffix, " 하하");
    // Counts the answer's own blocks only: 5 here, although 7 are offered.
    EXPECT_EQ(item.exNum, 5);
    EXPECT_EQ(item.answer, "여기를 자기 집처럼 편하게 쓰세요.");
    // The answer's blocks come first, in their written order, followed by the distractors. Each
    // keeps its trailing space.
    EXPECT_EQ(item.blocks, (std::vector<std::string>{"여기를 ", "자기 ", "집처럼 ", "편하게 ", "쓰세요.",
                                                     "집을처럼 ", "편한 "}));
    EXPECT_TRUE(item.isRight("여기를 자기 집처럼 편하게 쓰세요."));
    // Spaces are left out of the comparison, but the order of the blocks still counts: only the
    // written order and the one in "alt" pass.
    EXPECT_TRUE(item.isRight("여기를자기 집처럼편하게  쓰세요.")) << "spacing never matters";
    EXPECT_TRUE(item.isRight("자기 집처럼 여기를 편하게 쓰세요.")) << "the alternative order";
    EXPECT_FALSE(item.isRight("자기 여기를 집처럼 편하게 쓰세요."));
    EXPECT_FALSE(item.isRight("여기를 자기 집을처럼 편하게 쓰세요.")) << "a distractor";

    auto inA = PracticeContent::blockItem(blockItemJson(1, "A: {저는 }{가요.}", "B: 네."));
    EXPECT_FALSE(inA.blocksInB);
    EXPECT_EQ(inA.prefix, "A: ");
    EXPECT_EQ(inA.otherLine, "B: 네.");
    // Accepted answers are stored with their spaces already removed, and an empty "alt" adds none.
    EXPECT_EQ(inA.accepted, (std::vector<std::string>{"저는가요."}));
}

TEST(BlockItems, ALineWithoutBlocksIsShownAsWritten) {
    auto item =
        PracticeContent::blockItem(blockItemJson(2, "A: 뭐 해요?", "B: 블록이 없어요.", "", "{하나 }"));
    // The whole line goes into the prefix, so nothing of it is lost. The distractors are still
    // offered, and the empty answer is the right one.
    EXPECT_EQ(item.prefix, "B: 블록이 없어요.");
    EXPECT_EQ(item.suffix, "");
    EXPECT_EQ(item.exNum, 0);
    EXPECT_EQ(item.blocks, (std::vector<std::string>{"하나 "}));
    EXPECT_TRUE(item.isRight("")) << "nothing to choose, nothing wrong";
    // Fields of the wrong kind read as empty.
    auto damaged = PracticeContent::blockItem(json{{"type", "2"}, {"b", 5}, {"a", json::array()}});
    // A type written as text still counts, so "2" puts the blocks in line b, even though that line
    // reads as empty.
    EXPECT_TRUE(damaged.blocksInB);
    EXPECT_EQ(damaged.exNum, 0);
    EXPECT_TRUE(damaged.blocks.empty());
}

TEST(FillInItems, LinesBadgesBlanksAndOptions) {
    using Speaker = FillInItem::Speaker;
    struct Case {
        std::string line;
        Speaker speaker;
        std::string shown;
    };
    // The Korean tags stand for the same two speakers as A and B. The space after the colon is
    // optional, but one before it means there is no tag, and the line is then shown whole.
    const Case cases[] = {
        {"A: 꽃{처럼} 예뻐요.", Speaker::A, "꽃[            ] 예뻐요."},
        {"B: 네, 그래요.", Speaker::B, "네, 그래요."},
        {"남: 의사{가 되고} 싶어요.", Speaker::A, "의사[            ] 싶어요."},
        {"여:정말요?", Speaker::B, "정말요?"},
        {"A : 태그가 아니에요.", Speaker::None, "A : 태그가 아니에요."},
        {"그냥 줄이에요.", Speaker::None, "그냥 줄이에요."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto item = PracticeContent::fillInItem(json{{"a", c.line}, {"ex", "#처럼#가 되고"}});
        ASSERT_EQ(item.lines.size(), 1u);
        EXPECT_EQ(item.lines[0].speaker, c.speaker);
        // Without an argument, shown() leaves the brackets empty.
        EXPECT_EQ(item.lines[0].shown(), c.shown);
    }

    auto item =
        PracticeContent::fillInItem(json{{"a", "A: 꽃{처럼} 예뻐요.\nB: 네.\nA: 저는 의사{가 되고} 싶어요."},
                                         {"ex", "#처럼#같이#가 되고"},
                                         {"img", "x"}});
    ASSERT_EQ(item.lines.size(), 3u);
    // Blanks are numbered across the item and not by line: the middle line has none and gets -1,
    // so the third line holds blank 1.
    EXPECT_EQ(item.lines[0].blank, 0);
    EXPECT_EQ(item.lines[1].blank, -1);
    EXPECT_EQ(item.lines[2].blank, 1);
    EXPECT_EQ(item.lines[2].shown("가 되고"), "저는 의사[가 되고] 싶어요.");
    // Answers keep their braces and options don't, so a chosen option has to be wrapped in braces
    // before it can be compared.
    EXPECT_EQ(item.correctAns, (std::vector<std::string>{"{처럼}", "{가 되고}"}));
    EXPECT_EQ(item.options, (std::vector<std::string>{"처럼", "같이", "가 되고"}));
    EXPECT_TRUE(item.hasPicture);
    EXPECT_TRUE(item.isRight({"{처럼}", "{가 되고}"}));
    EXPECT_FALSE(item.isRight({"{가 되고}", "{처럼}"})) << "each blank its own answer";
    // Stricter than the word blocks, where spacing is ignored.
    EXPECT_FALSE(item.isRight({"{처럼}", "{가되고}"})) << "letter for letter, spaces included";
    // The number of answers must match the number of blanks.
    EXPECT_FALSE(item.isRight({"{처럼}"}));
}

// The blank reaches from the first opening brace to the last closing one, so its answer is "{처럼}
// 예쁜 {같이}", words between included. Neither option equals that, and the item can't be answered
// right by choosing one.
TEST(FillInItems, TwoBlanksOnALineBecomeOneThatNoOptionFills) {
    auto item =
        PracticeContent::fillInItem(json{{"a", "A: 꽃{처럼} 예쁜 {같이}.\nB: 네."}, {"ex", "#처럼#같이"}});
    ASSERT_EQ(item.blankCount(), 1);
    EXPECT_EQ(item.lines[0].shown(), "꽃[            ].");
    EXPECT_EQ(item.correctAns[0], "{처럼} 예쁜 {같이}");
    EXPECT_FALSE(item.isRight({"{처럼}"}));
}

} // namespace
} // namespace app
