/*
 * Checks the depth of lesson content against two references: a teaching plan parsed from a
 * markdown table, and a dictionary asked word by word. The grammar and practice checks take the
 * points that readSyllabus returns, so the plan must be read before them; the distractor and
 * level-test checks need only a word checker. The practice check finds a point in a sentence by
 * matching its planned forms, and where two forms overlap the longer one wins. Hangul is compared
 * by code point, so texts are decoded from UTF-8 first and words are encoded back for lookups and
 * messages. The checks share no state and append what they find to the caller's problem list.
 */
#include "content/checker/DepthRules.h"

#include <algorithm>
#include <array>
#include <sstream>

#include <nlohmann/json.hpp>

namespace content {

using nlohmann::json;

namespace {

// --- UTF-8 and Hangul ---

std::u32string decode(std::string_view text) {
    // The lead byte gives the sequence length, and 0x7F >> length masks off its length bits: 0x1F
    // for two bytes, 0x0F for three, 0x07 for four. For example EA B0 80 becomes 0xA, then 0x2B0,
    // then 0xAC00, which is 가. A byte that cannot lead a sequence is taken as one character with
    // its own value.
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80       ? 1
                           : byte >> 5 == 6  ? 2
                           : byte >> 4 == 14 ? 3
                           : byte >> 3 == 30 ? 4
                                             : 1;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        // The second condition stops a sequence cut off by the end of the text from reading past
        // it; the step by the full length then ends the outer loop.
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string encode(std::u32string_view text) {
    // The reverse of decode: the value's size picks one to four bytes, and each byte after the
    // first carries six bits. 0xAC00 gives EA B0 80 again.
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isSyllable(char32_t c) {
    // The block of precomposed syllables, 가 to 힣. finalOf relies on this range for its arithmetic.
    return c >= 0xAC00 && c <= 0xD7A3;
}

bool isJamo(char32_t c) {
    // Compatibility jamo, the single letters a plan can use in a form, such as the ㄴ in "ㄴ 후에".
    // They are separate code points from the syllables that contain them.
    return c >= 0x3131 && c <= 0x318E;
}

bool isHangul(char32_t c) {
    return isSyllable(c) || isJamo(c);
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The final-consonant index (1..27) a compatibility jamo stands for, or 0 when it cannot end a
// syllable (ㄸ, ㅃ, ㅉ, vowels).
int finalIndexOf(char32_t jamo) {
    // Indexed by the offset from ㄱ (0x3131) and covering the 30 consonants up to ㅎ (0x314E). ㄴ is
    // 0x3134, offset 3, which gives 4, the same number finalOf computes for 간. The zeros are the
    // three consonants that never close a syllable.
    static constexpr std::array<int, 30> finals{1,  2,  3,  4, 5,  6,  7,  0,  8,  9, 10, 11, 12, 13, 14,
                                                15, 16, 17, 0, 18, 19, 20, 21, 22, 0, 23, 24, 25, 26, 27};
    return jamo >= 0x3131 && jamo <= 0x314E ? finals[jamo - 0x3131] : 0;
}

int finalOf(char32_t syllable) {
    // Unicode lays syllables out in runs of 28, one per final consonant with "none" first, so the
    // remainder is the final's index: 간 is 0xAC04, remainder 4. Returns 0 both for an open
    // syllable and for a character that is no syllable, so a caller must not treat 0 as a match.
    return isSyllable(syllable) ? static_cast<int>((syllable - 0xAC00) % 28) : 0;
}

// Braces dropped and whitespace runs folded into one space, so forms match however the blocks or
// lines were spaced.
std::u32string normalised(std::string_view text) {
    std::u32string out;
    for (char32_t c : decode(text)) {
        if (c == '{' || c == '}') {
            continue;
        }
        if (isSpace(c)) {
            // The test for an empty result drops leading whitespace, while a trailing run leaves
            // one space behind. Because braces are skipped before this point, "a { b" also ends up
            // with a single space.
            if (!out.empty() && out.back() != ' ') {
                out.push_back(' ');
            }
            continue;
        }
        out.push_back(c);
    }
    return out;
}

bool unitMatches(char32_t unit, char32_t c) {
    if (unit == ' ') {
        return c == ' ';
    }
    // A consonant in a form stands for itself or for any syllable that ends in it, so "ㄴ" matches
    // 간 and 산 but not 가. The check for 0 is needed because open syllables also have final 0;
    // without it, a vowel or a full syllable in the form would match every one of them.
    if (const int final = finalIndexOf(unit); final != 0) {
        return c == unit || finalOf(c) == final;
    }
    return unit == c;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\n");
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> splitAt(std::string_view text, char mark) {
    // Parts are trimmed and empty ones dropped, so "a; ;b" gives two parts and the "|" that closes
    // a table row adds no cell. A blank cell inside a row vanishes too, which lowers the count
    // that readSyllabus tests.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(mark, start);
        auto part =
            trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Markup and whitespace removed, for "does the card name this form".
std::string plainKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const auto close = text.find('>', i);
            // Only a short tag is skipped, with at most three characters between the brackets:
            // "</f>" has its ">" three places on and goes. A "<" with no ">" that near is kept as
            // ordinary text. Together with the characters dropped below, "'<b>-고 싶다</f>'" becomes
            // "고싶다".
            if (close != std::string_view::npos && close - i <= 4) {
                i = close;
                continue;
            }
        }
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\t' || c == '-' || c == '?' || c == '\'' || c == '"') {
            continue;
        }
        out += c;
    }
    return out;
}

bool isWordPunctuation(char32_t c) {
    static constexpr std::u32string_view marks = U".,:;!?()[]\"'~…·‘’“”「」『』";
    return marks.find(c) != std::u32string_view::npos;
}

// `text` has the outer punctuation stripped, but `begin` and `end` span the whole run between
// whitespace, punctuation included. wordsAroundBlock compares that span with the block's position.
struct Word {
    std::string text;
    std::size_t begin = 0; // code points, in the text the word came from
    std::size_t end = 0;
};

// Whitespace-separated words with their punctuation stripped; skipped as dictionaryWords says.
std::vector<Word> wordsOf(const std::u32string& text) {
    std::vector<Word> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // Trailing whitespace leaves `at` at the end, which yields an empty word that is not
        // stored. Otherwise `end` moves at least one character, so the loop always advances.
        while (at < text.size() && isSpace(text[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && !isSpace(text[end])) {
            ++end;
        }
        std::size_t first = at;
        std::size_t last = end;
        while (first < last && isWordPunctuation(text[first])) {
            ++first;
        }
        while (last > first && isWordPunctuation(text[last - 1])) {
            --last;
        }
        const std::u32string_view word(text.data() + first, last - first);
        const bool latinOrDigit = std::any_of(word.begin(), word.end(), [](char32_t c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        // Drops what a Korean dictionary could not be asked about: words holding a Latin letter or
        // a digit, such as the "A:" that opens a dialogue line, and words without a full syllable,
        // such as a lone jamo.
        if (!word.empty() && !latinOrDigit && std::any_of(word.begin(), word.end(), isSyllable)) {
            words.push_back({encode(word), at, end});
        }
        at = end;
    }
    return words;
}

std::u32string withoutBraces(const std::u32string& text) {
    std::u32string out;
    for (char32_t c : text) {
        if (c != '{' && c != '}') {
            out.push_back(c);
        }
    }
    return out;
}

// --- the plan's points of one chapter ---

std::vector<const PlannedPoint*> pointsOf(const Syllabus& syllabus, int lesson, int chapter) {
    // The result points into `syllabus`, which must outlive it and must not grow meanwhile. The
    // sort lets checkGrammarDepth pair the first grammar entry of a chapter with the point of the
    // lowest page, whatever the order of the rows in the plan.
    std::vector<const PlannedPoint*> points;
    for (const auto& point : syllabus) {
        if (point.lesson == lesson && point.chapter == chapter) {
            points.push_back(&point);
        }
    }
    std::sort(points.begin(), points.end(), [](auto* a, auto* b) { return a->page < b->page; });
    return points;
}

std::set<std::string> namedFormsOf(const Syllabus& syllabus, int lesson) {
    // Titles and compared forms of the whole lesson, not of one chapter. A form with a leading "-"
    // is stored both with and without it, so gluedForms recognises "고" in a highlight as well as
    // "-고".
    std::set<std::string> forms;
    auto add = [&forms](const std::string& form) {
        forms.insert(form);
        if (!form.empty() && form.front() == '-') {
            forms.insert(form.substr(1));
        }
    };
    for (const auto& point : syllabus) {
        if (point.lesson != lesson) {
            continue;
        }
        add(point.title);
        for (const auto& form : point.comparedWith) {
            add(form);
        }
    }
    return forms;
}

std::string describePoint(const PlannedPoint& point) {
    return "point " + std::to_string(point.page) + " (" + point.title + ")";
}

// The lines of a fill-in dialogue that hold a blank, each with the blank's answer.
struct Blank {
    // The full line with its braces, which withAnswer and wordsAroundBlock need to find the blank
    // again.
    std::string line;
    std::string answer;
};

std::vector<Blank> blanksOf(const std::string& dialogue) {
    std::vector<Blank> blanks;
    std::stringstream lines(dialogue);
    for (std::string line; std::getline(lines, line);) {
        // At most one blank per line, from the first "{" to the last "}". The answer is the text
        // between them, untrimmed, and is empty for "{}". Lines without such a pair are passed
        // over.
        const auto open = line.find('{');
        const auto close = line.rfind('}');
        if (open != std::string::npos && close != std::string::npos && open < close) {
            blanks.push_back({line, line.substr(open + 1, close - open - 1)});
        }
    }
    return blanks;
}

std::string withAnswer(const Blank& blank, const std::string& option) {
    // Both braces stay in place, so wordsAroundBlock can locate the option in the new line: "{학교}에
    // 가요" with option "집" gives "{집}에 가요". Expects a blank made by blanksOf, whose line is known
    // to hold both braces.
    const auto open = blank.line.find('{');
    const auto close = blank.line.rfind('}');
    return blank.line.substr(0, open + 1) + option + blank.line.substr(close);
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) {
        out += (out.empty() ? "\"" : ", \"") + word + "\"";
    }
    return out;
}

std::vector<std::string> unknownWords(const std::vector<std::string>& words, const WordChecker& checker) {
    // Keeps the order of the words and any repeats; an empty result means that the checker knows
    // every word, or that there were none to ask about.
    std::vector<std::string> unknown;
    for (const auto& word : words) {
        if (!checker.knows(word)) {
            unknown.push_back(word);
        }
    }
    return unknown;
}

// The words of a wrong sentence that carry its mistake: the braced block with its neighbours, or
// the whole sentence when nothing is braced.
std::vector<std::string> distractorWords(const std::string& sentence) {
    return sentence.find('{') != std::string::npos ? wordsAroundBlock(sentence) : dictionaryWords(sentence);
}

constexpr std::string_view NON_WORD_HINT =
    " (make the mistake with real words, or list a real form it lacks in content/dictionary-allow.txt)";

} // namespace

engine::Result<Syllabus> readSyllabus(std::string_view markdown) {
    Syllabus syllabus;
    std::stringstream lines{std::string(markdown)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (line.size() < 2 || line[0] != '|') {
            // Only table lines matter, so prose between the tables of the plan is free. The
            // leading "|" is cut off before the split.
            continue;
        }
        auto cells = splitAt(std::string_view(line).substr(1), '|');
        int lesson = 0;
        int chapter = 0;
        int page = 0;
        char dot1 = 0;
        char dot2 = 0;
        std::stringstream where(cells.empty() ? std::string{} : cells[0]);
        // The first cell must read as lesson.chapter.page: "2.3.1" gives lesson 2, chapter 3, page
        // 1. A row that does not start this way is skipped without an error, so only rows with a
        // readable number are held to the rules below.
        if (!(where >> lesson >> dot1 >> chapter >> dot2 >> page) || dot1 != '.' || dot2 != '.') {
            continue; // a header, a rule or another table
        }
        // Since blank cells are dropped by splitAt, a row with an empty title or an empty list has
        // fewer than four cells and stops the reading here instead of shifting its later cells
        // into the wrong fields.
        if (cells.size() != 4) {
            return engine::Error{"curriculum.md: line " + std::to_string(lineNumber) +
                                 ": a point row needs four cells (point, title, forms, compared with)"};
        }
        PlannedPoint point{lesson, chapter, page, cells[1], splitAt(cells[2], ';'), splitAt(cells[3], ';')};
        // Reached when a cell holds nothing but ";" and spaces. checkGrammarDepth calls
        // comparedWith.front() without a test of its own, so a point with an empty list must never
        // leave this function.
        if (point.forms.empty() || point.comparedWith.empty()) {
            return engine::Error{"curriculum.md: line " + std::to_string(lineNumber) +
                                 ": a point needs its forms and the point it is compared with"};
        }
        syllabus.push_back(std::move(point));
    }
    if (syllabus.empty()) {
        // A plan without points would make every later check complain about each page, so an empty
        // one is an error in itself.
        return engine::Error{"curriculum.md: no point rows"};
    }
    return syllabus;
}

std::vector<std::pair<std::size_t, std::size_t>> formMatches(std::string_view text, std::string_view form) {
    const auto haystack = normalised(text);
    const auto needle = normalised(form);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    // An empty form would match at every position. Spans are half-open and count code points of
    // the normalised text, not bytes of `text`: form "ㄴ 후에" in "간 후에" gives [0, 4). Spans found
    // for different forms in the same text can therefore be compared with each other.
    if (needle.empty() || needle.size() > haystack.size()) {
        return spans;
    }
    for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
        bool match = true;
        for (std::size_t k = 0; k < needle.size() && match; ++k) {
            match = unitMatches(needle[k], haystack[at + k]);
        }
        if (match) {
            spans.emplace_back(at, at + needle.size());
        }
    }
    return spans;
}

std::set<int> pagesExercised(std::string_view text, const std::vector<const PlannedPoint*>& points) {
    // All spans are collected first, one list per point, because a span can only be judged once
    // the matches of every other point are known.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> spans(points.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        for (const auto& form : points[p]->forms) {
            auto found = formMatches(text, form);
            spans[p].insert(spans[p].end(), found.begin(), found.end());
        }
    }
    std::set<int> pages;
    for (std::size_t p = 0; p < points.size(); ++p) {
        for (const auto& span : spans[p]) {
            bool inside = false;
            for (std::size_t q = 0; q < points.size() && !inside; ++q) {
                if (q == p) {
                    continue;
                }
                for (const auto& other : spans[q]) {
                    // A match lying inside a strictly longer match of another point belongs to
                    // that point. In "먹고 싶다" the form "고" matches [1, 2) and "고 싶다" matches [1,
                    // 5), so only the second point counts. Two points with matches of equal length
                    // at the same place both count.
                    const bool longer = other.second - other.first > span.second - span.first;
                    if (longer && other.first <= span.first && span.second <= other.second) {
                        inside = true;
                        break;
                    }
                }
            }
            // One match that stands on its own is enough for the page, even when other matches of
            // the same point are covered.
            if (!inside) {
                pages.insert(points[p]->page);
                break;
            }
        }
    }
    return pages;
}

std::vector<std::string> dictionaryWords(std::string_view text) {
    std::vector<std::string> out;
    // Braces are removed before the words are split, so a block joined to an ending is looked up
    // as one word: "{학교}에" gives "학교에".
    for (auto& word : wordsOf(withoutBraces(decode(text)))) {
        out.push_back(std::move(word.text));
    }
    return out;
}

std::vector<std::string> wordsAroundBlock(std::string_view text) {
    const auto full = decode(text);
    const auto open = full.find(U'{');
    const auto close = full.rfind(U'}');
    // Without a usable pair of braces every word of the text counts.
    if (open == std::u32string::npos || close == std::u32string::npos || close < open) {
        return dictionaryWords(text);
    }
    // Positions in the text without braces: the block spans [open, close - 1).
    const std::size_t begin = open;
    // The opening brace is gone by then, which moves the closing one back by one. In "저는 {학교}에 가요"
    // the braces are at 3 and 6, so the block is [3, 5) in the stripped text. 학교에 covers [3, 6)
    // and is returned; 저는 [0, 2) and 가요 [7, 9) are not.
    const std::size_t end = close - 1;
    std::vector<std::string> out;
    for (auto& word : wordsOf(withoutBraces(full))) {
        // An empty block "{}" is widened to one character, so that it still overlaps a word that
        // starts at or runs across its position.
        const bool overlaps = word.begin < std::max(end, begin + 1) && begin < word.end;
        if (overlaps) {
            out.push_back(std::move(word.text));
        }
    }
    return out;
}

std::vector<std::string> gluedForms(std::string_view text, const std::set<std::string>& namedForms) {
    static constexpr std::u32string_view quotes = U"'\"‘’“”";
    static constexpr std::array<std::u32string_view, 7> particles{U"이에요", U"예요", U"으로", U"을",
                                                                  U"를",     U"과",   U"와"};
    const auto chars = decode(text);
    std::vector<std::string> glued;
    // Highlights also mark ordinary words, so the text must look like a form: it starts with "-",
    // joins parts with "+ -", or is named by the plan for this lesson.
    auto isForm = [&namedForms](const std::string& inner) {
        const auto form = trimmed(inner);
        return !form.empty() &&
               (form[0] == '-' || form.find("+ -") != std::string::npos || namedForms.contains(form));
    };
    auto nextWord = [&chars](std::size_t at) {
        std::size_t end = at;
        while (end < chars.size() && isHangul(chars[end])) {
            ++end;
        }
        return encode(std::u32string_view(chars.data() + at, end - at));
    };
    // Every quote mark flips this, whether it opens or closes, so the marks of a text have to come
    // in pairs.
    bool quoted = false;
    std::size_t highlight = std::u32string::npos; // where the open highlight's text starts
    bool highlightQuoted = false;
    for (std::size_t at = 0; at < chars.size(); ++at) {
        const char32_t c = chars[at];
        const auto rest = std::u32string_view(chars).substr(at);
        // Steps over the three-character tag, the last step being the loop's own. The quote state
        // is kept from here because a quote may open before the highlight or inside it, and either
        // one excuses the form.
        if (rest.starts_with(U"<b>") || rest.starts_with(U"<r>")) {
            highlight = at + 3;
            highlightQuoted = quoted;
            at += 2;
            continue;
        }
        if (rest.starts_with(U"</f>") && highlight != std::u32string::npos) {
            const auto inner = encode(std::u32string_view(chars.data() + highlight, at - highlight));
            const std::size_t after = at + 4;
            // A highlighted form is reported when Hangul follows the closing tag with nothing
            // between: "<b>-고</f>를" yields "-고를". A space, punctuation or a quote after the tag
            // separates the form well enough.
            if (!quoted && !highlightQuoted && after < chars.size() && isHangul(chars[after]) &&
                isForm(inner)) {
                glued.push_back(trimmed(inner) + nextWord(after));
            }
            highlight = std::u32string::npos;
            at += 3;
            continue;
        }
        if (quotes.find(c) != std::u32string_view::npos) {
            quoted = !quoted;
            continue;
        }
        // A bare form: "-" at the start of a word, outside quotes and highlights.
        const bool wordStart = at == 0 || isSpace(chars[at - 1]) || chars[at - 1] == '(';
        // While a highlight is open the branch above is responsible for its text, so a "-" inside
        // it is not looked at a second time. A hyphen in the middle of a word never starts a form.
        if (c != '-' || !wordStart || quoted || highlight != std::u32string::npos) {
            continue;
        }
        std::size_t end = at + 1;
        while (end < chars.size() && !isSpace(chars[end]) && !isWordPunctuation(chars[end]) &&
               chars[end] != '<') {
            ++end;
        }
        const std::u32string_view word(chars.data() + at + 1, end - at - 1);
        for (auto particle : particles) {
            // The word must be longer than the particle, with a full syllable before it. So "-고를"
            // is reported, while "-을", which is itself a form, is not.
            if (word.size() > particle.size() && word.ends_with(particle) &&
                isSyllable(word[word.size() - particle.size() - 1])) {
                glued.push_back("-" + encode(word));
                break;
            }
        }
        // Continues at the character that ended the word, since it may be a quote or a tag that
        // changes the state.
        at = end - 1;
    }
    return glued;
}

void checkGrammarDepth(const json& entries, int lesson, const Syllabus& syllabus, Problems& problems) {
    const Reporter report(problems, "grammar_" + std::to_string(lesson) + ".json", lesson);
    // Built once per lesson, as every text field of every entry is tested against it.
    const auto named = namedFormsOf(syllabus, lesson);
    for (const auto& [chapter, positions] : byChapter(entries)) {
        if (chapter <= 0) {
            continue; // a record without a chapter, reported by the format rules
        }
        const auto points = pointsOf(syllabus, lesson, chapter);
        for (std::size_t page = 1; page <= positions.size(); ++page) {
            const auto& entry = entries[positions[page - 1]];
            const int index = static_cast<int>(positions[page - 1]);
            // Pages are matched by order: the n-th entry of the chapter in the array belongs to
            // the n-th point by page. Moving an entry in the file therefore changes which point it
            // is compared with. An entry beyond the last point has no plan, and the plan-based
            // tests below are skipped for it.
            const PlannedPoint* plan = page <= points.size() ? points[page - 1] : nullptr;
            if (plan == nullptr) {
                report.add(chapter, index, "the plan has no point for this page");
            } else if (trimmed(textOf(entry, "title")) != plan->title) {
                report.add(chapter, index,
                           "title \"" + textOf(entry, "title") + "\" is not the plan's \"" + plan->title +
                               "\"");
            }

            const auto examples = splitItems(textOf(entry, "ex"), '#');
            int correct = 0;
            bool pair = false;
            bool dialogue = false;
            for (std::size_t i = 0; i < examples.size(); ++i) {
                const auto& example = examples[i];
                const bool wrong = !example.empty() && example[0] == 'X';
                // An "O" example is a correction only directly after an "X" one; elsewhere it
                // counts as an ordinary correct example. Both halves of a pair are left out of the
                // count and of the search for a dialogue, so X, O, plain, plain gives two correct
                // examples and one pair.
                const bool correction = !example.empty() && example[0] == 'O' && i > 0 &&
                                        !examples[i - 1].empty() && examples[i - 1][0] == 'X';
                pair = pair || correction;
                if (wrong || correction) {
                    continue;
                }
                ++correct;
                dialogue = dialogue || (example.find("A:") != std::string::npos &&
                                        example.find("\nB:") != std::string::npos);
            }
            if (correct < MIN_CORRECT_EXAMPLES) {
                report.add(chapter, index,
                           std::to_string(correct) +
                               " correct examples besides the O/X pair, expected at least " +
                               std::to_string(MIN_CORRECT_EXAMPLES));
            }
            if (!pair) {
                report.add(chapter, index, "no O/X pair (an \"X\" example followed by its \"O\" correction)");
            }
            if (!dialogue) {
                report.add(chapter, index, "no two-line dialogue among the examples (\"A: ...\\nB: ...\")");
            }

            const auto card = textOf(entry, "sub_desc");
            if (trimmed(card).empty()) {
                report.add(chapter, index, "no comparison card");
            } else if (plan != nullptr) {
                const auto key = plainKey(card);
                // Naming one of the compared forms is enough. Both sides go through plainKey, so
                // tags, quotes, hyphens and spacing in the card make no difference.
                const bool names = std::any_of(
                    plan->comparedWith.begin(), plan->comparedWith.end(),
                    [&key](const auto& form) { return key.find(plainKey(form)) != std::string::npos; });
                if (!names) {
                    report.add(chapter, index,
                               "the comparison card does not name \"" + plan->comparedWith.front() +
                                   "\", the point the plan compares it with");
                }
            }
            for (auto field : {"desc", "sub_desc", "ex_end", "sub_ex_end"}) {
                for (const auto& form : gluedForms(textOf(entry, field), named)) {
                    report.add(chapter, index,
                               std::string("\"") + field + "\": \"" + form +
                                   "\" glues a form to what follows; quote the form ('-form'을) or rephrase");
                }
            }
        }
    }
}

void checkPracticeDepth(const json& sentences, const json& blocks, const json& dialogues, int lesson,
                        const Syllabus& syllabus, Problems& problems) {
    const Reporter sentenceReport(problems, "practice0.json", lesson);
    const Reporter blockReport(problems, "practice1.json", lesson);
    const Reporter dialogueReport(problems, "practice2.json", lesson);
    const auto sentenceChapters = byChapter(sentences);
    const auto blockChapters = byChapter(blocks);
    const auto dialogueChapters = byChapter(dialogues);
    const int chapters = CHAPTERS_PER_LESSON.at(static_cast<std::size_t>(lesson - 1));
    // A chapter without records gives an empty list, so its points are still visited below and
    // reported with a count of 0.
    auto positionsOf = [](const auto& byChapters, int chapter) {
        auto it = byChapters.find(chapter);
        return it == byChapters.end() ? std::vector<std::size_t>{} : it->second;
    };
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        const auto points = pointsOf(syllabus, lesson, chapter);
        std::map<int, int> sentenceCount;
        std::map<int, int> blockCount;
        std::map<int, int> blankCount;
        for (auto i : positionsOf(sentenceChapters, chapter)) {
            // Sentence items state their point themselves: "code" holds the page number.
            // Word-block items and blanks carry no such number here and are assigned by the forms
            // found in them.
            ++sentenceCount[intOf(sentences[i], "code")];
        }
        for (auto i : positionsOf(blockChapters, chapter)) {
            const auto& item = blocks[i];
            const auto line = textOf(item, intOf(item, "type") == 2 ? "b" : "a");
            const auto pages = pagesExercised(line, points);
            if (pages.empty()) {
                blockReport.add(chapter, static_cast<int>(i),
                                "the answer holds no form of the chapter's points (see the plan's forms)");
            }
            // An item that uses the forms of two points counts for both.
            for (int page : pages) {
                ++blockCount[page];
            }
        }
        for (auto i : positionsOf(dialogueChapters, chapter)) {
            for (const auto& blank : blanksOf(textOf(dialogues[i], "a"))) {
                // Only the words touching the blank are searched, so a form elsewhere in the line
                // does not count as practised. They are joined with spaces because a form may run
                // over several words, as "고 싶다" does.
                std::string words;
                for (const auto& word : wordsAroundBlock(blank.line)) {
                    words += word + " ";
                }
                const auto pages = pagesExercised(words, points);
                if (pages.empty()) {
                    dialogueReport.add(chapter, static_cast<int>(i),
                                       "the blank \"" + blank.answer +
                                           "\" holds no form of the chapter's points (see the plan's forms)");
                }
                for (int page : pages) {
                    ++blankCount[page];
                }
            }
        }
        for (const auto* point : points) {
            // Reading through operator[] creates a 0 for a page that no item reached, so such a
            // point fails the minimum like any other.
            if (sentenceCount[point->page] < MIN_SENTENCE_ITEMS_PER_POINT) {
                sentenceReport.add(
                    chapter, -1,
                    describePoint(*point) + " has " + std::to_string(sentenceCount[point->page]) +
                        " sentence items (\"code\" " + std::to_string(point->page) + "), expected at least " +
                        std::to_string(MIN_SENTENCE_ITEMS_PER_POINT));
            }
            if (blockCount[point->page] < MIN_BLOCK_ITEMS_PER_POINT) {
                blockReport.add(chapter, -1,
                                describePoint(*point) + " has " + std::to_string(blockCount[point->page]) +
                                    " word-block items, expected at least " +
                                    std::to_string(MIN_BLOCK_ITEMS_PER_POINT));
            }
            if (blankCount[point->page] < MIN_BLANKS_PER_POINT) {
                dialogueReport.add(chapter, -1,
                                   describePoint(*point) + " has " + std::to_string(blankCount[point->page]) +
                                       " fill-in blanks, expected at least " +
                                       std::to_string(MIN_BLANKS_PER_POINT));
            }
        }
    }
}

void checkDistractors(const json& sentences, const json& blocks, const json& dialogues, int lesson,
                      const WordChecker& words, Problems& problems) {
    const Reporter sentenceReport(problems, "practice0.json", lesson);
    const Reporter blockReport(problems, "practice1.json", lesson);
    const Reporter dialogueReport(problems, "practice2.json", lesson);
    for (const auto& [chapter, positions] : byChapter(sentences)) {
        for (auto i : positions) {
            // Only sentences marked as wrong are looked up. A wrong sentence should fail by its
            // grammar, not because it contains a word that does not exist.
            if (textOf(sentences[i], "ans") != "n") {
                continue;
            }
            if (auto unknown = unknownWords(distractorWords(textOf(sentences[i], "ex")), words);
                !unknown.empty()) {
                sentenceReport.add(chapter, static_cast<int>(i),
                                   "the wrong sentence's " + joined(unknown) + " is not in the dictionary" +
                                       std::string(NON_WORD_HINT));
            }
        }
    }
    for (const auto& [chapter, positions] : byChapter(blocks)) {
        for (auto i : positions) {
            // Each offered block is judged alone, without the line it would be placed in, and gets
            // its own problem.
            for (const auto& block : parseBlocks(textOf(blocks[i], "opt")).blocks) {
                if (auto unknown = unknownWords(dictionaryWords(block), words); !unknown.empty()) {
                    blockReport.add(chapter, static_cast<int>(i),
                                    "distractor block " + joined(unknown) + " is not in the dictionary" +
                                        std::string(NON_WORD_HINT));
                }
            }
        }
    }
    for (const auto& [chapter, positions] : byChapter(dialogues)) {
        for (auto i : positions) {
            const auto blanks = blanksOf(textOf(dialogues[i], "a"));
            for (const auto& option : splitItems(textOf(dialogues[i], "ex"), '#')) {
                // An option equal to the answer of any blank in the dialogue is not a distractor.
                // The comparison is exact, spacing included.
                const bool answer = std::any_of(blanks.begin(), blanks.end(), [&option](const Blank& blank) {
                    return blank.answer == option;
                });
                if (answer || blanks.empty()) {
                    continue;
                }
                // A near miss is meant for one of the blanks: it must read as real words in one of them.
                std::vector<std::string> fewest;
                bool fits = false;
                for (const auto& blank : blanks) {
                    auto unknown = unknownWords(wordsAroundBlock(withAnswer(blank, option)), words);
                    fits = fits || unknown.empty();
                    // Remembers the blank with the fewest unknown words for the message: with two
                    // unknown words in the first blank and one in the second, the second's word is
                    // named. `fits` has to be updated before the move empties `unknown`. If some
                    // blank fits, the list is not used.
                    if (fewest.empty() || unknown.size() < fewest.size()) {
                        fewest = std::move(unknown);
                    }
                }
                if (!fits) {
                    dialogueReport.add(chapter, static_cast<int>(i),
                                       "option \"" + option + "\" gives " + joined(fewest) +
                                           " in every blank, not in the dictionary" +
                                           std::string(NON_WORD_HINT));
                }
            }
        }
    }
}

void checkLevelTestDepth(const json& test, const WordChecker& words, Problems& problems) {
    // Lesson 0 and chapter 0 mark these problems as belonging to no lesson; the index is the
    // position within "t0" or "t1".
    const Reporter report(problems, "level_test.json", 0);
    if (!test.is_object() || !test.contains("t0") || !test.contains("t1") || !test["t0"].is_array() ||
        !test["t1"].is_array()) {
        return; // reported by the format rules
    }
    const auto& judgements = test["t0"];
    for (std::size_t i = 0; i < judgements.size(); ++i) {
        if (!judgements[i].is_object() || textOf(judgements[i], "ans") != "n") {
            continue;
        }
        // The words touching the braced block are looked up, or the whole sentence when it has no
        // block.
        if (auto unknown = unknownWords(wordsAroundBlock(textOf(judgements[i], "ex")), words);
            !unknown.empty()) {
            report.add(0, static_cast<int>(i),
                       "the wrong option's " + joined(unknown) + " is not in the dictionary" +
                           std::string(NON_WORD_HINT));
        }
    }
    const auto& blockItems = test["t1"];
    for (std::size_t i = 0; i < blockItems.size(); ++i) {
        if (!blockItems[i].is_object()) {
            continue;
        }
        const auto line =
            parseBlockLine(textOf(blockItems[i], intOf(blockItems[i], "type") == 2 ? "b" : "a"));
        // A line that does not parse has no dependable block count, so it is left out here.
        if (line.error.empty() && line.blocks.size() < static_cast<std::size_t>(MIN_LEVEL_TEST_BLOCKS)) {
            report.add(0, static_cast<int>(i),
                       std::to_string(line.blocks.size()) + " blocks; with fewer than " +
                           std::to_string(MIN_LEVEL_TEST_BLOCKS) + " the word order gives itself away");
        }
    }
}

} // namespace content
