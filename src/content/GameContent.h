// The quiz game's content: its O/X questions, taken from the sentence items of the practice file,
// and the explanation shown when a game is lost. Display-free and const once built.
#pragma once

#include "src/content/StudyContent.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

struct GameQuestion {
    std::string text; // the sentence, its braced expression in the focus colour
    std::string ans;  // "y" when the sentence is right as written, "n" when it is wrong
    int ch = 0;       // chapter, from 1
    int index = 0;    // the item's position among its chapter's items in the file, from 0; -1: none
    // The grammar page the question exercises, from 1 among the chapter's pages; none for "x".
    std::optional<int> code;
    std::string cor; // the corrected sentence (braces around the correction), a remark, or ""

    // O is right for "y", X for "n"; any other `ans` is never right.
    [[nodiscard]] bool isRight(bool answeredO) const;
};

class GameContent {
public:
    static constexpr int MAX_QUIZ_NUM = 3;
    // The focus orange #f19143 and key blue #54a6bb darkened for reading on white (as the app's
    // text colours are).
    static constexpr const char* FOCUS_OPEN = "<font color=\"#b95a0e\">";
    static constexpr const char* FOCUS_COLOR = "b95a0e";
    static constexpr const char* KEY_COLOR = "397d8f";
    static constexpr const char* KEY_OPEN = "<font color='#397d8f'>";
    static constexpr const char* WRONG_MARK = " (<font color='#b95a0e'>X</font>)";
    static constexpr const char* RIGHT_MARK = " (<font color='#397d8f'>O</font>)";
    static constexpr const char* ARROW = " → ";
    // A `cor` holding this is a remark on a sentence that is correct as written: no mark follows.
    static constexpr const char* REMARK_WORD = "정문이나";

    // The lesson (from 0) a stage (0-9) is played with: two stages per lesson.
    [[nodiscard]] static int lessonOf(int stage) { return stage / 2; }
    // The chapters, from 1, whose items a stage asks: 1-4 for a lesson's first stage, 4-8 for its
    // second; chapter 4 serves both.
    [[nodiscard]] static std::pair<int, int> chapterRange(int stage);

    // Every question of the stage's lesson and chapters, in file order; `practice0` is the whole
    // sentence-item file. Items that are not records are passed over.
    [[nodiscard]] static std::vector<GameQuestion> questions(const nlohmann::json& practice0, int stage);
    // The item's sentence as shown: "{" opens the focus colour and "}" closes it.
    [[nodiscard]] static std::string questionText(std::string_view ex);

    // The explanation of the question a game ended on: a corrected sentence under
    // `wrongSentence`, or the sentence itself under `rightSentence` when `cor` is at most one
    // character long.
    [[nodiscard]] static std::string explanation(const GameQuestion& question, std::string_view wrongSentence,
                                                 std::string_view rightSentence);

    // The grammar page a question exercises, among the lesson's entries; none for code "x" or a
    // position the chapter does not have.
    [[nodiscard]] static std::optional<GrammarEntry>
    grammarPage(const std::vector<GrammarEntry>& lessonEntries, const GameQuestion& question);
};

} // namespace app
