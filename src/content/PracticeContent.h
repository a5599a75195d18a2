// The practice content models: sentence-choice questions (practice0 and the level test's "t0"),
// word-block items (practice1, "t1") and fill-in dialogues (practice2), built from the content
// files' items and const afterwards. Reading is lenient: a field of the wrong kind reads as empty,
// so a damaged item is shown (and counts wrong) rather than ending the practice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

// One sentence-choice question: a run of consecutive items of one `type`.
struct ChoiceQuestion {
    // The question kinds of `type`: pick the right sentence; the expression that does not fit the
    // blank; the wrong sentence; the expression that fits the blank best.
    static constexpr int PICK_RIGHT = 1;
    static constexpr int NOT_FITTING = 2;
    static constexpr int PICK_WRONG = 3;
    static constexpr int FITS_BEST = 4;
    // The blank of kinds 2 and 4: twenty spaces between parentheses.
    static constexpr const char* BLANK = "(                    )";

    struct Option {
        std::string text;
        bool isCorrect = false; // the item qualifies as the answer the kind asks for
    };

    int kind = PICK_RIGHT;
    // The position of the question's first item among the items it was built from.
    std::size_t firstItem = 0;
    // The first item's sentence with its block replaced by BLANK (kinds 2 and 4), else empty.
    std::string blankSentence;
    std::vector<Option> options;

    // A question in which no item qualifies is always answered wrong.
    [[nodiscard]] bool isRight(int choice) const;
    // Kinds 2 and 4 offer the items' block texts and show the blank sentence.
    [[nodiscard]] static bool offersBlocks(int kind) { return kind == NOT_FITTING || kind == FITS_BEST; }
    [[nodiscard]] bool offersBlocks() const { return offersBlocks(kind); }
    // The title of the kind, "다음 중 옳은 문장은?" and the three others.
    [[nodiscard]] static std::string titleOf(int kind);
};

// One word-block item: a two-line dialogue whose block line the learner rebuilds from blocks.
struct BlockItem {
    bool blocksInB = false;            // `type` 2: the blocks stand in B's line, A's line is the prompt
    std::string otherLine;             // the line shown as text: A's prompt or B's reply
    std::string prefix;                // the block line before its first "{"
    std::string suffix;                // after its last "}"
    std::string answer;                // the blocks' text as the correct line reads
    int exNum = 0;                     // the blocks the answer needs: the "}" of the block line
    std::vector<std::string> accepted; // answers with all whitespace removed
    std::vector<std::string> blocks;   // offered: the line's blocks, then `opt`, authored order
    bool hasPicture = false;

    // Right when the line, whitespace removed, equals one of the accepted answers.
    [[nodiscard]] bool isRight(std::string_view answerLine) const;
};

// One fill-in dialogue: lines with at most one blank each, and the options for every blank.
struct FillInItem {
    static constexpr const char* BLANK_SPACES = "            "; // twelve, between "[" and "]"

    enum class Speaker { None, A, B };

    struct Line {
        std::string before; // the shown text before the blank (the whole line without one)
        std::string after;  // after the blank
        Speaker speaker = Speaker::None;
        int blank = -1; // position among the item's blanks, from 0; -1 for a line without one

        // The line as shown, "[" + filling + "]" in place of the blank.
        [[nodiscard]] std::string shown(std::string_view filling = BLANK_SPACES) const;
    };

    std::vector<Line> lines;
    std::vector<std::string> correctAns; // per blank, "{...}" as written
    std::vector<std::string> options;    // `ex` cut at "#", authored order
    bool hasPicture = false;

    [[nodiscard]] int blankCount() const { return static_cast<int>(correctAns.size()); }
    // Right when every chosen answer ("{" + option + "}") equals its blank's, letter for letter.
    [[nodiscard]] bool isRight(const std::vector<std::string>& chosen) const;
};

class PracticeContent {
public:
    static constexpr std::size_t QUESTION_RUN = 3;   // sentence-choice items per question, at most
    static constexpr std::size_t LEVEL_TEST_RUN = 2; // in the level test

    // The lesson's array of a practice file ("ls" + lesson, lesson from 1); empty when absent.
    static const nlohmann::json& lessonItems(const nlohmann::json& file, int lesson);
    // The items of the chapter (from 1), in file order; `ch` is compared by numeric value.
    static std::vector<const nlohmann::json*> chapterItems(const nlohmann::json& file, int lesson,
                                                           int chapter);
    // Whether the lesson's array holds an item of the chapter.
    static bool checkChapterData(const nlohmann::json& file, int lesson, int chapter);

    // Questions of runs of one `type`, at most `run` items long.
    static std::vector<ChoiceQuestion> choiceQuestions(const std::vector<const nlohmann::json*>& items,
                                                       std::size_t run = QUESTION_RUN);
    static BlockItem blockItem(const nlohmann::json& item);
    static FillInItem fillInItem(const nlohmann::json& item);

    // All items of an array, for the level test's parts.
    static std::vector<const nlohmann::json*> allItems(const nlohmann::json& array);
    // `text` without any whitespace.
    static std::string withoutWhitespace(std::string_view text);

    // A field of an item, read leniently: a text (empty when absent or not text), and a number or
    // the text of one ("3"), none otherwise.
    static std::string textField(const nlohmann::json& item, const char* field);
    static std::optional<double> numberField(const nlohmann::json& item, const char* field);
};

} // namespace app
