/*
 * Reads the items of parsed practice JSON and builds the three exercise models from them.
 * lessonItems finds a lesson's array, chapterItems or allItems selects records from an array, and
 * choiceQuestions, blockItem and fillInItem turn records into models. The selected records are
 * pointers into the caller's JSON, which must stay alive and unchanged while they are used; the
 * finished models own copies of their text. Each isRight compares an answer with what the builder
 * stored, so both sides must keep the same form, such as stripped whitespace or kept braces.
 */
#include "src/content/PracticeContent.h"

#include "src/content/ContentMarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

namespace app {

namespace {

using nlohmann::json;

// A sentinel that stands for the blank while the speaker tags are taken off a fill-in line.
constexpr char BLANK_MARK = '\x01';

const json& emptyArray() {
    // One static array lives until the program ends, so lessonItems can return a reference to it
    // when a lesson is absent.
    static const json empty = json::array();
    return empty;
}

std::string textOf(const json& item, const char* field) {
    // On a value that is no object, find returns end(), so its fields read as empty text.
    auto it = item.find(field);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// A number, or the text of one ("1", "2"); anything else has no value.
std::optional<double> numberOf(const json& item, const char* field) {
    auto it = item.find(field);
    if (it == item.end())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    if (!it->is_string())
        return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The parse must use up the whole text: "3" is 3, while "3a" and "3 " have no value. The
    // finite test refuses "inf", "nan" and overflowing text such as "1e999".
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int intOf(const json& item, const char* field) {
    auto value = numberOf(item, field);
    // The limit keeps the cast defined, and fractions are cut off, so "2.9" reads as 2. Absent or
    // unusable values become 0, which as a question kind is handled like PICK_RIGHT by optionOf
    // and titleOf.
    return value && std::abs(*value) < 1e6 ? static_cast<int>(*value) : 0;
}

bool eraseFirst(std::string& text, std::string_view what) {
    auto at = text.find(what);
    if (at == std::string::npos)
        return false;
    text.erase(at, what.size());
    return true;
}

// The speaker badge of a line, and the line without its tag: "A: "/"B: " first, then "남:"/"여:"
// with the space after it. "A : " is no tag.
FillInItem::Speaker takeSpeaker(std::string& line) {
    FillInItem::Speaker speaker = FillInItem::Speaker::None;
    if (line.find("A:") != std::string::npos) {
        speaker = FillInItem::Speaker::A;
        eraseFirst(line, "A: ");
    } else if (line.find("B:") != std::string::npos) {
        speaker = FillInItem::Speaker::B;
        eraseFirst(line, "B: ");
    }
    // Runs after the letter tags and overrides their badge: "B: 남: 네" loses both tags and ends as
    // speaker A with "네". Sizes here are bytes, and the end of the line is tested before the byte
    // behind the tag is read.
    for (auto [tag, who] : {std::pair{std::string_view{"남:"}, FillInItem::Speaker::A},
                            std::pair{std::string_view{"여:"}, FillInItem::Speaker::B}}) {
        auto at = line.find(tag);
        if (at == std::string::npos)
            continue;
        speaker = who;
        const bool spaceAfter = at + tag.size() < line.size() && line[at + tag.size()] == ' ';
        line.erase(at, tag.size() + (spaceAfter ? 1 : 0));
        break;
    }
    return speaker;
}

// Pieces cut after every "}", braces removed; the empty piece after the last "}" is dropped.
std::vector<std::string> cutBlocks(std::string_view text) {
    std::vector<std::string> blocks;
    std::size_t start = 0;
    // "{I }{am }x" gives "I ", "am " and "x". Text between two blocks joins the later one: "{a} b
    // {c}" gives "a" and " b c".
    while (start < text.size()) {
        auto close = text.find('}', start);
        if (close == std::string_view::npos) {
            blocks.push_back(ContentMarkup::withoutBraces(text.substr(start)));
            break;
        }
        blocks.push_back(ContentMarkup::withoutBraces(text.substr(start, close - start + 1)));
        start = close + 1;
    }
    return blocks;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // At least one line comes back: empty text gives a single empty line, and a final line break
    // gives an empty last line.
    while (true) {
        auto end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

ChoiceQuestion::Option optionOf(int kind, const json& item) {
    const std::string ex = textOf(item, "ex");
    // For these two kinds the item marked "n" is the one to pick. An item without `ans` matches
    // neither letter and is never the correct option.
    const bool wantsRight = kind != ChoiceQuestion::NOT_FITTING && kind != ChoiceQuestion::PICK_WRONG;
    return {ChoiceQuestion::offersBlocks(kind) ? ContentMarkup::blockText(ex)
                                               : ContentMarkup::withoutBraces(ex),
            textOf(item, "ans") == (wantsRight ? "y" : "n")};
}

std::string blankSentenceOf(const json& item) {
    std::string ex = textOf(item, "ex");
    const std::string block = ContentMarkup::blockWithBraces(ex);
    if (block.empty())
        return ContentMarkup::withoutBraces(ex);
    // The block starts at the first "{" of the sentence, so find lands on the block itself and not
    // on a later copy of the same text.
    ex.replace(ex.find(block), block.size(), ChoiceQuestion::BLANK);
    return ex;
}

} // namespace

bool ChoiceQuestion::isRight(int choice) const {
    // The range is tested before the cast, so -1 or a position past the last option is a wrong
    // answer and not a bad read.
    return choice >= 0 && choice < static_cast<int>(options.size()) &&
           options[static_cast<std::size_t>(choice)].isCorrect;
}

std::string ChoiceQuestion::titleOf(int kind) {
    switch (kind) {
    case NOT_FITTING:
        return "다음 중 빈 칸에 어울리지 않는 말은?";
    case PICK_WRONG:
        return "다음 중 틀린 문장은?";
    case FITS_BEST:
        return "다음 중 빈 칸에 가장 어울리는 말은?";
    default:
        return "다음 중 옳은 문장은?";
    }
}

bool BlockItem::isRight(std::string_view answerLine) const {
    const std::string line = PracticeContent::withoutWhitespace(answerLine);
    return std::find(accepted.begin(), accepted.end(), line) != accepted.end();
}

std::string FillInItem::Line::shown(std::string_view filling) const {
    // Without a blank, `filling` is ignored and `before` holds the whole line.
    if (blank < 0)
        return before;
    return before + "[" + std::string(filling) + "]" + after;
}

bool FillInItem::isRight(const std::vector<std::string>& chosen) const {
    // Vector equality compares length and order too, so `chosen` needs one entry per blank, in the
    // order of the lines.
    return chosen == correctAns;
}

const json& PracticeContent::lessonItems(const json& file, int lesson) {
    if (!file.is_object())
        return emptyArray();
    auto it = file.find("ls" + std::to_string(lesson));
    // Both outcomes are references, so the array is not copied, and the result is valid only as
    // long as `file` is.
    return it != file.end() && it->is_array() ? *it : emptyArray();
}

std::vector<const json*> PracticeContent::chapterItems(const json& file, int lesson, int chapter) {
    std::vector<const json*> items;
    // The loop variable must stay a reference, because its address is kept: a copy would leave
    // dangling pointers in the result.
    for (const json& item : lessonItems(file, lesson)) {
        if (!item.is_object())
            continue;
        if (auto ch = numberOf(item, "ch"); ch && *ch == chapter)
            items.push_back(&item);
    }
    return items;
}

bool PracticeContent::checkChapterData(const json& file, int lesson, int chapter) {
    return !chapterItems(file, lesson, chapter).empty();
}

std::vector<const json*> PracticeContent::allItems(const json& array) {
    std::vector<const json*> items;
    // Iterating a JSON object would visit its member values, so anything but an array is turned
    // away first.
    if (!array.is_array())
        return items;
    for (const json& item : array)
        if (item.is_object())
            items.push_back(&item);
    return items;
}

std::vector<ChoiceQuestion> PracticeContent::choiceQuestions(const std::vector<const json*>& items,
                                                             std::size_t run) {
    std::vector<ChoiceQuestion> questions;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const json* item = items[i];
        const int kind = intOf(*item, "type");
        // A new question starts when there is none yet, when the type changes or when the run is
        // full. With a run of 3, types 1, 1, 1, 1, 3 give questions of 3, 1 and 1 options whose
        // firstItem is 0, 3 and 4.
        if (questions.empty() || questions.back().kind != kind || questions.back().options.size() >= run) {
            ChoiceQuestion question;
            question.kind = kind;
            question.firstItem = i;
            // The sentence comes from the first item alone; later items of the run add just their
            // block text as an option.
            if (question.offersBlocks())
                question.blankSentence = blankSentenceOf(*item);
            questions.push_back(std::move(question));
        }
        questions.back().options.push_back(optionOf(kind, *item));
    }
    return questions;
}

BlockItem PracticeContent::blockItem(const json& item) {
    BlockItem block;
    block.blocksInB = intOf(item, "type") == 2;
    const std::string line = textOf(item, block.blocksInB ? "b" : "a");
    block.otherLine = textOf(item, block.blocksInB ? "a" : "b");
    block.exNum = static_cast<int>(std::count(line.begin(), line.end(), '}'));

    std::string middle;
    const auto first = line.find('{');
    const auto last = line.rfind('}');
    if (first == std::string::npos || last == std::string::npos || last < first) {
        // No blocks: the line shows as written, and only the distractors are offered.
        block.prefix = line;
    } else {
        // "I {am }{happy} now" splits into prefix "I ", suffix " now" and middle "{am }{happy}",
        // which gives the answer "am happy" and the accepted form "amhappy".
        block.prefix = line.substr(0, first);
        block.suffix = line.substr(last + 1);
        middle = line.substr(first, last - first + 1);
    }
    block.answer = ContentMarkup::withoutBraces(middle);
    block.accepted.push_back(withoutWhitespace(block.answer));
    if (const std::string alt = textOf(item, "alt"); !alt.empty())
        block.accepted.push_back(withoutWhitespace(ContentMarkup::withoutBraces(alt)));
    // A middle that is not empty ends in "}", so the first piece of `opt` starts a block of its
    // own and cannot merge with the line's last one.
    block.blocks = cutBlocks(middle + textOf(item, "opt"));
    block.hasPicture = !textOf(item, "img").empty();
    return block;
}

FillInItem PracticeContent::fillInItem(const json& item) {
    FillInItem fill;
    for (std::string line : splitLines(textOf(item, "a"))) {
        FillInItem::Line row;
        const auto first = line.find('{');
        const auto last = line.rfind('}');
        if (first != std::string::npos && last != std::string::npos && last > first) {
            // Read before the push below, the count is this blank's own position in correctAns.
            row.blank = fill.blankCount();
            fill.correctAns.push_back(line.substr(first, last - first + 1));
            // One byte stands in for the block, so takeSpeaker cannot mistake text inside the
            // braces for a tag, and the blank can be found again after the line has shrunk. "A: I
            // {am} ok" becomes "I ", mark, " ok", with "{am}" kept as the answer.
            line.replace(first, last - first + 1, 1, BLANK_MARK);
        }
        row.speaker = takeSpeaker(line);
        const auto mark = line.find(BLANK_MARK);
        // Without a mark the length is npos, so `before` takes the whole line and `after` stays
        // empty.
        row.before = line.substr(0, mark);
        if (mark != std::string::npos)
            row.after = line.substr(mark + 1);
        fill.lines.push_back(std::move(row));
    }
    fill.options = ContentMarkup::splitItems(textOf(item, "ex"));
    fill.hasPicture = !textOf(item, "img").empty();
    return fill;
}

std::string PracticeContent::withoutWhitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            continue;
        // No-break space (U+00A0) and ideographic space (U+3000) are spaces too.
        if (text.substr(i, 2) == "\xC2\xA0") {
            // Skips the second byte of the character; the loop's own step skips the first. The
            // three-byte space below needs two extra steps for the same reason.
            ++i;
            continue;
        }
        if (text.substr(i, 3) == "\xE3\x80\x80") {
            i += 2;
            continue;
        }
        out += c;
    }
    return out;
}

std::string PracticeContent::textField(const json& item, const char* field) {
    return textOf(item, field);
}

std::optional<double> PracticeContent::numberField(const json& item, const char* field) {
    return numberOf(item, field);
}

} // namespace app
