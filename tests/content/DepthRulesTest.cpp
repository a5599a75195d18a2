/*
 * Tests the rules that hold lessons to a curriculum plan: a Markdown table becomes a list of
 * points with their forms and comparisons, and grammar pages, practice items and package files are
 * measured against it. Several tests share PLAN, so changing a row there alters counts, pages and
 * messages expected further down. The distractor rules ask a WordChecker whether a word exists; a
 * fixed word set answers in the rule tests, while the last two tests use the installed dictionary.
 * The final test writes a small package to a temporary folder and runs the whole check over it.
 */
#include "content/checker/ContentPackage.h"
#include "content/checker/Dictionary.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Keeps the order in which problems were reported. DepthDistractors compares that order and reads
// found[1] to found[3] by position.
std::vector<Problem> matching(const Problems& problems, std::string_view text) {
    std::vector<Problem> found;
    for (const auto& problem : problems) {
        if (problem.message.find(text) != std::string::npos) {
            found.push_back(problem);
        }
    }
    return found;
}

std::string describe(const Problems& problems) {
    std::string out;
    for (const auto& problem : problems) {
        out += formatProblem(problem) + "\n";
    }
    return out;
}

// Lesson 1, chapter 1 of a tiny plan: 처럼 compared with 같이, -이/가 되다 compared with -아/어지다;
// lesson 2, chapter 5: -더니 and -았/었더니, whose forms overlap.
const char* const PLAN = R"(# Plan
Prose mentioning | pipes | that | are not rows.

| point | title | forms | compared with |
|---|---|---|---|
| 1.1.1 | 처럼 | 처럼 | 같은; 같이 |
| 1.1.2 | -이/가 되다 | 이 되; 가 되; 이 됐; 가 됐 | -아/어지다 |
| 2.5.1 | -더니 | 더니 | -았/었는데 |
| 2.5.2 | -았/었더니 | ㅆ더니 | -더니 |
)";

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. If parsing fails, the caller gets an empty Syllabus, which must not
// be indexed.
Syllabus plan() {
    auto syllabus = readSyllabus(PLAN);
    EXPECT_TRUE(syllabus.ok()) << (syllabus.ok() ? "" : syllabus.error().message);
    return syllabus.ok() ? syllabus.value() : Syllabus{};
}

// A word list for the distractor rules, so they are tested without the real dictionary.
class KnownWords final : public WordChecker {
public:
    explicit KnownWords(std::set<std::string> words)
        : _words(std::move(words)) {}
    // An exact lookup without any stemming or trimming: each inflected form a test relies on has
    // to be in the set, such as 친구처럼 beside 친구같이.
    bool knows(const std::string& word) const override { return _words.contains(word); }

private:
    std::set<std::string> _words;
};

TEST(DepthPlanText, PointRowsAndTheirErrors) {
    const auto syllabus = plan();
    // Only the four numbered rows count. The prose line with pipes, the header and the separator
    // row are skipped.
    ASSERT_EQ(syllabus.size(), 4u);
    EXPECT_EQ(syllabus[1].title, "-이/가 되다");
    // Forms are split at semicolons and trimmed outside, while the space inside "이 되" stays
    // because it is part of the form.
    EXPECT_EQ(syllabus[1].forms, (std::vector<std::string>{"이 되", "가 되", "이 됐", "가 됐"}));
    EXPECT_EQ(syllabus[0].comparedWith, (std::vector<std::string>{"같은", "같이"}));
    // Packs the three parts of the number into one value: 2.5.2 gives 2 * 100 + 5 * 10 + 2 = 252.
    EXPECT_EQ(syllabus[3].lesson * 100 + syllabus[3].chapter * 10 + syllabus[3].page, 252);

    EXPECT_FALSE(readSyllabus("| 1.1.1 | 처럼 | 처럼 |\n").ok()) << "a row without its comparison";
    EXPECT_FALSE(readSyllabus("| 1.1.1 | 처럼 |  | 같이 |\n").ok()) << "a row without forms";
    // A text without any point row is an error, not an empty plan.
    EXPECT_FALSE(readSyllabus("no table\n").ok());

    DepthPlan list;
    // Everything after '#' is ignored and surrounding spaces are trimmed, so " 3 # and a note" is
    // lesson 3. The word level_test sets a flag and adds nothing to the lesson set.
    ASSERT_TRUE(readDepthList("# comment\n1\n 3 # and a note\nlevel_test\n", list).ok());
    EXPECT_EQ(list.lessons, (std::set<int>{1, 3}));
    EXPECT_TRUE(list.levelTest);
    // Lesson 6 is refused as a number, and "lesson1" because an entry has to be the bare number.
    EXPECT_FALSE(readDepthList("6\n", list).ok());
    EXPECT_FALSE(readDepthList("lesson1\n", list).ok());
}

TEST(DepthForms, MatchSpacingFinalConsonantsAndTheLongerPoint) {
    struct Case {
        std::string text;
        std::string form;
        bool matches;
    };
    // A lone consonant at the start of a form matches the final consonant of the syllable before
    // it: "ㄹ 뻔했" fits 탈 and 잃을, but not 타는, which ends in ㄴ. Braces are ignored and a run of
    // spaces counts as one, so "{잃을   }{뻔했어요.}" matches too. A space in the form must be present
    // in the text, which is why "어 가" is not found in 들어가요.
    const Case cases[] = {
        {"지하철을 반대로 탈 뻔했어요.", "ㄹ 뻔했", true}, // ㄹ ends 탈
        {"길을 잃을 뻔했다", "ㄹ 뻔했", true},             // and 을
        {"{길을 }{잃을   }{뻔했어요.}", "ㄹ 뻔했", true},  // blocks and spacing
        {"타는 뻔했어요", "ㄹ 뻔했", false},
        {"인기가 많은가 봐요", "ㄴ가 봐", true},
        {"안으로 들어가요", "어 가", false}, // a space in a form is a space
        {"점점 익숙해져 가요", "져 가", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.form);
        EXPECT_EQ(!formMatches(c.text, c.form).empty(), c.matches);
    }

    const auto syllabus = plan();
    // The pointers refer to elements of `syllabus`, which has to stay alive and unchanged while
    // they are used. The results are page numbers of the points, here 1 and 2, not positions in
    // this vector.
    const std::vector<const PlannedPoint*> chapter{&syllabus[2], &syllabus[3]};
    EXPECT_EQ(pagesExercised("아침에는 춥더니 지금은 따뜻하네요.", chapter), (std::set<int>{1}));
    EXPECT_EQ(pagesExercised("일찍 왔더니 줄이 없네요.", chapter), (std::set<int>{2}))
        << "더니 inside 왔더니 is the longer point's";
    // The longer point claims only its own stretch of text. 오더니 stands apart from 나갔더니, so one
    // sentence group can exercise both pages.
    EXPECT_EQ(pagesExercised("비가 오더니 그쳤어요. 그래서 나갔더니 추웠어요.", chapter),
              (std::set<int>{1, 2}));
    EXPECT_TRUE(pagesExercised("그냥 갔어요.", chapter).empty());
}

TEST(DepthGlue, FormsFollowedByParticlesOutsideQuotes) {
    // These forms have no leading hyphen, so they are recognised as forms only because they are
    // named here.
    const std::set<std::string> named{"에 따르면", "처럼"};
    struct Case {
        std::string text;
        std::vector<std::string> glued;
    };
    // A form counts as glued when a particle or ending follows it directly outside quotes, and the
    // result shows both joined without the markup: "-지 말래요" and "예요" give "-지 말래요예요". A space, a
    // colon or an opening bracket after the form keeps it apart. In the line with '-는을' twice,
    // only the unquoted one is reported. Bold text that is neither hyphenated nor named, such as
    // 모양이 비슷하다, is not treated as a form.
    const Case cases[] = {
        {"하지 말라는 말은 <b>-지 말래요</f>예요.", {"-지 말래요예요"}},
        {"과거는 <b>-기는 했지만</f>이에요.", {"-기는 했지만이에요"}},
        {"'있다'는 <b>-는</f>을 써요.", {"-는을"}},
        {"보통 <b>-아/어 온</f>으로 써요.", {"-아/어 온으로"}},
        {"<b>에 따르면</f>은 정보를 말해요.", {"에 따르면은"}},        // a form the plan names
        {"<b>V + -게 되다</f>를 써요.", {"V + -게 되다를"}},           // with its word class
        {"바뀌는 것은 '-는을' 이에요. -는을 쓰지 않아요.", {"-는을"}}, // bare, outside quotes
        {"하지 말라는 말은 '<b>-지 말래요</f>'예요.", {}},
        {"하지 말라는 말은 '-지 말래요'예요.", {}},
        {"<b>모양이 비슷하다</f>는 뜻이에요.", {}}, // a meaning, not a form
        {"<b>-래요</f>(가래요, 먹으래요)를 써요.", {}},
        {"<b>-는 바람에</f> 뒤에는 명령이 오지 않아요.", {}},
        {"<u>'-ㄹ려고'라고 쓰지 않아요.</u>", {}},
        {"받침 O + <b>-을</f>: 먹을", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The whole list is compared, so an extra hit fails the case just as a missed one does.
        EXPECT_EQ(gluedForms(c.text, named), c.glued);
    }
}

// An empty `card` also empties "sub_ex", so the record then describes a page with no comparison
// card at all, not one with a half-filled card.
json grammarEntry(std::string title, std::string ex, std::string card) {
    return json{{"ch", 1},          {"title", title},   {"desc", "<b>N + 처럼</f>: 꽃처럼"},
                {"ex", ex},         {"ex_end", ""},     {"ref", ""},
                {"acc", ""},        {"sub_desc", card}, {"sub_ex", card.empty() ? "" : "#하나#둘"},
                {"sub_ex_end", ""}, {"sub_ref", ""},    {"sub_acc", ""}};
}

// Six correct examples, the sixth being a dialogue whose line break lies inside a single '#' item,
// followed by the X and O sentences of the pair. The pair is not part of the six.
const std::string SIX_AND_PAIR =
    "#하나#둘#셋#넷#다섯#A: 여섯이에요?\nB: 네, 여섯이에요.#X틀린 문장이에요.#O맞는 문장이에요.";

TEST(DepthGrammar, ExamplesCardsAndTitles) {
    const auto syllabus = plan();
    struct Case {
        std::string name;
        json entries;
        std::string problem; // empty: none expected
    };
    // The plan compares 처럼 with 같은 and 같이, and this card names only 같이: one of the listed points
    // is enough.
    const json good = grammarEntry("처럼", SIX_AND_PAIR, "'처럼'과 '같이'");
    const json goodSecond = grammarEntry("-이/가 되다", SIX_AND_PAIR, "'-아/어지다'와 비교해요.");
    // Each faulty case changes one thing on one page. With five examples the O sentence would make
    // six if it counted, so the case fails only while the pair is left out of the sum. The order
    // of entries within a chapter decides the page, so the second title is held against point
    // 1.1.2.
    const Case cases[] = {
        {"both pages as planned", json::array({good, goodSecond}), ""},
        {"five correct examples: the pair's O does not count",
         json::array({grammarEntry("처럼", "#하나#둘#셋#넷#A: 다섯?\nB: 네.#X틀려요.#O맞아요.", "'같이'"),
                      goodSecond}),
         "5 correct examples"},
        {"no O/X pair",
         json::array(
             {grammarEntry("처럼", "#하나#둘#셋#넷#A: 다섯?\nB: 네.#여섯#X틀려요.", "'같이'"), goodSecond}),
         "no O/X pair"},
        {"no dialogue",
         json::array(
             {grammarEntry("처럼", "#하나#둘#셋#넷#다섯#여섯#X틀려요.#O맞아요.", "'같이'"), goodSecond}),
         "no two-line dialogue"},
        {"no card", json::array({grammarEntry("처럼", SIX_AND_PAIR, ""), goodSecond}), "no comparison card"},
        {"a card about another point",
         json::array({grammarEntry("처럼", SIX_AND_PAIR, "'만큼'과 비교해요."), goodSecond}),
         "does not name \"같은\""},
        {"a title the plan does not have",
         json::array({grammarEntry("처럼", SIX_AND_PAIR, "'같이'"),
                      grammarEntry("-게 되다", SIX_AND_PAIR, "-아/어지다")}),
         "is not the plan's \"-이/가 되다\""},
        {"a glued form in the card",
         json::array({grammarEntry("처럼", SIX_AND_PAIR, "<b>처럼</f>과 <b>같이</f>"), goodSecond}),
         "\"처럼과\" glues"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problems problems;
        checkGrammarDepth(c.entries, 1, syllabus, problems);
        if (c.problem.empty()) {
            // No filter is applied: two good pages satisfy the depth rules for lesson 1
            // completely, and the points planned for lesson 2 must not be asked for here.
            EXPECT_TRUE(problems.empty()) << describe(problems);
        } else {
            EXPECT_EQ(matching(problems, c.problem).size(), 1u) << describe(problems);
        }
    }
}

// `code` is the page of the grammar point the sentence practises, and it alone assigns the
// sentence to a point.
json sentence(int code, std::string ex = "친구{처럼} 웃어요.", std::string ans = "y") {
    return json{{"ch", 1}, {"type", 4}, {"ex", ex}, {"ans", ans}, {"cor", ""}, {"code", code}, {"img", ""}};
}

// Type 2 puts the blocks in B's line, and `opt` holds the distractor blocks.
json blockItem(std::string b, std::string opt = "") {
    return json{{"ch", 1},   {"type", 2},  {"a", "A: 뭐예요?"}, {"b", b},
                {"alt", ""}, {"opt", opt}, {"img", ""}};
}

json dialogue(std::string a, std::string ex) {
    return json{{"ch", 1}, {"a", a}, {"ex", ex}, {"img", ""}};
}

TEST(DepthPractice, CountsPerPoint) {
    const auto syllabus = plan();
    // Six sentences for each page are just enough. All of them contain 처럼, yet half count for
    // point 2, because sentence items are counted by "code" and not by the forms in their text.
    json sentences = json::array();
    for (int i = 0; i < 6; ++i) {
        sentences.push_back(sentence(1));
        sentences.push_back(sentence(2));
    }
    // Block items have no "code", so the forms in the joined line decide: two lines hold 처럼, one
    // holds 가 됐 and one 이 됐, both forms of point 2. The form may run across two blocks, as in
    // "{의사가 }{됐어요.}".
    const json blocks = json::array({blockItem("B: {아이처럼 }{웃어요.}"), blockItem("B: {꽃처럼 }{예뻐요.}"),
                                     blockItem("B: {의사가 }{됐어요.}"), blockItem("B: {봄이 }{됐어요.}")});
    const json dialogues = json::array({dialogue("A: 꽃{처럼} 예뻐요.\nB: 의사{가 됐어요}.", "#처럼")});
    Problems enough;
    checkPracticeDepth(sentences, blocks, dialogues, 1, syllabus, enough);
    EXPECT_TRUE(matching(enough, "expected at least").empty()) << describe(enough);

    json fewSentences = sentences;
    // The loop adds page 1 before page 2, so the last element belongs to page 2 and removing it
    // leaves that point with five.
    fewSentences.erase(fewSentences.size() - 1); // the last "code" 2 item
    json fewBlocks = blocks;
    // This replacement has two effects: point 2 drops to one block item, and the line itself is
    // reported because it exercises no point.
    fewBlocks[3] = blockItem("B: {그냥 }{좋아요.}");
    const json noSecondBlank = json::array({dialogue("A: 꽃{처럼} 예뻐요.\nB: 네, {정말} 예뻐요.", "#처럼")});
    Problems short_;
    checkPracticeDepth(fewSentences, fewBlocks, noSecondBlank, 1, syllabus, short_);
    EXPECT_EQ(matching(short_, "point 2 (-이/가 되다) has 5 sentence items").size(), 1u) << describe(short_);
    EXPECT_EQ(matching(short_, "point 2 (-이/가 되다) has 1 word-block items").size(), 1u)
        << describe(short_);
    EXPECT_EQ(matching(short_, "point 2 (-이/가 되다) has 0 fill-in blanks").size(), 1u) << describe(short_);
    const auto stray = matching(short_, "holds no form");
    // Two strays are expected, the replaced block line and then the blank 정말. Reading stray[0] and
    // stray[1] relies on block items being reported before dialogues.
    ASSERT_EQ(stray.size(), 2u) << describe(short_);
    EXPECT_EQ(stray[0].file, "practice1.json");
    EXPECT_EQ(stray[0].index, 3);
    EXPECT_NE(stray[1].message.find("\"정말\""), std::string::npos);
    EXPECT_EQ(matching(short_, "point 1 (").size(), 0u) << "the first point has all it needs";
}

TEST(DepthDistractors, RealWordsInTheirPlace) {
    const KnownWords words({"친구처럼", "친구같이", "웃어요", "집처럼", "편하게", "의사가", "됐어요",
                            "의사를", "꽃처럼", "예뻐요", "저는", "꽃같이", "되고", "싶어요", "의사"});
    // The word looked up is the block joined to the text it touches: 친구 and 같이 give 친구같이, which is
    // known, while 친구를처럼 is not. Punctuation is left off, so "웃어요." is found as 웃어요. The second
    // and fourth items have the same text, and only the one answered "n" is reported.
    const json sentences = json::array({
        sentence(1, "친구{같이} 웃어요.", "n"),   // real word, wrong in context
        sentence(1, "친구{를처럼} 웃어요.", "n"), // a non-word
        sentence(1, "저는 의사를 됐어요.", "n"),  // no block: every word
        sentence(1, "친구{를처럼} 웃어요.", "y"), // only wrong items are distractors
    });
    // 쓰세요 is missing from the word set and still raises nothing, because only the blocks in "opt"
    // are looked up, not those of the answer.
    const json blocks = json::array({blockItem("B: {집처럼 }{편하게 }{쓰세요.}", "{집을처럼 }{의사를 }")});
    // An option passes if it forms known words in at least one blank. 로 되고 would give 꽃로 or 의사로,
    // and neither is known; 처럼 같이 gives 꽃처럼 but leaves 같이 as a separate word that the set lacks.
    const json dialogues = json::array({dialogue("A: 꽃{처럼} 예뻐요.\nB: 저는 의사{가 되고} 싶어요.",
                                                 "#처럼#가 되고#같이#를 되고#로 되고#처럼 같이")});
    Problems problems;
    checkDistractors(sentences, blocks, dialogues, 1, words, problems);
    const auto found = matching(problems, "not in the dictionary");
    std::vector<int> indices;
    for (const auto& p : found) {
        indices.push_back(p.index);
    }
    // The order is sentences, blocks, dialogues: record 1 of the first, then record 0 of the
    // second, then record 0 of the third for each of its two bad options.
    EXPECT_EQ(indices, (std::vector<int>{1, 0, 0, 0})) << describe(problems);
    EXPECT_NE(found[0].message.find("\"친구를처럼\""), std::string::npos);
    EXPECT_NE(found[1].message.find("\"집을처럼\""), std::string::npos) << "the opt block";
    // 같이 fits the first blank (꽃같이) and 를 되고 the second (의사를 되고): near misses. The other
    // two make a non-word in either blank.
    EXPECT_NE(found[2].message.find("option \"로 되고\""), std::string::npos) << describe(problems);
    EXPECT_NE(found[3].message.find("option \"처럼 같이\""), std::string::npos) << describe(problems);
}

TEST(DepthLevelTest, LongBlockLinesAndRealOptions) {
    const KnownWords words({"학교에", "가요", "학교를"});
    // One question with a right option, a wrong one made of real words, and a wrong one that
    // yields the unknown 학교엘를.
    json t0 = json::array({json{{"ch", 1}, {"type", 4}, {"ex", "학교{에} 가요."}, {"ans", "y"}},
                           json{{"ch", 1}, {"type", 4}, {"ex", "학교{를} 가요."}, {"ans", "n"}},
                           json{{"ch", 1}, {"type", 4}, {"ex", "학교{엘를} 가요."}, {"ans", "n"}}});
    json t1 = json::array({json{{"ch", 1}, {"type", 2}, {"a", "A: 뭐 해요?"}, {"b", "B: {밥을 }{먹어요.}"}},
                           json{{"ch", 1},
                                {"type", 2},
                                {"a", "A: 뭐 해요?"},
                                {"b", "B: {주말에 }{친구를 }{만나서 }{같이 }{밥을 }{먹었어요.}"}}});
    Problems problems;
    checkLevelTestDepth(json{{"t0", t0}, {"t1", t1}}, words, problems);
    // The total is asserted as well, so the six-block line and the real option 학교를 must pass. The
    // fixture is too small for a level test, yet no count is reported: that is left to
    // checkLevelTest.
    ASSERT_EQ(problems.size(), 2u) << describe(problems);
    EXPECT_EQ(matching(problems, "\"학교엘를\"").at(0).index, 2);
    EXPECT_EQ(matching(problems, "2 blocks").at(0).index, 0);
}

// The real dictionary: installed by scripts/setup, needed by the package check.
TEST(DepthDictionary, HunspellKoWithTheAllowList) {
    // The random suffix keeps test runs on the same machine from writing to each other's file.
    const auto allow = fs::temp_directory_path() / ("ov-allow-" + std::to_string(std::random_device{}()));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the dictionary reads the file. Two names share a line, separated by a space, and the rest
    // after '#' is a comment.
    std::ofstream(allow) << "# names\n민수 하영 # friends\n";
    auto dictionary = Dictionary::open(DEFAULT_DICTIONARY, allow);
    // Removed before the assertion, so a failed open leaves no file behind. 민수 and 하영 must still
    // be known afterwards, which means the allow list has to be read completely during open.
    fs::remove(allow);
    ASSERT_TRUE(dictionary.ok()) << dictionary.error().message;
    struct Case {
        std::string word;
        bool known;
    };
    // The unknown entries are wrongly built forms such as 만들으려고 beside the correct 만들려고, and the
    // bare stem 기다리.
    const Case cases[] = {{"먹었어요", true},  {"만들려고", true},      {"친구처럼", true},
                          {"놓쳤을", true},    {"만들으려고", false},   {"기다리", false},
                          {"했느라고", false}, {"따뜻하졌어요", false}, {"민수", true},
                          {"하영", true}};
    for (const auto& c : cases) {
        EXPECT_EQ((*dictionary)->knows(c.word), c.known) << c.word;
    }
    // An unusable dictionary path comes back as a failed result, not as an exception.
    EXPECT_FALSE(Dictionary::open("/nonexistent/ko", allow).ok());
}

// The package check holds only the listed lessons to the plan.
TEST(DepthPackage, OnlyListedLessonsAreHeldToThePlan) {
    const auto root = fs::temp_directory_path() / ("ov-depth-" + std::to_string(std::random_device{}()));
    auto write = [](const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    // Both lessons get identical files, so a difference in their problems can come only from the
    // list of lessons held to the plan.
    for (int lesson : {1, 2}) {
        const auto folder = root / "src" / ("lesson" + std::to_string(lesson));
        for (auto name : {"conversation_main", "conversation_en", "conversation_zh", "conversation_es",
                          "practice0", "practice1", "practice2"}) {
            write(folder / (std::string(name) + ".json"), "[]");
        }
        // One page breaks rules of both kinds: its missing comparison card matters to the plan,
        // its single example to the format rules as well.
        write(folder / "grammar.json", json::array({grammarEntry("다른 제목", "#하나", "")}).dump());
    }
    write(root / "plan" / "curriculum.md", PLAN);
    // Only lesson 2 is listed; lesson 1 serves as the comparison.
    write(root / "plan" / "depth-checked.txt", "2\n");
    auto depth = loadDepthPlan(root / "plan", DEFAULT_DICTIONARY);
    ASSERT_TRUE(depth.ok()) << depth.error().message;
    CheckOptions options;
    // The folder holds just two lessons, and the remaining ones must not be reported as missing.
    options.allowMissingLessons = true;
    options.depth = std::move(depth.value());
    const auto report = checkSources(root / "src", options);
    // The report is complete by now and does not need the folder, so the files can go before the
    // assertions run.
    fs::remove_all(root);

    // Collects lesson numbers in a set, so several problems of the same kind in one lesson count
    // once.
    auto lessonsWith = [&report](std::string_view text) {
        std::set<int> lessons;
        for (const auto& problem : matching(report.problems, text)) {
            lessons.insert(problem.lesson);
        }
        return lessons;
    };
    EXPECT_EQ(lessonsWith("no comparison card"), (std::set<int>{2})) << describe(report.problems);
    EXPECT_EQ(lessonsWith("the plan has no point"), (std::set<int>{2}))
        << "lesson 2 chapter 1 is not planned";
    EXPECT_EQ(lessonsWith("examples, expected at least 3"), (std::set<int>{1, 2}))
        << "format rules hold everywhere";
}

} // namespace
} // namespace content
