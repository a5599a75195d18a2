// ReviewContent: the content side of reviewing mistakes: which question of which file a review
// item names, finding it again in the content as it stands now (the question a stored hash was
// taken of, moved within its chapter or not), the hash that tells whether it changed, and the
// right answer as the review shows it. Display-free.
#pragma once

#include "src/content/PracticeContent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

// A question of the content: the part of a file it stands in, its lesson and chapter (from 1; 0
// for the level test, whose parts have none) and the position of its first item among the items
// of its chapter (of its part), from 0. A sentence-choice question is a run of items; it is named
// by the run's first.
struct ReviewRef {
    static constexpr const char* SENTENCES = "practice0";
    static constexpr const char* BLOCKS = "practice1";
    static constexpr const char* FILL_IN = "practice2";
    static constexpr const char* TEST_SENTENCES = "level_test.t0";
    static constexpr const char* TEST_BLOCKS = "level_test.t1";

    std::string file;
    int lesson = 0;
    int chapter = 0;
    int index = 0;

    friend bool operator==(const ReviewRef&, const ReviewRef&) = default;
};

enum class ReviewKind { Choice, Blocks, FillIn };

// The question a reference names, as the content holds it now.
struct ReviewQuestion {
    ReviewRef ref;
    ReviewKind kind = ReviewKind::Choice;
    std::vector<const nlohmann::json*> items; // the question's own items, in file order
    std::string hash;
    // The grammar pages (from 1 among the chapter's) its items name by `code`; empty when they
    // name none, as word-block and fill-in items never do.
    std::vector<int> grammarCodes;
};

class ReviewContent {
public:
    // The content asset a reference reads ("practice0", ..., "level_test"); empty for a file
    // this version does not know.
    [[nodiscard]] static std::string assetOf(std::string_view file);
    [[nodiscard]] static std::optional<ReviewKind> kindOf(std::string_view file);

    // The question at the reference in `asset` (the whole file assetOf names), or, when none
    // there has `hash`, the first of its chapter that has (the content moved); none when the
    // chapter holds no question with that hash (it changed or went). An empty hash takes the
    // question at the reference as it is.
    [[nodiscard]] static std::optional<ReviewQuestion> find(const nlohmann::json& asset, const ReviewRef& ref,
                                                            std::string_view hash = {});
    // The same among the questions of the reference's chapter (or test part), as chapterOf gives
    // them: for finding many references of one chapter without building its questions each time.
    [[nodiscard]] static std::optional<ReviewQuestion> find(const std::vector<ReviewQuestion>& chapter,
                                                            const ReviewRef& ref, std::string_view hash = {});
    // Every question of the reference's chapter (or test part) in `asset`, in order; none for a
    // file this version does not know.
    [[nodiscard]] static std::vector<ReviewQuestion> chapterOf(const nlohmann::json& asset,
                                                               const ReviewRef& ref);
    // The sentence-choice question that holds the chapter's item `item` (from 0), as the practice
    // builds its questions: the game asks single items.
    [[nodiscard]] static std::optional<ReviewQuestion> sentenceQuestionOf(const nlohmann::json& practice0,
                                                                          int lesson, int chapter, int item);

    // Sixteen hexadecimal digits over what the learner answers and what counts as right.
    [[nodiscard]] static std::string hashOf(ReviewKind kind, const std::vector<const nlohmann::json*>& items);

    // The right answer as rich text, the answer itself in the key colour: the sentence with the
    // fitting expression in its blank, or the right sentence with its number; the rebuilt line;
    // the dialogue with every blank filled.
    [[nodiscard]] static std::string answerOf(const ChoiceQuestion& question);
    [[nodiscard]] static std::string answerOf(const BlockItem& item);
    [[nodiscard]] static std::string answerOf(const FillInItem& item);
};

} // namespace app
