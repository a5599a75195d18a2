/*
 * Feeds hand-built JSON to the StudyContent readers and checks both the records they return and
 * the exact wording of their errors. A reader gets the parsed JSON plus the file's name, which it
 * puts into its messages, and returns a result that must be checked before it is dereferenced.
 * Lesson and chapter arguments count from 0 while the JSON counts from 1, so lesson 0 reads "ls1".
 * A translation can only be read against the main file's lines, so those are read first.
 */
#include "src/content/StudyContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using app::StudyContent;
using nlohmann::json;

namespace {

// Takes ch as json rather than int so that a test can pass a number, numeric text or a plain word.
// Every key the reader asks for is filled in, which makes a key erased later the only defect.
json grammarEntry(json ch) {
    return {{"ch", ch},     {"title", "처럼"},  {"desc", "d"},   {"ex", "#a"},
            {"ex_end", ""}, {"ref", ""},        {"acc", ""},     {"sub_desc", ""},
            {"sub_ex", ""}, {"sub_ex_end", ""}, {"sub_ref", ""}, {"sub_acc", ""}};
}

} // namespace

TEST(StudyContent, GrammarChapterSelectionKeepsOrderAndReadsTextualChapters) {
    json file = json::array({grammarEntry(1), grammarEntry(2), grammarEntry("1")});
    file[2]["title"] = "-이/가 되다";
    auto entries = StudyContent::readGrammar(file, "grammar_1");
    ASSERT_TRUE(entries.ok()) << entries.error().message;
    // Chapter index 0 selects "ch" 1, written as a number at position 0 and as text at position 2;
    // the chapter 2 entry between them is left out.
    auto chapter = StudyContent::chapter(*entries, 0);
    ASSERT_EQ(chapter.size(), 2u);
    EXPECT_EQ(chapter[0].title, "처럼");
    EXPECT_EQ(chapter[1].title, "-이/가 되다");
}

TEST(StudyContent, MalformedFilesNameTheProblem) {
    json missing = json::array({grammarEntry(1)});
    missing[0].erase("sub_acc");
    auto result = StudyContent::readGrammar(missing, "grammar_2");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "grammar_2 [0] lacks 'sub_acc'");

    auto notArray = StudyContent::readGrammar(json::object(), "grammar_3");
    EXPECT_FALSE(notArray.ok());

    // Lesson index 1 looks up "ls2", and this file holds only "ls1".
    auto noLesson = StudyContent::readConversation(json{{"ls1", json::array()}}, 1, "conversation_main");
    ASSERT_FALSE(noLesson.ok());
    EXPECT_EQ(noLesson.error().message, "conversation_main ls2 is missing");

    // Text passes as a chapter only if it reads as a number: "1" is accepted in the test above,
    // "two" fails the whole file.
    json badCh = json::array({grammarEntry("two")});
    EXPECT_FALSE(StudyContent::readGrammar(badCh, "grammar_1").ok());
}

TEST(StudyContent, TranslationsMatchByPositionAndKoreanReadsEnglish) {
    json main = {{"ls1",
                  {{{"ch", 1}, {"spk", "주인"}, {"dlg", "a"}, {"alt", "b"}, {"ani", "hello2"}, {"img", ""}},
                   {{"ch", 2}, {"spk", "유저"}, {"dlg", "c"}, {"alt", ""}, {"ani", "normal"}, {"img", ""}},
                   {{"ch", 2}, {"spk", "민수"}, {"dlg", "d"}, {"alt", ""}, {"ani", "normal"}, {"img", ""}}}}};
    auto lines = StudyContent::readConversation(main, 0, "conversation_main");
    ASSERT_TRUE(lines.ok()) << lines.error().message;
    // Chapter index 1 is "ch" 2. The result holds positions in the lesson, not records, so the
    // same numbers can index a translation of equal length.
    EXPECT_EQ(StudyContent::chapterPositions(*lines, 1), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(StudyContent::translationFileName("ko"), "conversation_en");
    EXPECT_EQ(StudyContent::translationFileName("zh"), "conversation_zh");
    EXPECT_EQ(StudyContent::grammarFileName(4), "grammar_5");
}

TEST(StudyContent, ATranslationThatWouldPairTheWrongLinesIsRefused) {
    json main = {{"ls1",
                  {{{"ch", 1}, {"spk", "주인"}, {"dlg", "a"}, {"alt", ""}, {"ani", "hello2"}, {"img", ""}},
                   {{"ch", 2}, {"spk", "유저"}, {"dlg", "c"}, {"alt", ""}, {"ani", "normal"}, {"img", ""}},
                   {{"ch", 2}, {"spk", "민수"}, {"dlg", "d"}, {"alt", ""}, {"ani", "normal"}, {"img", ""}}}}};
    auto lines = StudyContent::readConversation(main, 0, "conversation_main");
    ASSERT_TRUE(lines.ok()) << lines.error().message;
    auto translation = [](std::vector<int> chapters) {
        json records = json::array();
        for (int ch : chapters)
            records.push_back({{"ch", ch}, {"dlg", "line"}, {"alt", ""}});
        return json{{"ls1", records}};
    };
    struct Case {
        std::vector<int> chapters;
        std::string want;
    };
    // The main file's chapters are 1, 2, 2. In the last case the count agrees and so do positions
    // 0 and 2, so only comparing chapters record by record finds the mismatch at position 1.
    const std::vector<Case> cases = {
        {{1, 2, 2}, "ok"},
        {{1, 2}, "conversation_en ls1: 2 records, the main file has 3"},
        {{1, 2, 2, 2}, "conversation_en ls1: 4 records, the main file has 3"},
        // A line moved to the wrong chapter: position 1 would translate another chapter's line.
        {{1, 1, 2}, "conversation_en ls1 record 1: chapter 1, the main file's is 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        auto read = StudyContent::readTranslation(translation(c.chapters), 0, "conversation_en", *lines);
        // The message is read only on failure; success becomes "ok", so one comparison covers both
        // kinds of case.
        EXPECT_EQ(read ? "ok" : read.error().message, c.want);
    }
}
