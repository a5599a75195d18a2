// DepthRules: what a rewritten lesson owes the course plan (content/curriculum.md): the planned
// titles, six correct examples with a dialogue and an O/X pair, a comparison card with the planned
// point, forms that are quoted where a particle follows them, enough exercises per point, and
// distractors that are real words. Lessons are held to these rules once they are listed in
// content/depth-checked.txt.
#pragma once

#include "content/checker/ContentRules.h"
#include "engine/core/Result.h"

#include <memory>
#include <optional>

namespace content {

inline constexpr int MIN_CORRECT_EXAMPLES = 6;
inline constexpr int MIN_SENTENCE_ITEMS_PER_POINT = 6;
inline constexpr int MIN_BLOCK_ITEMS_PER_POINT = 2;
inline constexpr int MIN_BLANKS_PER_POINT = 1;
inline constexpr int MIN_LEVEL_TEST_BLOCKS = 5;

// One row of the plan's points table.
struct PlannedPoint {
    int lesson = 0;
    int chapter = 0;
    int page = 0; // the grammar page within the chapter, from 1
    std::string title;
    std::vector<std::string> forms;        // what marks the point in a practice answer
    std::vector<std::string> comparedWith; // the card names one of these
};
using Syllabus = std::vector<PlannedPoint>;

// Reads the rows "| L.C.P | title | forms | compared with |" of the plan; other lines are prose.
[[nodiscard]] engine::Result<Syllabus> readSyllabus(std::string_view markdown);

// The spans [begin, end) of `text` (in code points, braces dropped, whitespace runs as one space)
// where `form` matches. In a form a space matches one space and a lone final consonant (ㄹ, ㄴ,
// ㅆ, ...) matches a syllable that ends in it, so "ㄹ 뻔했" matches "탈 뻔했어요" and "잃을 뻔했다".
[[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> formMatches(std::string_view text,
                                                                           std::string_view form);

// The pages (from 1) of the chapter's points that `text` exercises. A match that lies inside a
// longer match of another point does not count ("왔더니" is -았/었더니, not -더니).
[[nodiscard]] std::set<int> pagesExercised(std::string_view text,
                                           const std::vector<const PlannedPoint*>& points);

// Words a dictionary should know in `text`: braces and surrounding punctuation dropped; tokens with
// Latin letters or digits (N서울타워, 30%) are skipped.
[[nodiscard]] std::vector<std::string> dictionaryWords(std::string_view text);

// The words that overlap the braced block of `text` (one block), with the block in place:
// "친구{처럼} 웃어요" gives "친구처럼".
[[nodiscard]] std::vector<std::string> wordsAroundBlock(std::string_view text);

// Tells real Korean words from non-words.
class WordChecker {
public:
    virtual ~WordChecker() = default;
    [[nodiscard]] virtual bool knows(const std::string& word) const = 0;
};

// Which lessons the depth rules hold, with what they need.
struct DepthPlan {
    Syllabus syllabus;
    std::set<int> lessons;
    bool levelTest = false;
    std::shared_ptr<const WordChecker> words; // null when the dictionary could not be opened
    std::string wordsError;                   // why, reported once when a rule needs it
};

// --- the rules; `lesson` counts from 1 ---

void checkGrammarDepth(const nlohmann::json& entries, int lesson, const Syllabus& syllabus,
                       Problems& problems);

// Exercise counts per point of every chapter of the lesson.
void checkPracticeDepth(const nlohmann::json& sentences, const nlohmann::json& blocks,
                        const nlohmann::json& dialogues, int lesson, const Syllabus& syllabus,
                        Problems& problems);

// Every distractor a real word: wrong sentence items, "opt" blocks, fill-in options that answer
// no blank (each tried in every blank of its dialogue).
void checkDistractors(const nlohmann::json& sentences, const nlohmann::json& blocks,
                      const nlohmann::json& dialogues, int lesson, const WordChecker& words,
                      Problems& problems);

void checkLevelTestDepth(const nlohmann::json& test, const WordChecker& words, Problems& problems);

// Outside quotes, a form (a highlight or a word that starts with "-", or a form the plan names)
// directly followed by Hangul reads as one garbled word ("-지 말래요예요"). Returns each one.
[[nodiscard]] std::vector<std::string> gluedForms(std::string_view text,
                                                  const std::set<std::string>& namedForms);

} // namespace content
