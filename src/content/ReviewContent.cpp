/*
 * Builds review questions from parsed content JSON and writes their right answers as rich text. A
 * file name decides the question kind and the part of the document to read; the items found there
 * are cut into questions, each stamped with its position and a hash of its fields. Searching works
 * on that list, by position first and then by hash. Questions hold pointers to JSON items, not
 * copies, so the document must outlive them unchanged. The answer writers stand apart from this
 * path: they take already parsed items and escape the text themselves.
 */
#include "src/content/ReviewContent.h"

#include "src/content/ContentMarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace app {

namespace {

using nlohmann::json;

constexpr std::uint32_t ANSWER_COLOR = 0x54A6BB;
constexpr const char* LEVEL_TEST = "level_test";

// The fields that make a question what it is: what the learner sees to answer and what counts as
// right. Remarks, pictures and grammar links may change without making it another question.
const std::vector<const char*>& fieldsOf(ReviewKind kind) {
    // These lists feed hashOf in this order, so adding, removing or reordering a field changes the
    // hash of every question of that kind, and hashes stored earlier no longer match.
    static const std::vector<const char*> choice{"type", "ex", "ans"};
    static const std::vector<const char*> blocks{"type", "a", "b", "alt", "opt"};
    static const std::vector<const char*> fillIn{"a", "ex"};
    switch (kind) {
    case ReviewKind::Choice:
        return choice;
    case ReviewKind::Blocks:
        return blocks;
    case ReviewKind::FillIn:
        return fillIn;
    }
    // Reached only by a value outside the enumerators; it keeps a valid reference on every path.
    return choice;
}

bool isTestPart(std::string_view file) {
    return file == ReviewRef::TEST_SENTENCES || file == ReviewRef::TEST_BLOCKS;
}

// Returns a reference into the document or to the static empty array, which is why that array is
// static. A missing part therefore reads as one without questions, not as an error.
const json& testPart(const json& test, std::string_view file) {
    static const json none = json::array();
    // Any name other than the sentence part selects "t1", so the caller checks isTestPart first.
    const char* key = file == ReviewRef::TEST_SENTENCES ? "t0" : "t1";
    if (!test.is_object())
        return none;
    auto it = test.find(key);
    return it != test.end() ? *it : none;
}

// Gathers the distinct page numbers in order of first appearance and skips unusable ones without
// failing: codes 3, 2.5, 3, 0, 7 give 3, 7.
std::vector<int> codesOf(const std::vector<const json*>& items) {
    std::vector<int> codes;
    for (const json* item : items) {
        const auto code = PracticeContent::numberField(*item, "code");
        // The bounds are tested before the cast below, so the value is known to fit an int;
        // comparing with the floor drops fractions.
        if (!code || *code < 1 || *code > 1e6 || *code != std::floor(*code))
            continue;
        const int page = static_cast<int>(*code);
        if (std::find(codes.begin(), codes.end(), page) == codes.end())
            codes.push_back(page);
    }
    return codes;
}

// Every question of the reference's chapter (or test part), in order.
std::vector<ReviewQuestion> questionsOf(const json& asset, const ReviewRef& ref, ReviewKind kind) {
    const bool test = isTestPart(ref.file);
    // A test part has no lessons or chapters, so a reference that gives either one names nothing.
    if (test && (ref.lesson != 0 || ref.chapter != 0))
        return {};
    const std::vector<const json*> items =
        test ? PracticeContent::allItems(testPart(asset, ref.file))
             : PracticeContent::chapterItems(asset, ref.lesson, ref.chapter);
    // Copies the reference and replaces only its index, so file, lesson and chapter carry over.
    // The range from first to first + count must lie within items.
    auto questionOf = [&](std::size_t first, std::size_t count) {
        ReviewQuestion question{ref, kind, {}, {}, {}};
        question.ref.index = static_cast<int>(first);
        question.items.assign(items.begin() + static_cast<std::ptrdiff_t>(first),
                              items.begin() + static_cast<std::ptrdiff_t>(first + count));
        question.hash = ReviewContent::hashOf(kind, question.items);
        question.grammarCodes = codesOf(question.items);
        return question;
    };
    std::vector<ReviewQuestion> questions;
    // A choice question covers several items and the other kinds one each. Three-option questions
    // standing back to back get indexes 0, 3, 6, while block questions get 0, 1, 2.
    if (kind == ReviewKind::Choice) {
        const std::size_t run = test ? PracticeContent::LEVEL_TEST_RUN : PracticeContent::QUESTION_RUN;
        for (const auto& choice : PracticeContent::choiceQuestions(items, run))
            questions.push_back(questionOf(choice.firstItem, choice.options.size()));
    } else {
        for (std::size_t i = 0; i < items.size(); ++i)
            questions.push_back(questionOf(i, 1));
    }
    return questions;
}

// Escapes the text itself, so callers pass it raw; text escaped beforehand would show its entities
// literally.
std::string highlighted(std::string_view text) {
    return ContentMarkup::fontOpenTag(ANSWER_COLOR) + ContentMarkup::escapeHtml(text) + "</font>";
}

} // namespace

std::string ReviewContent::assetOf(std::string_view file) {
    if (file == ReviewRef::SENTENCES || file == ReviewRef::BLOCKS || file == ReviewRef::FILL_IN)
        return std::string(file);
    // Both test parts live in one asset; testPart later picks the array by the same file name.
    if (isTestPart(file))
        return LEVEL_TEST;
    return {};
}

std::optional<ReviewKind> ReviewContent::kindOf(std::string_view file) {
    if (file == ReviewRef::SENTENCES || file == ReviewRef::TEST_SENTENCES)
        return ReviewKind::Choice;
    if (file == ReviewRef::BLOCKS || file == ReviewRef::TEST_BLOCKS)
        return ReviewKind::Blocks;
    if (file == ReviewRef::FILL_IN)
        return ReviewKind::FillIn;
    return std::nullopt;
}

std::vector<ReviewQuestion> ReviewContent::chapterOf(const json& asset, const ReviewRef& ref) {
    const auto kind = kindOf(ref.file);
    return kind ? questionsOf(asset, ref, *kind) : std::vector<ReviewQuestion>{};
}

std::optional<ReviewQuestion> ReviewContent::find(const json& asset, const ReviewRef& ref,
                                                  std::string_view hash) {
    return find(chapterOf(asset, ref), ref, hash);
}

std::optional<ReviewQuestion> ReviewContent::find(const std::vector<ReviewQuestion>& questions,
                                                  const ReviewRef& ref, std::string_view hash) {
    // Position goes first because identical questions share a hash, and the stored position then
    // tells them apart. Only the index is compared, so the list must already belong to the
    // reference's chapter.
    auto at = std::find_if(questions.begin(), questions.end(),
                           [&](const ReviewQuestion& q) { return q.ref.index == ref.index; });
    if (at != questions.end() && (hash.empty() || at->hash == hash))
        return *at;
    if (hash.empty())
        return std::nullopt;
    // The result carries its own reference: a question stored at index 4 and now standing at 5
    // comes back with index 5, not the one asked for.
    auto moved = std::find_if(questions.begin(), questions.end(),
                              [&](const ReviewQuestion& q) { return q.hash == hash; });
    return moved != questions.end() ? std::optional(*moved) : std::nullopt;
}

std::optional<ReviewQuestion> ReviewContent::sentenceQuestionOf(const json& practice0, int lesson,
                                                                int chapter, int item) {
    const ReviewRef chapterRef{ReviewRef::SENTENCES, lesson, chapter, 0};
    for (auto& question : questionsOf(practice0, chapterRef, ReviewKind::Choice)) {
        const int first = question.ref.index;
        // The run is half open: a question with first 3 and three items holds items 3, 4 and 5. An
        // item that no run covers, such as a negative one, gives none.
        if (item >= first && item < first + static_cast<int>(question.items.size()))
            return std::move(question);
    }
    return std::nullopt;
}

std::string ReviewContent::hashOf(ReviewKind kind, const std::vector<const json*>& items) {
    // FNV-1a over each field's JSON text, with separators no JSON text holds.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto add = [&hash](std::string_view bytes) {
        // Bytes are taken as unsigned because a signed char above 0x7F would be sign-extended and
        // flip the upper bits of the hash, making it differ between platforms.
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 0x100000001b3ULL;
        }
    };
    for (const json* item : items) {
        for (const char* field : fieldsOf(kind)) {
            auto it = item->find(field);
            // A lone "-" is not valid JSON, so a missing field hashes differently from null, an
            // empty text or the text "-", which is dumped with its quotes.
            add(it != item->end() ? it->dump() : std::string("-"));
            add("\x1f");
        }
        add("\x1e");
    }
    // Sixteen digits and the terminating null. The zero padding keeps the length fixed, so hashes
    // can be compared as plain text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string ReviewContent::answerOf(const ChoiceQuestion& question) {
    std::string answer;
    // Walks all options, so a question with several correct ones yields one line for each.
    for (std::size_t i = 0; i < question.options.size(); ++i) {
        const auto& option = question.options[i];
        if (!option.isCorrect)
            continue;
        if (!answer.empty())
            answer += "\n";
        if (question.offersBlocks() && !question.blankSentence.empty()) {
            const std::string& sentence = question.blankSentence;
            const auto blank = sentence.find(ChoiceQuestion::BLANK);
            // A sentence without the blank marker falls through to the numbered form below, so the
            // answer still appears.
            if (blank != std::string::npos) {
                const std::size_t after = blank + std::string_view(ChoiceQuestion::BLANK).size();
                // The sentence is cut while still raw and its pieces are escaped afterwards, so
                // the offsets found above stay right and the font tag is not escaped.
                answer += ContentMarkup::escapeHtml(sentence.substr(0, blank)) + highlighted(option.text) +
                          ContentMarkup::escapeHtml(sentence.substr(after));
                continue;
            }
        }
        // The number is the option's place from 1 among all options, not among the correct ones: a
        // correct second option reads "2. ".
        answer += std::to_string(i + 1) + ". " + highlighted(option.text);
    }
    return answer;
}

std::string ReviewContent::answerOf(const BlockItem& item) {
    return ContentMarkup::escapeHtml(item.prefix) + highlighted(item.answer) +
           ContentMarkup::escapeHtml(item.suffix);
}

std::string ReviewContent::answerOf(const FillInItem& item) {
    std::string answer;
    for (const auto& line : item.lines) {
        // Testing the text instead of a line counter means that leading lines which add nothing
        // leave no empty rows.
        if (!answer.empty())
            answer += "\n";
        switch (line.speaker) {
        case FillInItem::Speaker::A:
            answer += "A: ";
            break;
        case FillInItem::Speaker::B:
            answer += "B: ";
            break;
        case FillInItem::Speaker::None:
            break;
        }
        answer += ContentMarkup::escapeHtml(line.before);
        // The range check guards the indexing below. A line whose blank is out of range, such as
        // -1, shows just its text before and after.
        if (line.blank >= 0 && line.blank < item.blankCount())
            answer += highlighted(
                ContentMarkup::withoutBraces(item.correctAns[static_cast<std::size_t>(line.blank)]));
        answer += ContentMarkup::escapeHtml(line.after);
    }
    return answer;
}

} // namespace app
