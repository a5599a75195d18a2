/*
 * Picks the sentence items a stage asks from the practice file and turns them into O/X questions,
 * then explains a question or finds its grammar page. GameQuestion::text leaves here already
 * escaped and holding colour tags, and explanation builds on that finished markup, whereas `cor`
 * stays raw until explanation escapes it. Chapters and codes count from 1 in a question, so
 * lookups by position subtract one.
 */
#include "src/content/GameContent.h"

#include "src/content/ContentMarkup.h"
#include "src/content/PracticeContent.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

namespace app {

namespace {

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::size_t characterCount(std::string_view text) {
    // Skips UTF-8 continuation bytes (binary 10xxxxxx), so a Korean syllable of three bytes counts
    // as one character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A grammar page from 1; "x", a text that is no number, or a position below 1 is none.
std::optional<int> codeOf(const nlohmann::json& item) {
    auto value = PracticeContent::numberField(item, "code");
    // The bounds also keep the cast to int in range. A code of 2.5 is refused rather than rounded.
    if (!value || *value < 1 || *value > 1e6 || *value != std::floor(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

bool GameQuestion::isRight(bool answeredO) const {
    return ans == (answeredO ? "y" : "n");
}

std::pair<int, int> GameContent::chapterRange(int stage) {
    return stage % 2 == 0 ? std::pair{1, 4} : std::pair{4, 8};
}

std::vector<GameQuestion> GameContent::questions(const nlohmann::json& practice0, int stage) {
    const auto [first, last] = chapterRange(stage);
    std::vector<GameQuestion> questions;
    // Each chapter's items counted as PracticeContent::chapterItems counts them.
    std::map<double, int> positions;
    // lessonOf counts from 0 and lessonItems from 1, hence the + 1: stage 5 is lesson 2, read from
    // "ls3", with chapters 4 to 8.
    for (const nlohmann::json& item : PracticeContent::lessonItems(practice0, lessonOf(stage) + 1)) {
        if (!item.is_object())
            continue;
        const auto ch = PracticeContent::numberField(item, "ch");
        if (!ch)
            continue;
        // Must advance before the range test and for skipped chapters alike, with one counter per
        // `ch` value: items of chapters 4, 5, 4 get positions 0, 0, 1.
        const int position = positions[*ch]++;
        if (*ch < first || *ch > last)
            continue;
        GameQuestion question;
        // A chapter that is no whole number has no items of its own to point back to.
        question.index = *ch == std::floor(*ch) ? position : -1;
        question.text = questionText(PracticeContent::textField(item, "ex"));
        question.ans = PracticeContent::textField(item, "ans");
        // Truncates: a `ch` of 4.5 passes the range 4 to 8 and is stored as chapter 4, with index
        // -1.
        question.ch = static_cast<int>(*ch);
        question.code = codeOf(item);
        question.cor = PracticeContent::textField(item, "cor");
        questions.push_back(std::move(question));
    }
    return questions;
}

std::string GameContent::questionText(std::string_view ex) {
    // Escaping leaves braces alone, so they can become tags afterwards. In the other order the
    // tags themselves would be shown as text.
    std::string text = ContentMarkup::escapeHtml(ex);
    replaceAll(text, "{", FOCUS_OPEN);
    replaceAll(text, "}", "</font>");
    return text;
}

std::string GameContent::explanation(const GameQuestion& question, std::string_view wrongSentence,
                                     std::string_view rightSentence) {
    std::string text;
    if (characterCount(question.cor) > 1) {
        std::string corrected = ContentMarkup::escapeHtml(question.cor);
        replaceAll(corrected, "{", KEY_OPEN);
        replaceAll(corrected, "}", "</font>");
        text.append(wrongSentence).append("\n\n").append(question.text).append(WRONG_MARK);
        text.append("\n").append(ARROW).append(corrected);
    } else {
        std::string sentence = question.text;
        // Swaps just the colour digits inside the tag questionText wrote, so the expression keeps
        // its span and turns from focus to key colour. This relies on FOCUS_OPEN containing
        // FOCUS_COLOR.
        replaceAll(sentence, FOCUS_COLOR, KEY_COLOR);
        text.append(rightSentence).append("\n\n").append(sentence);
    }
    if (question.cor.find(REMARK_WORD) == std::string::npos)
        text.append(RIGHT_MARK);
    return text;
}

std::optional<GrammarEntry> GameContent::grammarPage(const std::vector<GrammarEntry>& lessonEntries,
                                                     const GameQuestion& question) {
    if (!question.code)
        return std::nullopt;
    const auto pages = StudyContent::chapter(lessonEntries, question.ch - 1);
    // codeOf yields nothing below 1, so the upper end is the one left to test. With three pages,
    // code 3 reads pages[2] and code 4 has no page.
    if (*question.code > static_cast<int>(pages.size()))
        return std::nullopt;
    return pages[static_cast<std::size_t>(*question.code - 1)];
}

} // namespace app
