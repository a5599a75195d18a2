// ContentRules: the format rules of the lesson content files, one function per file kind.
// Each rule appends what it finds to a problem list; nothing here reads files (see ContentCheck.h).
#pragma once

#include "protocol/Limits.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace content {

using protocol::CHAPTERS_PER_LESSON;
using protocol::LESSON_COUNT;

// Animations that both the avatar and the partner skeletons hold.
inline constexpr std::array<std::string_view, 10> ANIMATIONS{
    "normal", "hello2", "question", "happy", "surprise", "think", "nod", "point", "sad", "thanks"};

inline constexpr std::string_view LEARNER_SPEAKER = "유저";

struct Problem {
    std::string file;
    int lesson = 0;  // from 1; 0 when the problem is not about one lesson
    int chapter = 0; // from 1; 0 when not about one chapter
    int index = -1;  // position in the lesson's array; -1 when not about one record
    std::string message;
};

using Problems = std::vector<Problem>;

// "practice0.json: lesson 1, chapter 3, index 4: ..."
[[nodiscard]] std::string formatProblem(const Problem& problem);

// Grammar pages per chapter of one lesson, from its grammar file: chapter -> page count.
using GrammarPages = std::map<int, int>;

// Pictures named by the content of one chapter, for the art list and the package check.
struct ChapterPictures {
    int lesson = 0;
    int chapter = 0;
    std::string file;
    int index = -1;
    std::string name;
};

// Collects problems of one file and lesson so that each rule states only the chapter and index.
class Reporter {
public:
    Reporter(Problems& problems, std::string_view file, int lesson)
        : _problems(problems)
        , _file(file)
        , _lesson(lesson) {}

    void add(int chapter, int index, std::string message) const {
        _problems.push_back(Problem{_file, _lesson, chapter, index, std::move(message)});
    }

private:
    Problems& _problems;
    std::string _file;
    int _lesson;
};

// --- text helpers shared by the rules and their tests ---

// A text field, or empty when it is absent or of another type (reported elsewhere).
[[nodiscard]] std::string textOf(const nlohmann::json& record, std::string_view field);
// A whole-number field, or `fallback` when it is absent or of another type (reported elsewhere).
[[nodiscard]] int intOf(const nlohmann::json& record, std::string_view field, int fallback = 0);
// Records of each chapter ("ch" 0 for those without one), with their positions in the array.
[[nodiscard]] std::map<int, std::vector<std::size_t>> byChapter(const nlohmann::json& records);

// A "ch" value: a number, or a text that holds one. Returns 0 when it is neither.
[[nodiscard]] int chapterOf(const nlohmann::json& record);

// Items of a "#" list: text before the first "#" belongs to no item.
[[nodiscard]] std::vector<std::string> splitItems(std::string_view text, char mark);

// Empty when the highlight and underline marks open and close in pairs and do not nest.
[[nodiscard]] std::string markupError(std::string_view text);

// Empty when every "{" is closed by a "}" before the next "{".
[[nodiscard]] std::string braceError(std::string_view text);

// The blocks of a word-block line's middle part (or of an "opt" text), braces removed. Empty
// optional-like result is signalled by the error text.
struct BlockLine {
    std::string prefix;
    std::string suffix;
    std::vector<std::string> blocks;
    std::string error;
};
[[nodiscard]] BlockLine parseBlockLine(std::string_view line);
[[nodiscard]] BlockLine parseBlocks(std::string_view text); // blocks only, no prefix or suffix

// Whether `answer` (whitespace ignored) can be built from exactly `count` of the offered blocks.
[[nodiscard]] bool isReachable(std::string_view answer, const std::vector<std::string>& offered, int count);

[[nodiscard]] std::string withoutWhitespace(std::string_view text);

// --- the rules; `lesson` counts from 1 ---

void checkGrammar(const nlohmann::json& entries, int lesson, Problems& problems);
[[nodiscard]] GrammarPages grammarPages(const nlohmann::json& entries);

// `file` is the lesson-keyed object of conversation_main.json.
void checkConversation(const nlohmann::json& lines, int lesson, Problems& problems);
void checkTranslation(const nlohmann::json& mainLines, const nlohmann::json& translated,
                      std::string_view file, int lesson, Problems& problems);

void checkPractice0(const nlohmann::json& items, int lesson, const GrammarPages& pages, Problems& problems);
void checkPractice1(const nlohmann::json& items, int lesson, Problems& problems);
void checkPractice2(const nlohmann::json& items, int lesson, Problems& problems);

void checkInfo(const nlohmann::json& records, Problems& problems);
void checkLevelTest(const nlohmann::json& test, Problems& problems);

// Which chapters an array of one lesson covers must be exactly 1..CHAPTERS_PER_LESSON.
void checkChapterCoverage(const nlohmann::json& records, std::string_view file, int lesson,
                          Problems& problems);

// Picture names of a lesson: "img" of the conversation, "acc" and "sub_acc" of the grammar.
[[nodiscard]] std::vector<ChapterPictures> picturesOf(const nlohmann::json& grammar,
                                                      const nlohmann::json& conversation, int lesson);
// Lower-case ascii letters, digits and "_" only.
[[nodiscard]] bool isPictureName(std::string_view name);

} // namespace content
