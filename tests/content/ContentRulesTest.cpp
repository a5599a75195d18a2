/*
 * Feeds the content checkers small JSON records built on the spot and inspects the problems they
 * report. Each checker receives the records, in most calls a lesson number, and a Problems list to
 * fill; the tests then select problems by a fragment of the message and read the index and file
 * from them. Message wording is therefore part of the contract, and rewording a message in a
 * checker means changing the fragment here. Fixtures are usually much smaller than a lesson, so
 * the cases that expect no problem look past the count rules. Tests share helpers but no state.
 */
#include "content/checker/ContentRules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace content {
namespace {

using nlohmann::json;

// The problems that mention `text`, ignoring the chapter-coverage ones a small fixture always has.
std::vector<Problem> matching(const Problems& problems, std::string_view text) {
    // A plain, case-sensitive substring search that keeps the order of the report, so element 0 is
    // the first matching problem. An empty `text` would match every problem.
    std::vector<Problem> found;
    for (const auto& problem : problems) {
        if (problem.message.find(text) != std::string::npos) {
            found.push_back(problem);
        }
    }
    return found;
}

// Small fixtures never reach the chapter counts of a real lesson; leave those problems out.
Problems withoutCounts(const Problems& problems) {
    Problems rest;
    for (const auto& problem : problems) {
        const auto& m = problem.message;
        // A problem is dropped as soon as one of these four fragments occurs in its message.
        // Whatever else a checker reports survives, so a new count rule with other wording needs
        // its fragment here, or the cases that expect no problem start to fail.
        if (m.find("expected at least") == std::string::npos &&
            m.find("has no records") == std::string::npos &&
            m.find("expected 8 to 12") == std::string::npos &&
            m.find("comparison card") == std::string::npos) {
            rest.push_back(problem);
        }
    }
    return rest;
}

// One formatted problem per line, meant to be streamed into an assertion. GoogleTest evaluates the
// streamed part only when the assertion fails, so passing tests don't pay for it.
std::string describe(const Problems& problems) {
    std::string out;
    for (const auto& problem : problems) {
        out += formatProblem(problem) + "\n";
    }
    return out;
}

// The closers are not symmetrical: <b> and <r> end with </f>, while <u> ends with its own </u>.
// That is why "<b>a</b>" is refused. In "<b>a<u>b</u></f>" each tag has its proper closer, and the
// text is still refused because one tag sits inside another.
TEST(ContentText, MarkupPairsAndNesting) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"<b>처럼</f> 예쁘다", true}, {"<u>북촌</u>에 가요. <b>-이 되다</f>", true},
        {"<r>focus</f>", true},       {"<b>open", false},
        {"closed</f>", false},        {"<b>a<u>b</u></f>", false},
        {"<b>a</b>", false},          {"<u>a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // markupError answers with the error text, and an empty answer means the markup is well
        // formed.
        EXPECT_EQ(markupError(c.text).empty(), c.ok) << markupError(c.text);
    }
}

TEST(ContentText, BlockLinesAndReachability) {
    // The prefix is everything before the first brace, including the speaker tag and the space.
    // Blocks keep their trailing spaces, which the later rules rely on.
    auto line = parseBlockLine("B: 네, {영화배우처럼 }{예쁘게 }{해 }{주세요.}");
    ASSERT_TRUE(line.error.empty());
    EXPECT_EQ(line.prefix, "B: 네, ");
    EXPECT_EQ(line.blocks, (std::vector<std::string>{"영화배우처럼 ", "예쁘게 ", "해 ", "주세요."}));
    EXPECT_FALSE(parseBlockLine("A: {가 } {요}").error.empty()) << "text between blocks";
    // Two more ways to fail: the last brace never closes, and a line has no block at all. The case
    // before them shows that even a single space between two blocks is an error.
    EXPECT_FALSE(parseBlockLine("A: {가 }{요").error.empty());
    EXPECT_FALSE(parseBlockLine("A: 블록 없음").error.empty());

    // Four blocks make the sentence and the fifth, 만나려고, is a distractor. The third argument is
    // the exact number of blocks to use, so the same sentence is reachable with 4 and not with 3.
    // The last check builds its sentence with the distractor: reachable means that the blocks can
    // spell it, not that it is the right answer.
    const std::vector<std::string> offered{"내일 ", "친구와 ", "만나기로 ", "했어요.", "만나려고 "};
    EXPECT_TRUE(isReachable("친구와 내일 만나기로 했어요.", offered, 4));
    EXPECT_FALSE(isReachable("친구와 내일 만나기로 했어요.", offered, 3)) << "needs exactly four blocks";
    EXPECT_FALSE(isReachable("친구와 친구와 만나기로 했어요.", offered, 4)) << "a block is used once";
    EXPECT_TRUE(isReachable("친구와내일만나려고했어요.", offered, 4)) << "spacing never matters";
}

TEST(ContentText, ChapterNumbersAndItems) {
    // A chapter may be a number or a string of digits. 0 stands for "no usable chapter", both when
    // the text is not a number and when the field is absent.
    EXPECT_EQ(chapterOf(json{{"ch", 3}}), 3);
    EXPECT_EQ(chapterOf(json{{"ch", "3"}}), 3);
    EXPECT_EQ(chapterOf(json{{"ch", "x"}}), 0);
    EXPECT_EQ(chapterOf(json::object()), 0);
    // The marker starts an item instead of separating two, so 앞, which stands before the first
    // marker, is dropped. The line break stays part of its item. Text without a marker gives an
    // empty list, not one item.
    EXPECT_EQ(splitItems("앞#하나\n#둘", '#'), (std::vector<std::string>{"하나\n", "둘"}));
    EXPECT_TRUE(splitItems("없음", '#').empty());
}

// Fills "cor" only when the answer is "n", so a wrong sentence built here already satisfies the
// correction rule. `code` is a json value because a case needs the text "x" as well as page
// numbers.
json item0(int type, std::string ex, std::string ans, json code = 1) {
    return json{{"ch", 1},      {"type", type}, {"ex", ex}, {"ans", ans}, {"cor", ans == "n" ? "{고침}" : ""},
                {"code", code}, {"img", ""}};
}

TEST(ContentPractice0, QuestionRules) {
    // Chapter 1 with two grammar pages: code 1 is accepted, code 3 lies beyond them.
    const GrammarPages pages{{1, 2}};
    struct Case {
        std::string name;
        json items;
        std::string problem; // empty: no rule problem expected
    };
    // The items of one case are judged together as one question. Apart from the block, both
    // sentences of the valid pair read "친구 웃어요."; replacing 친구 with 동생 in one of them breaks that
    // rule. The last case is written out by hand because item0 would supply the correction whose
    // absence it tests.
    const Case cases[] = {
        {"valid kind-4 question",
         json::array({item0(4, "친구{처럼} 웃어요.", "y"), item0(4, "친구{같이} 웃어요.", "n")}), ""},
        {"kind-2 needs one block", json::array({item0(2, "{친구}{처럼} 웃어요.", "n")}), "exactly one block"},
        {"items differ outside the block",
         json::array({item0(4, "친구{처럼} 웃어요.", "y"), item0(4, "동생{같이} 웃어요.", "n")}),
         "differ outside the block"},
        {"two right options", json::array({item0(1, "의사가 됐어요.", "y"), item0(1, "의사로 됐어요.", "y")}),
         "2 right options"},
        {"code beyond the chapter's pages", json::array({item0(1, "의사가 됐어요.", "y", 3)}),
         "names no grammar"},
        {"code x names no page", json::array({item0(3, "의사가 돼요.", "n", "x")}), ""},
        {"wrong sentence without correction",
         json::array({json{{"ch", "1"}, {"type", 3}, {"ex", "a"}, {"ans", "n"}, {"cor", ""}, {"code", 1}}}),
         "needs its correction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problems problems;
        checkPractice0(c.items, 1, pages, problems);
        // The two branches differ in strictness. A valid case must leave nothing once the count
        // rules are filtered out, while a faulty one needs at least one problem with the expected
        // fragment and may raise others too.
        if (c.problem.empty()) {
            EXPECT_TRUE(withoutCounts(problems).empty()) << describe(problems);
        } else {
            EXPECT_FALSE(matching(problems, c.problem).empty()) << describe(problems);
        }
    }
}

TEST(ContentPractice1, BlocksAndAlternatives) {
    // With type 1 the blocks are in A's line, and B's line is an ordinary reply without braces.
    auto item = [](std::string a, std::string alt, std::string opt) {
        return json{{"ch", 1},    {"type", 1},  {"a", a},   {"b", "B: 좋아요."},
                    {"alt", alt}, {"opt", opt}, {"img", ""}};
    };
    struct Case {
        std::string name;
        json item;
        std::string problem;
    };
    // The valid "alt" reorders the answer's own blocks, whereas 친구하고 is not among the offered ones
    // and so cannot be built. Each block but the last needs a trailing space, as 내일 shows in the
    // third case. The distractor 친구와 counts as equal to the answer block although it lacks that
    // space. An empty "alt" or "opt" is allowed.
    const Case cases[] = {
        {"alt from the offered blocks",
         item("A: {내일 }{친구와 }{만나기로 }{했어요.}", "{친구와 }{내일 }{만나기로 }{했어요.}",
              "{만나려고 }"),
         ""},
        {"alt not buildable",
         item("A: {내일 }{친구와 }{만나기로 }{했어요.}", "{친구하고 }{내일 }{만나기로 }{했어요.}", ""),
         "cannot be built"},
        {"missing trailing space", item("A: {내일}{친구와 }{만나기로 }{했어요.}", "", ""), "trailing space"},
        {"distractor equals an answer block", item("A: {내일 }{친구와 }{만나기로 }{했어요.}", "", "{친구와}"),
         "equals a block"},
        {"broken opt", item("A: {내일 }{친구와 }{만나기로 }{했어요.}", "", "{만나려고 "), "\"opt\""},
        {"too few blocks", item("A: {내일 }{봐요.}", "", ""), "expected 3 to 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problems problems;
        checkPractice1(json::array({c.item}), 1, problems);
        if (c.problem.empty()) {
            EXPECT_TRUE(withoutCounts(problems).empty()) << describe(problems);
        } else {
            EXPECT_FALSE(matching(problems, c.problem).empty()) << describe(problems);
        }
    }
}

TEST(ContentPractice2, BlanksAndOptions) {
    // Six options, each introduced by '#'. The particle variants 이 되고 and 가 되고 are separate
    // options.
    auto item = [](std::string a) {
        return json{{"ch", 1}, {"a", a}, {"ex", "#처럼#같이#만큼#이 되고#가 되고#를 되고"}, {"img", ""}};
    };
    Problems good;
    checkPractice2(json::array({item("A: 꽃{처럼} 예뻐요.\nB: 저는 의사{가 되고} 싶어요.")}), 1, good);
    // Only the two rules under test are looked at here, so count problems caused by the single
    // record don't matter.
    EXPECT_TRUE(matching(good, "blank").empty()) << describe(good);
    EXPECT_TRUE(matching(good, "among the options").empty()) << describe(good);

    Problems twoOnALine;
    checkPractice2(json::array({item("A: 꽃{처럼} {같이}\nB: 네.")}), 1, twoOnALine);
    EXPECT_FALSE(matching(twoOnALine, "more than one blank").empty()) << describe(twoOnALine);

    Problems notOffered;
    // An answer must equal an option as written. "이/가 되고" is not expanded into 이 되고 and 가 되고, so
    // it is reported although both of these are offered.
    checkPractice2(json::array({item("A: 꽃{처럼} 예뻐요.\nB: 의사{이/가 되고} 싶어요.")}), 1, notOffered);
    ASSERT_EQ(matching(notOffered, "not among the options").size(), 1u) << describe(notOffered);
    // The index is the zero-based position of the record in its array.
    EXPECT_EQ(matching(notOffered, "not among")[0].index, 0);

    Problems untagged;
    // The space before the colon in "A :" is enough to lose the speaker tag.
    checkPractice2(json::array({item("A : 꽃{처럼} 예뻐요.\nB: 의사{가 되고} 싶어요.")}), 1, untagged);
    EXPECT_FALSE(matching(untagged, "no speaker tag").empty()) << describe(untagged);
}

// The two damaged items the practice screen only shows (and counts wrong) are refused here, in
// every file that holds them.
TEST(ContentDamagedItems, AFillInLineWithTwoBlanksIsRefused) {
    // All three answers are among the options and B's line has just one blank, so the second blank
    // in A's line is what gets refused, and it is reported once.
    const json items = json::array({json{{"ch", 1},
                                         {"a", "A: 꽃{처럼} 예쁜 {같이}.\nB: 의사{가 되고} 싶어요."},
                                         {"ex", "#처럼#같이#가 되고#만큼#이 되고#를 되고"},
                                         {"img", ""}}});
    Problems problems;
    checkPractice2(items, 1, problems);
    ASSERT_EQ(matching(problems, "more than one blank").size(), 1u) << describe(problems);
    EXPECT_EQ(matching(problems, "more than one blank")[0].index, 0);
}

TEST(ContentDamagedItems, ABlockLineWithoutBracesIsRefused) {
    // In B's line (type 2) or A's (any other type), and in the level test's block items.
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        // The line without braces goes into the field that the type reads as blocks. The other
        // line has no braces either, so finding exactly one problem also shows that the partner
        // line is not parsed for blocks.
        const json item = {{"ch", 1},
                           {"type", type},
                           {"a", type == 2 ? "A: 뭐 해요?" : "A: 블록이 없어요."},
                           {"b", type == 2 ? "B: 블록이 없어요." : "B: 네."},
                           {"alt", ""},
                           {"opt", "{하나 }"},
                           {"img", ""}};
        Problems problems;
        checkPractice1(json::array({item}), 1, problems);
        EXPECT_EQ(matching(problems, "block line: no blocks").size(), 1u) << describe(problems);
    }
    json t0 = json::array();
    // Seven questions of two options each, one right and one wrong, together with the three block
    // items below, form a complete level test.
    for (int i = 0; i < 7; ++i) {
        t0.push_back(json{{"ch", 1}, {"type", 4}, {"ex", "학교{에} 가요."}, {"ans", "y"}});
        t0.push_back(json{{"ch", 1}, {"type", 4}, {"ex", "학교{를} 가요."}, {"ans", "n"}});
    }
    json t1 = json::array();
    for (int i = 0; i < 3; ++i)
        t1.push_back(json{{"ch", 1}, {"type", 2}, {"a", "A: 뭐 해요?"}, {"b", "B: {밥을 }{먹어요.}"}});
    // Only the last block item is damaged. The index expected further down is 2, its place within
    // "t1"; the fourteen records of "t0" are not counted in.
    t1[2]["b"] = "B: 밥을 먹어요.";
    Problems level;
    checkLevelTest(json{{"t0", t0}, {"t1", t1}}, level);
    ASSERT_EQ(matching(level, "block line: no blocks").size(), 1u) << describe(level);
    EXPECT_EQ(matching(level, "block line: no blocks")[0].index, 2);
}

TEST(ContentTranslation, LinesUpWithTheMainFile) {
    // Only the first line has a variant in "alt", and the chapters run 1, 1, 2. The faulty
    // translations below each break one of these facts.
    const json main = json::array(
        {json{{"ch", 1}, {"dlg", "다니엘 씨, 안녕하세요."}, {"alt", "안나 씨, 안녕하세요."}},
         json{{"ch", 1}, {"dlg", "네."}, {"alt", ""}}, json{{"ch", 2}, {"dlg", "좋아요."}, {"alt", ""}}});
    const json good = json::array({json{{"ch", 1}, {"dlg", "Hello, Daniel."}, {"alt", "Hello, Anna."}},
                                   json{{"ch", 1}, {"dlg", "Yes."}, {"alt", ""}},
                                   json{{"ch", 2}, {"dlg", "Good."}, {"alt", ""}}});
    json agreeing = good;
    agreeing[1]["alt"] = "Sí, cansada."; // a variant the Korean line does not need
    // The variant rule works in one direction: a translation may add an "alt" where the main file
    // has none, but may not leave one out where the main file has it.
    Problems none;
    checkTranslation(main, agreeing, "conversation_es.json", 1, none);
    EXPECT_TRUE(none.empty()) << describe(none);

    struct Case {
        std::string name;
        json translated;
        std::string problem;
        int index;
    };
    json shifted = good;
    // Two lines remain against three in the main file. The problem concerns the file as a whole,
    // so its index is -1 instead of a record's position.
    shifted.erase(1);
    json wrongChapter = good;
    wrongChapter[2]["ch"] = 1;
    json missingAlt = good;
    missingAlt[0]["alt"] = "";
    json markup = good;
    // This markup would pass markupError, since <b> is closed by </f>. A translation must be plain
    // text, so well-formed tags are refused too.
    markup[1]["dlg"] = "<b>Yes</f>.";
    const Case cases[] = {{"one line missing", shifted, "the main file has 3", -1},
                          {"chapter out of place", wrongChapter, "chapter differs", 2},
                          {"female variant missing", missingAlt, "the translation none", 0},
                          {"markup in a translation", markup, "plain text", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problems problems;
        checkTranslation(main, c.translated, "conversation_en.json", 1, problems);
        auto found = matching(problems, c.problem);
        // The size must be asserted before found[0] is read, because an ASSERT ends the test when
        // the list is empty. Exactly one match also rules out the same fault being reported for
        // neighbouring lines.
        ASSERT_EQ(found.size(), 1u) << describe(problems);
        EXPECT_EQ(found[0].index, c.index);
        EXPECT_EQ(found[0].file, "conversation_en.json");
    }
}

TEST(ContentGrammarAndConversation, RecordRules) {
    auto entry = [](int ch) {
        return json{{"ch", ch},
                    {"title", "처럼"},
                    {"desc", "<b>처럼</f>"},
                    {"ex", "#하나#둘#셋"},
                    {"ex_end", "$"},
                    {"ref", ""},
                    {"acc", ""},
                    {"sub_desc", ""},
                    {"sub_ex", ""},
                    {"sub_ex_end", ""},
                    {"sub_ref", ""},
                    {"sub_acc", ""}};
    };
    // Chapter 1 gets its two entries and chapter 2 only one, which yields the single "1 grammar
    // entries, expected 2".
    json grammar = json::array({entry(1), entry(1), entry(2)});
    // A missing field is a fault, an empty one is not: the other two entries have "sub_ref" as
    // empty text and raise nothing.
    grammar[1].erase("sub_ref");
    grammar[1]["sub_desc"] = "<b>같이</f>";
    grammar[2]["ex"] = "#하나#둘";
    Problems problems;
    checkGrammar(grammar, 1, problems);
    EXPECT_EQ(matching(problems, "lacks the text field \"sub_ref\"").size(), 1u) << describe(problems);
    EXPECT_EQ(matching(problems, "1 grammar entries, expected 2").size(), 1u) << describe(problems);
    EXPECT_EQ(matching(problems, "2 examples").size(), 1u) << describe(problems);
    EXPECT_EQ(matching(problems, "chapter has no records").size(), 6u) << "chapters 3 to 8 of lesson 1";

    auto line = [](std::string spk, std::string ani) {
        return json{{"ch", 1},   {"spk", spk}, {"dlg", "<u>북촌</u>이에요."},
                    {"alt", ""}, {"ani", ani}, {"img", ""}};
    };
    // The first line is acceptable in both speaker and animation, the second in neither. Exactly
    // one match for each fault shows that 유저 and "hello2" pass.
    json conversation = json::array({line("유저", "hello2"), line("손님", "wave")});
    Problems lines;
    checkConversation(conversation, 1, lines);
    EXPECT_EQ(matching(lines, "\"손님\" has no costume").size(), 1u) << describe(lines);
    auto animation = matching(lines, "\"wave\"");
    ASSERT_EQ(animation.size(), 1u) << describe(lines);
    EXPECT_EQ(animation[0].index, 1);
    EXPECT_EQ(matching(lines, "2 lines, expected 8 to 12").size(), 1u);
    EXPECT_TRUE(matching(lines, "info term").empty());
}

TEST(ContentLevelTest, CountsAndQuestions) {
    json t0 = json::array();
    for (int i = 0; i < 7; ++i) {
        t0.push_back(json{{"ch", 1}, {"type", 4}, {"ex", "학교{에} 가요."}, {"ans", "y"}});
        t0.push_back(json{{"ch", 1}, {"type", 4}, {"ex", "학교{를} 가요."}, {"ans", "n"}});
    }
    json t1 = json::array();
    for (int i = 0; i < 3; ++i) {
        t1.push_back(json{{"ch", 1}, {"type", 2}, {"a", "A: 뭐 해요?"}, {"b", "B: {밥을 }{먹어요.}"}});
    }
    // The fixture has the full size of a level test, so the list must be entirely empty, without
    // the count filter used for the practice files.
    Problems good;
    checkLevelTest(json{{"t0", t0}, {"t1", t1}}, good);
    EXPECT_TRUE(good.empty()) << describe(good);

    // The first pair now has two "y" answers, and "t1" shrinks from three items to two. Each fault
    // must be found once, so the six untouched pairs may not be blamed.
    t0[1]["ans"] = "y";
    t1.erase(0);
    Problems bad;
    checkLevelTest(json{{"t0", t0}, {"t1", t1}}, bad);
    EXPECT_EQ(matching(bad, "2 right options").size(), 1u) << describe(bad);
    EXPECT_EQ(matching(bad, "expected 3").size(), 1u) << describe(bad);
}

TEST(ContentRules, WrongTypesAreReportedNotThrown) {
    // The first record has a valid chapter but wrong JSON types in its other fields, so it can get
    // past the chapter check. After it come a fractional chapter, a plain string and an array.
    // nlohmann::json throws when a value is converted to an unsuitable type, so a checker has to
    // test the type before reading.
    const json odd = json::array({json{{"ch", 1},
                                       {"type", "2"},
                                       {"ex", 5},
                                       {"ans", true},
                                       {"a", json::array()},
                                       {"b", nullptr},
                                       {"alt", 1},
                                       {"opt", json::object()},
                                       {"code", "1"}},
                                  json{{"ch", 1.5}}, json("not a record"), json::array()});
    const GrammarPages pages{{1, 2}};
    Problems problems;
    // One block covers all the calls, so an exception in an early checker also skips those after
    // it. The last checkLevelTest call gets an array where an object with "t0" and "t1" is
    // expected.
    EXPECT_NO_THROW({
        checkGrammar(odd, 1, problems);
        checkConversation(odd, 1, problems);
        checkTranslation(odd, odd, "conversation_zh.json", 1, problems);
        checkPractice0(odd, 1, pages, problems);
        checkPractice1(odd, 1, problems);
        checkPractice2(odd, 1, problems);
        checkInfo(odd, problems);
        checkLevelTest(json{{"t0", odd}, {"t1", odd}}, problems);
        checkLevelTest(odd, problems);
        (void)picturesOf(odd, odd, 1);
    });
    // The list holds the problems of all the checkers above, so these lines prove that each kind
    // of fault was reported, not which checker did it.
    EXPECT_FALSE(matching(problems, "is not a record").empty()) << describe(problems);
    EXPECT_FALSE(matching(problems, "has no chapter number").empty()) << describe(problems);
    EXPECT_FALSE(matching(problems, "\"type\" must be a number").empty()) << describe(problems);
}

} // namespace
} // namespace content
