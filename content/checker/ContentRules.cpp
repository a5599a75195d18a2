/*
 * Checks the parsed JSON of a lesson's files, the info records and the level test against the
 * format rules, and collects what it finds as problems. Each lesson checker wraps the caller's
 * list in a Reporter, stops early if its file is no array, and otherwise goes on past bad records,
 * so one run shows as much as possible. Translations are compared with the main conversation line
 * by line; the other lesson files are grouped with byChapter, then checked record by record and as
 * whole chapters. Grammar feeds practice0: the page counts from grammarPages limit the page
 * numbers practice0 may name.
 */
#include "content/checker/ContentRules.h"

#include "src/content/ContentMarkup.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

namespace content {

using nlohmann::json;

namespace {

// checkGrammar walks this list twice, first for missing texts and then for stray braces, so a name
// added here becomes a required field. "ch" may be a number, so both loops skip it.
constexpr std::array<std::string_view, 12> GRAMMAR_FIELDS{"ch",     "title",      "desc",    "ex",
                                                          "ex_end", "ref",        "acc",     "sub_desc",
                                                          "sub_ex", "sub_ex_end", "sub_ref", "sub_acc"};

// Speakers that choose a partner costume.
constexpr std::array<std::string_view, 14> PARTNERS{"주인",   "민수",   "렌트카", "점원",  "택시기사",
                                                    "여행객", "유진",   "하영",   "직원",  "상인",
                                                    "민영",   "기념품", "수지",   "매표소"};

// textOf asks this first, because at() throws on an absent field and get() on a value of another
// type.
bool isText(const json& record, std::string_view field) {
    auto it = record.find(field);
    return it != record.end() && it->is_string();
}

// The empty text counts as blank too, and that is also what textOf gives for an absent field.
bool isBlank(std::string_view text) {
    return withoutWhitespace(text).empty();
}

// Requires the named fields to be texts; reports each one that is absent or not a text.
bool requireTexts(const json& record, std::initializer_list<std::string_view> fields, const Reporter& report,
                  int chapter, int index) {
    // The loop does not stop at the first gap, so one call reports every bad field of the record.
    // Callers use the result to skip checks that need the texts.
    bool ok = true;
    for (auto field : fields) {
        if (!isText(record, field)) {
            report.add(chapter, index, "lacks the text field \"" + std::string(field) + "\"");
            ok = false;
        }
    }
    return ok;
}

// An absent field reads as empty text and passes here; reporting its absence is the job of
// requireTexts.
void checkMarkup(const json& record, std::string_view field, const Reporter& report, int chapter, int index) {
    if (auto error = markupError(textOf(record, field)); !error.empty()) {
        report.add(chapter, index, "\"" + std::string(field) + "\": " + error);
    }
}

// Looser than markupError: it asks only whether something looks like a tag, known or not, closed
// or not. "a < b" and "<3" do not count, because a letter or "/" must follow the bracket directly.
bool hasTag(std::string_view text) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        // The bounds test comes first because the bracket may be the last byte. The cast is needed
        // because std::isalpha is undefined for negative values, which the bytes of Korean text
        // can have as plain char.
        if (at + 1 < text.size() &&
            (std::isalpha(static_cast<unsigned char>(text[at + 1])) || text[at + 1] == '/')) {
            return true;
        }
    }
    return false;
}

// Splits at "\n" (the JSON newline), keeping empty lines.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        auto end = text.find('\n', start);
        // The piece is added before the end test, so an empty text still gives one empty line. A
        // text ending in a newline gives an empty last line, which checkPractice2 reports as
        // lacking a speaker tag.
        lines.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Fails only for a value that is no array. Bad records are reported with their index, but the
// result stays true so that the good ones are still checked. Callers must therefore cope with
// records that are not objects; byChapter leaves those out.
bool requireArray(const json& records, const Reporter& report) {
    if (!records.is_array()) {
        report.add(0, -1, "is not an array of records");
        return false;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].is_object()) {
            report.add(0, static_cast<int>(i), "is not a record");
        } else if (chapterOf(records[i]) <= 0) {
            report.add(0, static_cast<int>(i), "has no chapter number \"ch\"");
        }
    }
    return true;
}

} // namespace

// Gives an empty text both for an absent field and for one of another type. Callers that must tell
// these from an empty text in the file call requireTexts first.
std::string textOf(const json& record, std::string_view field) {
    return isText(record, field) ? record.at(std::string(field)).get<std::string>() : std::string{};
}

// The fallback also covers values of another type, without a report: 2.0 and "2" are no integers
// here.
int intOf(const json& record, std::string_view field, int fallback) {
    auto it = record.find(field);
    return it != record.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// Maps each chapter to the positions of its records, not to the records, so that reports can give
// the index: chapters 1, 2, 1 become 1 -> 0, 2 and 2 -> 1. Positions stay in file order, which
// checkPractice0 needs to find its questions. Records without a readable chapter gather under key
// 0 and are still checked as a group.
std::map<int, std::vector<std::size_t>> byChapter(const json& records) {
    std::map<int, std::vector<std::size_t>> chapters;
    if (!records.is_array()) {
        return chapters;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].is_object()) {
            chapters[chapterOf(records[i])].push_back(i);
        }
    }
    return chapters;
}

std::string formatProblem(const Problem& problem) {
    std::string out = problem.file;
    std::string where;
    // Joins the known parts with commas. Lesson 2, chapter 3, index 0 in practice0.json gives
    // "practice0.json: lesson 2, chapter 3, index 0: " and then the message; with no part known,
    // only the file name stands in front.
    auto part = [&where](const std::string& piece) {
        where += (where.empty() ? "" : ", ") + piece;
    };
    if (problem.lesson > 0) {
        part("lesson " + std::to_string(problem.lesson));
    }
    if (problem.chapter > 0) {
        part("chapter " + std::to_string(problem.chapter));
    }
    // Index 0 is the first record, so "no index" is -1 here, while lesson and chapter use 0 for
    // "none".
    if (problem.index >= 0) {
        part("index " + std::to_string(problem.index));
    }
    if (!where.empty()) {
        out += ": " + where;
    }
    return out + ": " + problem.message;
}

// Accepts the chapter as an integer or as a text of digits. 0 stands for "no readable chapter",
// and requireArray reports it.
int chapterOf(const json& record) {
    auto it = record.find("ch");
    if (it == record.end()) {
        return 0;
    }
    if (it->is_number_integer()) {
        return it->get<int>();
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        // The test for an empty text is needed because all_of is true for it, and std::stoi would
        // then throw.
        if (text.empty() ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return 0;
        }
        // The limit of three digits keeps std::stoi within range: "012" gives 12, "1000" gives 0.
        return text.size() > 3 ? 0 : std::stoi(text);
    }
    return 0;
}

// Delegates to the app's ContentMarkup, so the rules count items by that splitter and not by a
// copy of it.
std::vector<std::string> splitItems(std::string_view text, char mark) {
    return app::ContentMarkup::split(text, mark);
}

// Scans with a single state, because spans may not nest. The b and r tags both open a highlight
// and share the closing f tag; an underline has its own closing tag. Returns the first fault
// found, or an empty text.
std::string markupError(std::string_view text) {
    enum class Open { None, Highlight, Underline };
    Open open = Open::None;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '<') {
            continue;
        }
        auto rest = text.substr(at);
        if (startsWith(rest, "<b>") || startsWith(rest, "<r>")) {
            if (open != Open::None) {
                return "a highlight opens inside another span";
            }
            open = Open::Highlight;
        } else if (startsWith(rest, "</f>")) {
            if (open != Open::Highlight) {
                return "\"</f>\" closes no highlight";
            }
            open = Open::None;
        } else if (startsWith(rest, "<u>")) {
            if (open != Open::None) {
                return "\"<u>\" opens inside another span";
            }
            open = Open::Underline;
        } else if (startsWith(rest, "</u>")) {
            if (open != Open::Underline) {
                return "\"</u>\" closes no underline";
            }
            open = Open::None;
        } else if (rest.size() > 1 && (std::isalpha(static_cast<unsigned char>(rest[1])) || rest[1] == '/')) {
            // Reached only when a letter or "/" follows the bracket and no known tag matched.
            // Other brackets are plain text, so "3 < 5" passes, while a closing b tag is refused
            // because highlights close with f.
            return "unknown tag at \"" + std::string(rest.substr(0, 6)) + "\"";
        }
    }
    // The text has ended; a state other than None means its last span was left open.
    switch (open) {
    case Open::None:
        return {};
    case Open::Highlight:
        return "a highlight is not closed with \"</f>\"";
    case Open::Underline:
        return "\"<u>\" is not closed";
    }
    return {};
}

// Checks only that braces pair up and do not nest. Empty spans and several spans pass, so callers
// that need exactly one block count the braces themselves.
std::string braceError(std::string_view text) {
    bool open = false;
    for (char c : text) {
        if (c == '{') {
            if (open) {
                return "\"{\" inside a braced span";
            }
            open = true;
        } else if (c == '}') {
            if (!open) {
                return "\"}\" without \"{\"";
            }
            open = false;
        }
    }
    return open ? "\"{\" is not closed" : std::string{};
}

// Works byte by byte, which suits UTF-8 because these four byte values do not occur inside a
// multi-byte character. Answers are compared in this form, so that differences in spacing do not
// count.
std::string withoutWhitespace(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            out += c;
        }
    }
    return out;
}

// Reads a text that consists of blocks and nothing else, as "opt" does: "{가 }{나}" gives "가 " and
// "나". Inner spaces are kept because checkBlockLine looks at them. An empty text gives no blocks
// and no error. On a fault the blocks read so far stay in the result, so callers must look at the
// error as well.
BlockLine parseBlocks(std::string_view text) {
    BlockLine line;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '{') {
            line.error = "text between blocks";
            return line;
        }
        auto close = text.find('}', at);
        if (close == std::string_view::npos) {
            line.error = "\"{\" is not closed";
            return line;
        }
        // close is the first closing brace after at, so a nested opening brace lands inside the
        // block and the next test finds it. In "{ab}{c}" the first block has at 0 and close 3, so
        // 3 - 0 - 1 = 2 characters are taken.
        auto block = text.substr(at + 1, close - at - 1);
        if (block.find('{') != std::string_view::npos) {
            line.error = "\"{\" inside a block";
            return line;
        }
        if (isBlank(block)) {
            line.error = "an empty block";
            return line;
        }
        line.blocks.emplace_back(block);
        at = close + 1;
    }
    return line;
}

// Cuts a line into the text before the first block, the blocks, and the text after the last one:
// "A: {저는 }{가요}." gives the prefix "A: ", two blocks and the suffix ".". Text between two blocks
// is refused by parseBlocks.
BlockLine parseBlockLine(std::string_view text) {
    auto first = text.find('{');
    auto last = text.rfind('}');
    if (first == std::string_view::npos || last == std::string_view::npos || last < first) {
        BlockLine line;
        line.error = "no blocks";
        return line;
    }
    BlockLine line = parseBlocks(text.substr(first, last - first + 1));
    line.prefix = std::string(text.substr(0, first));
    line.suffix = std::string(text.substr(last + 1));
    // The suffix begins after the last closing brace, so the only brace it can hold is an opening
    // one. An error from the blocks is kept, since it comes earlier in the line.
    if (line.error.empty() && !braceError(line.suffix).empty()) {
        line.error = "a brace after the last block";
    }
    return line;
}

// Tells whether exactly `count` of the offered blocks, each used at most once, join up to the
// answer in some order. Spacing is ignored on both sides. An answer that needs fewer or more
// blocks than `count` is not reachable.
bool isReachable(std::string_view answer, const std::vector<std::string>& offered, int count) {
    std::string target = withoutWhitespace(answer);
    std::vector<std::string> pieces;
    for (const auto& block : offered) {
        pieces.push_back(withoutWhitespace(block));
    }
    std::vector<bool> used(pieces.size(), false);
    // Few blocks per item, so a plain search is enough.
    std::function<bool(std::size_t, int)> search = [&](std::size_t at, int left) {
        if (left == 0) {
            return at == target.size();
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // A block longer than the rest of the target compares unequal, so a match cannot run
            // past the end. That keeps `at` within the target's size, beyond which compare would
            // throw.
            if (!used[i] && target.compare(at, pieces[i].size(), pieces[i]) == 0) {
                used[i] = true;
                bool found = search(at + pieces[i].size(), left - 1);
                // The block is released before the result is used, so that the loop can try
                // another one in its place. For "가나다" with "가", "가나" and "다" and a count of 2, "가"
                // matches but leads nowhere; the search steps back and finds "가나" and "다".
                used[i] = false;
                if (found) {
                    return true;
                }
            }
        }
        return false;
    };
    return search(0, count);
}

// Dots and hyphens are refused as well, so a name written with a file extension does not pass.
bool isPictureName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

void checkChapterCoverage(const json& records, std::string_view file, int lesson, Problems& problems) {
    Reporter report(problems, file, lesson);
    if (!records.is_array()) {
        return;
    }
    // Lessons count from 1 and the table from 0, so lesson 1 reads entry 0. The lesson must have
    // an entry, as at() throws without one.
    const int chapters = CHAPTERS_PER_LESSON.at(static_cast<std::size_t>(lesson - 1));
    std::set<int> seen;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].is_object()) {
            continue;
        }
        int chapter = chapterOf(records[i]);
        // A chapter past the end is reported on its record and does not count as seen. Records
        // without a readable chapter match neither test; requireArray reports those.
        if (chapter > chapters) {
            report.add(chapter, static_cast<int>(i),
                       "chapter beyond the lesson's " + std::to_string(chapters));
        } else if (chapter > 0) {
            seen.insert(chapter);
        }
    }
    // With 5 chapters and records for 1, 2 and 5, chapters 3 and 4 are reported, with index -1
    // because there is no record to point to.
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        if (!seen.contains(chapter)) {
            report.add(chapter, -1, "chapter has no records");
        }
    }
}

// Counts the grammar entries of each chapter; checkPractice0 takes the count as the highest page
// "code" may name, so two entries allow 1 and 2. Entries count even when checkGrammar finds faults
// in them, which keeps one grammar fault from causing further messages in practice0.
GrammarPages grammarPages(const json& entries) {
    GrammarPages pages;
    if (!entries.is_array()) {
        return pages;
    }
    for (const auto& entry : entries) {
        if (entry.is_object()) {
            ++pages[chapterOf(entry)];
        }
    }
    return pages;
}

void checkGrammar(const json& entries, int lesson, Problems& problems) {
    const std::string file = "grammar_" + std::to_string(lesson) + ".json";
    Reporter report(problems, file, lesson);
    if (!requireArray(entries, report)) {
        return;
    }
    checkChapterCoverage(entries, file, lesson, problems);
    // byChapter holds only chapters that have records, so an empty chapter gets its one message
    // from checkChapterCoverage and none from here.
    for (const auto& [chapter, positions] : byChapter(entries)) {
        if (positions.size() != 2) {
            report.add(chapter, -1, std::to_string(positions.size()) + " grammar entries, expected 2");
        }
        bool hasCard = false;
        for (auto i : positions) {
            const auto& entry = entries[i];
            const int index = static_cast<int>(i);
            bool complete = true;
            for (auto field : GRAMMAR_FIELDS) {
                if (field == "ch") {
                    continue;
                }
                // The call stands to the left of && so that it runs for each field even after one
                // has failed. The other way round, only the first gap would be reported.
                complete = requireTexts(entry, {field}, report, chapter, index) && complete;
            }
            // The rest relies on the texts being there, so an incomplete entry is left out. Its
            // comparison card is not counted either, so the message about a missing card can be a
            // result of a missing field.
            if (!complete) {
                continue;
            }
            if (isBlank(textOf(entry, "title")) || isBlank(textOf(entry, "desc"))) {
                report.add(chapter, index, "empty \"title\" or \"desc\"");
            }
            for (auto field : {"desc", "ex", "ex_end", "sub_desc", "sub_ex", "sub_ex_end"}) {
                checkMarkup(entry, field, report, chapter, index);
            }
            for (auto field : GRAMMAR_FIELDS) {
                if (field != "ch" && textOf(entry, field).find_first_of("{}") != std::string::npos) {
                    report.add(chapter, index,
                               "braces in \"" + std::string(field) + "\" have no meaning there");
                }
            }
            auto examples = splitItems(textOf(entry, "ex"), '#');
            if (examples.size() < 3) {
                report.add(chapter, index,
                           std::to_string(examples.size()) + " examples, expected at least 3");
            }
            // Notes are separated by "$", examples by "#". Fewer notes than examples are allowed.
            if (splitItems(textOf(entry, "ex_end"), '$').size() > examples.size()) {
                report.add(chapter, index, "more notes in \"ex_end\" than examples");
            }
            for (const auto& example : examples) {
                // An "O" or "X" with nothing beside it counts as empty, because the mark alone
                // gives no sentence.
                if (isBlank(example) || withoutWhitespace(example) == "O" ||
                    withoutWhitespace(example) == "X") {
                    report.add(chapter, index, "an empty example in \"ex\"");
                }
            }
            // Both pictures are optional, so an empty name passes.
            for (auto field : {"acc", "sub_acc"}) {
                auto name = textOf(entry, field);
                if (!name.empty() && !isPictureName(name)) {
                    report.add(chapter, index, "picture name \"" + name + "\" is not lower-case ascii");
                }
            }
            // Text in "sub_desc" is what makes a comparison card. With it at least two examples
            // are required, without it examples and notes are refused. One card among the
            // chapter's entries is enough.
            const bool card = !isBlank(textOf(entry, "sub_desc"));
            hasCard = hasCard || card;
            auto subExamples = splitItems(textOf(entry, "sub_ex"), '#');
            if (card && subExamples.size() < 2) {
                report.add(chapter, index, "comparison card with fewer than 2 examples");
            }
            if (!card && (!subExamples.empty() || !textOf(entry, "sub_ex_end").empty())) {
                report.add(chapter, index, "comparison examples without \"sub_desc\"");
            }
            if (splitItems(textOf(entry, "sub_ex_end"), '$').size() > subExamples.size()) {
                report.add(chapter, index, "more notes in \"sub_ex_end\" than examples");
            }
        }
        if (!hasCard) {
            report.add(chapter, -1, "no grammar page of the chapter has a comparison card");
        }
    }
}

void checkConversation(const json& lines, int lesson, Problems& problems) {
    const std::string file = "conversation_main.json";
    Reporter report(problems, file, lesson);
    if (!requireArray(lines, report)) {
        return;
    }
    checkChapterCoverage(lines, file, lesson, problems);
    // Kept over the whole lesson, not per chapter: one underlined term in one line is enough.
    bool hasInfoTerm = false;
    for (const auto& [chapter, positions] : byChapter(lines)) {
        if (positions.size() < 8 || positions.size() > 12) {
            report.add(chapter, -1, std::to_string(positions.size()) + " lines, expected 8 to 12");
        }
        bool partnerFound = false;
        for (auto i : positions) {
            const auto& line = lines[i];
            const int index = static_cast<int>(i);
            if (!requireTexts(line, {"spk", "dlg", "alt", "ani", "img"}, report, chapter, index)) {
                continue;
            }
            const auto speaker = textOf(line, "spk");
            // Only the first line not spoken by the learner is looked up, so later speakers need
            // no costume. The flag is set before the lookup, so an unknown name is not also
            // reported as a chapter without a partner.
            if (!partnerFound && speaker != LEARNER_SPEAKER) {
                partnerFound = true;
                if (std::find(PARTNERS.begin(), PARTNERS.end(), speaker) == PARTNERS.end()) {
                    report.add(chapter, index, "first partner \"" + speaker + "\" has no costume");
                }
            }
            if (isBlank(textOf(line, "dlg"))) {
                report.add(chapter, index, "empty \"dlg\"");
            }
            // The page shows "alt" only when it is longer than one character.
            if (textOf(line, "alt").size() == 1) {
                report.add(chapter, index, "one-character \"alt\" is never shown");
            }
            checkMarkup(line, "dlg", report, chapter, index);
            checkMarkup(line, "alt", report, chapter, index);
            // The two texts are joined so that a line gets one message even if both hold braces.
            if ((textOf(line, "dlg") + textOf(line, "alt")).find_first_of("{}") != std::string::npos) {
                report.add(chapter, index, "braces have no meaning in a conversation line");
            }
            hasInfoTerm = hasInfoTerm || textOf(line, "dlg").find("<u>") != std::string::npos;
            const auto animation = textOf(line, "ani");
            if (std::find(ANIMATIONS.begin(), ANIMATIONS.end(), animation) == ANIMATIONS.end()) {
                report.add(chapter, index, "animation \"" + animation + "\" is not one of the skeletons'");
            }
            const auto pictures = textOf(line, "img");
            if (!pictures.empty()) {
                // The stored list has no comma in front; one is added to give it the shape of a
                // list that begins with its mark. picturesOf splits in the same way and has to
                // stay in step, or the two would see different names.
                for (const auto& name : splitItems("," + pictures, ',')) {
                    if (!isPictureName(name)) {
                        report.add(chapter, index, "picture name \"" + name + "\" is not lower-case ascii");
                    }
                }
            }
        }
        if (!partnerFound) {
            report.add(chapter, -1, "no partner speaks");
        }
    }
    if (!hasInfoTerm) {
        report.add(0, -1, "no line marks an info term with <u>");
    }
}

// Pairs the records by position, so a line left out in the middle shifts the later pairs and can
// bring further messages. Chapters are held against the main file, not against the lesson's
// chapter count.
void checkTranslation(const json& mainLines, const json& translated, std::string_view file, int lesson,
                      Problems& problems) {
    Reporter report(problems, file, lesson);
    // A main file that is no array leaves nothing to compare; checkConversation is the one to
    // report it.
    if (!requireArray(translated, report) || !mainLines.is_array()) {
        return;
    }
    if (translated.size() != mainLines.size()) {
        report.add(0, -1,
                   std::to_string(translated.size()) + " records, the main file has " +
                       std::to_string(mainLines.size()));
    }
    // After a difference in length the common part is still compared: 40 records against 42 give
    // 40 pairs.
    const auto count = std::min(translated.size(), mainLines.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& line = translated[i];
        const auto& original = mainLines[i];
        const int index = static_cast<int>(i);
        if (!line.is_object() || !original.is_object()) {
            continue;
        }
        const int chapter = chapterOf(line);
        if (chapter != chapterOf(original)) {
            report.add(chapter, index,
                       "chapter differs from the main file's " + std::to_string(chapterOf(original)));
        }
        if (!requireTexts(line, {"dlg", "alt"}, report, chapter, index)) {
            continue;
        }
        if (isBlank(textOf(line, "dlg"))) {
            report.add(chapter, index, "empty \"dlg\"");
        }
        // A translation may need a female variant of its own (Spanish agreement), but where the
        // Korean line has one, the translation needs one too.
        if (!isBlank(textOf(original, "alt")) && isBlank(textOf(line, "alt"))) {
            report.add(chapter, index, "the main file has an \"alt\" here, the translation none");
        }
        // checkMarkup would not do here, because it accepts well-formed tags, and those are as
        // unwanted in a translation as broken ones.
        if (hasTag(textOf(line, "dlg")) || hasTag(textOf(line, "alt"))) {
            report.add(chapter, index, "markup in a translation is shown as plain text");
        }
    }
}

// Goes over each chapter twice: first item by item, sorting the items into questions, then
// question by question. `pages` must come from the grammar of the same lesson, since "code" is
// held against it.
void checkPractice0(const json& items, int lesson, const GrammarPages& pages, Problems& problems) {
    const std::string file = "practice0.json";
    Reporter report(problems, file, lesson);
    if (!requireArray(items, report)) {
        return;
    }
    checkChapterCoverage(items, file, lesson, problems);
    for (const auto& [chapter, positions] : byChapter(items)) {
        if (positions.size() < 9) {
            report.add(chapter, -1, std::to_string(positions.size()) + " items, expected at least 9");
        }
        // A question is a run of items of one kind, at most three long.
        std::vector<std::vector<std::size_t>> questions;
        // 0 is no valid kind, so the first valid item differs from it and opens a question.
        // Otherwise questions.back() would be read from an empty list.
        int lastKind = 0;
        for (auto i : positions) {
            const auto& item = items[i];
            const int index = static_cast<int>(i);
            auto type = item.find("type");
            if (type == item.end() || !type->is_number_integer() || type->get<int>() < 1 ||
                type->get<int>() > 4) {
                report.add(chapter, index, "\"type\" must be a number 1 to 4");
                // An item without a valid kind belongs to no question, and the run goes on past
                // it.
                continue;
            }
            const int kind = type->get<int>();
            // A fourth item of one kind opens a new question: kinds 1, 1, 1, 1, 2, 2 give
            // questions of three, one and two items. Nothing else marks where a question ends, so
            // the order of items in the file matters.
            if (kind != lastKind || questions.back().size() == 3) {
                questions.emplace_back();
            }
            // Done before the texts are checked, so that an item lacking one keeps its place and
            // the items after it are not regrouped. Its missing texts read as empty in the second
            // pass.
            questions.back().push_back(i);
            lastKind = kind;
            if (!requireTexts(item, {"ex", "ans", "cor"}, report, chapter, index)) {
                continue;
            }
            const auto ex = textOf(item, "ex");
            const auto answer = textOf(item, "ans");
            if (answer != "y" && answer != "n") {
                report.add(chapter, index, "\"ans\" must be \"y\" or \"n\"");
            }
            if (auto error = braceError(ex); !error.empty()) {
                report.add(chapter, index, "\"ex\": " + error);
            }
            if (auto error = braceError(textOf(item, "cor")); !error.empty()) {
                report.add(chapter, index, "\"cor\": " + error);
            }
            if ((kind == 2 || kind == 4) &&
                (std::count(ex.begin(), ex.end(), '{') != 1 || std::count(ex.begin(), ex.end(), '}') != 1)) {
                report.add(chapter, index,
                           "a kind-" + std::to_string(kind) + " sentence needs exactly one block");
            }
            if (answer == "n" && isBlank(textOf(item, "cor"))) {
                report.add(chapter, index, "a wrong sentence needs its correction in \"cor\"");
            }
            // Either the text "x" or a page number from 1 to the chapter's count of grammar
            // entries, so with two entries 3 is refused. Without grammar the limit is 0, which
            // leaves only "x".
            auto code = item.find("code");
            if (code == item.end()) {
                report.add(chapter, index, "lacks \"code\"");
            } else if (code->is_string() && code->get<std::string>() == "x") {
            } else if (!code->is_number_integer() || code->get<int>() < 1 ||
                       code->get<int>() > (pages.contains(chapter) ? pages.at(chapter) : 0)) {
                report.add(chapter, index,
                           "\"code\" " + code->dump() + " names no grammar page of the chapter");
            }
        }
        if (questions.size() < 3) {
            report.add(chapter, -1, std::to_string(questions.size()) + " questions, expected at least 3");
        }
        for (const auto& question : questions) {
            const int kind = intOf(items[question.front()], "type");
            // For kinds 1 and 4 the right option is the sentence marked "y", for kinds 2 and 3 the
            // one marked "n". The marks "y", "n", "n" therefore suit kind 1 but give kind 2 two
            // right options.
            const std::string right = (kind == 1 || kind == 4) ? "y" : "n";
            std::set<std::string> options;
            std::set<std::string> frames;
            int correct = 0;
            for (auto i : question) {
                const auto ex = textOf(items[i], "ex");
                correct += textOf(items[i], "ans") == right ? 1 : 0;
                auto open = ex.find('{');
                auto close = ex.rfind('}');
                if ((kind == 2 || kind == 4) && open != std::string::npos && close != std::string::npos &&
                    open < close) {
                    // Parts the sentence into the option and its surroundings: "저는 {밥을} 먹어요" gives
                    // the option "밥을" and the frame "저는 {} 먹어요". Items of one question must share
                    // their frame, so a second entry in `frames` is a problem.
                    options.insert(ex.substr(open + 1, close - open - 1));
                    frames.insert(ex.substr(0, open) + "{}" + ex.substr(close + 1));
                } else {
                    options.insert(ex);
                }
            }
            const int first = static_cast<int>(question.front());
            if (correct != 1) {
                report.add(chapter, first,
                           "question of kind " + std::to_string(kind) + " has " + std::to_string(correct) +
                               " right options, expected 1");
            }
            // The set drops repeats, so three items of which two read the same leave 2 options
            // against 3 items.
            if (options.size() != question.size()) {
                report.add(chapter, first, "two options of one question read the same");
            }
            if (frames.size() > 1) {
                report.add(chapter, first, "the items of one question differ outside the block");
            }
        }
    }
}

namespace {

// Checks a word-block line and returns its blocks (empty on failure).
std::vector<std::string> checkBlockLine(std::string_view line, const Reporter& report, int chapter, int index,
                                        bool requireSpaces) {
    auto parsed = parseBlockLine(line);
    if (!parsed.error.empty()) {
        report.add(chapter, index, "block line: " + parsed.error);
        // An empty result means failure and nothing else, because a line that parses has at least
        // one block.
        return {};
    }
    if (requireSpaces) {
        // The last block is exempt, as no block follows it. back() needs a non-empty text, which
        // holds because parseBlocks refuses blank blocks.
        for (std::size_t b = 0; b + 1 < parsed.blocks.size(); ++b) {
            if (parsed.blocks[b].back() != ' ') {
                report.add(chapter, index, "block \"" + parsed.blocks[b] + "\" lacks its trailing space");
            }
        }
    }
    return parsed.blocks;
}

} // namespace

void checkPractice1(const json& items, int lesson, Problems& problems) {
    const std::string file = "practice1.json";
    Reporter report(problems, file, lesson);
    if (!requireArray(items, report)) {
        return;
    }
    checkChapterCoverage(items, file, lesson, problems);
    for (const auto& [chapter, positions] : byChapter(items)) {
        if (positions.size() < 3) {
            report.add(chapter, -1, std::to_string(positions.size()) + " items, expected at least 3");
        }
        for (auto i : positions) {
            const auto& item = items[i];
            const int index = static_cast<int>(i);
            if (!requireTexts(item, {"a", "b", "alt", "opt"}, report, chapter, index)) {
                continue;
            }
            if (!startsWith(textOf(item, "a"), "A: ") || !startsWith(textOf(item, "b"), "B: ")) {
                report.add(chapter, index, "lines must begin with \"A: \" and \"B: \"");
            }
            // Type 2 puts the blocks in line "b", other values in line "a". The remaining line
            // must be free of braces.
            const bool inB = intOf(item, "type") == 2;
            const auto other = textOf(item, inB ? "a" : "b");
            if (other.find_first_of("{}") != std::string::npos) {
                report.add(chapter, index, "braces in the line without blocks");
            }
            auto blocks = checkBlockLine(textOf(item, inB ? "b" : "a"), report, chapter, index, true);
            // checkBlockLine has already reported why the line failed; without its blocks there is
            // nothing to hold "opt" and "alt" against.
            if (blocks.empty()) {
                continue;
            }
            if (blocks.size() < 3 || blocks.size() > 6) {
                report.add(chapter, index, std::to_string(blocks.size()) + " blocks, expected 3 to 6");
            }
            // The pool from which "alt" may be built: the answer's blocks and the distractors.
            // Distractors read before a fault in "opt" still join it.
            auto offered = blocks;
            const auto opt = textOf(item, "opt");
            auto distractors = parseBlocks(opt);
            if (!distractors.error.empty()) {
                report.add(chapter, index, "\"opt\": " + distractors.error);
            }
            for (const auto& d : distractors.blocks) {
                for (const auto& b : blocks) {
                    // Compared without spaces, because "가요" and "가요 " would look like the same
                    // block twice.
                    if (withoutWhitespace(d) == withoutWhitespace(b)) {
                        report.add(chapter, index, "distractor \"" + d + "\" equals a block of the answer");
                    }
                }
                offered.push_back(d);
            }
            const auto alt = textOf(item, "alt");
            // "alt" is optional; an empty one means there is no second answer to check.
            if (alt.empty()) {
                continue;
            }
            // Braces are dropped, so "alt" may be written with or without them. It is held against
            // the blocks alone, so a speaker tag or full stop that stands outside the blocks must
            // not be repeated in it.
            std::string altText;
            for (char c : alt) {
                if (c != '{' && c != '}') {
                    altText += c;
                }
            }
            std::string answer;
            for (const auto& b : blocks) {
                answer += b;
            }
            // With the blocks "저는 ", "학교에 " and "가요", the text "가요 저는 학교에" passes: same blocks,
            // other order. "저는 가요" fails, because isReachable asks for as many blocks as the main
            // answer has, here three.
            if (withoutWhitespace(altText) == withoutWhitespace(answer)) {
                report.add(chapter, index, "\"alt\" repeats the main answer");
            } else if (!isReachable(altText, offered, static_cast<int>(blocks.size()))) {
                report.add(chapter, index, "\"alt\" cannot be built from the offered blocks");
            }
        }
    }
}

void checkPractice2(const json& items, int lesson, Problems& problems) {
    const std::string file = "practice2.json";
    Reporter report(problems, file, lesson);
    if (!requireArray(items, report)) {
        return;
    }
    checkChapterCoverage(items, file, lesson, problems);
    for (const auto& [chapter, positions] : byChapter(items)) {
        if (positions.size() < 2) {
            report.add(chapter, -1, std::to_string(positions.size()) + " dialogues, expected at least 2");
        }
        for (auto i : positions) {
            const auto& item = items[i];
            const int index = static_cast<int>(i);
            if (!requireTexts(item, {"a", "ex"}, report, chapter, index)) {
                continue;
            }
            const auto ex = textOf(item, "ex");
            if (!startsWith(ex, "#")) {
                report.add(chapter, index, "\"ex\" must begin with \"#\"");
            }
            auto options = splitItems(ex, '#');
            std::set<std::string> distinct(options.begin(), options.end());
            if (distinct.size() != options.size()) {
                report.add(chapter, index, "two options read the same");
            }
            if (options.size() != 6) {
                report.add(chapter, index, std::to_string(options.size()) + " options, expected 6");
            }
            for (const auto& option : options) {
                if (isBlank(option)) {
                    report.add(chapter, index, "an empty option");
                }
            }
            // Counts lines that hold a blank, not braces, so the two blanks must stand in two
            // different lines.
            int blanks = 0;
            for (const auto& line : splitLines(textOf(item, "a"))) {
                if (!startsWith(line, "A: ") && !startsWith(line, "B: ") && !startsWith(line, "남: ") &&
                    !startsWith(line, "여: ")) {
                    report.add(chapter, index, "line \"" + line + "\" has no speaker tag");
                }
                // Has to come before the answer is cut out, which relies on paired braces. A line
                // that fails is not counted as a blank, so the total below may be reported as
                // well.
                if (auto error = braceError(line); !error.empty()) {
                    report.add(chapter, index, "line \"" + line + "\": " + error);
                    continue;
                }
                const auto open = std::count(line.begin(), line.end(), '{');
                if (open > 1) {
                    report.add(chapter, index, "line \"" + line + "\" has more than one blank");
                }
                if (open == 0) {
                    continue;
                }
                ++blanks;
                // In "A: {네}" the braces stand at bytes 3 and 7, so 7 - 3 - 1 = 3 bytes are taken,
                // the one syllable. The answer must equal an option exactly, spaces included.
                auto answer = line.substr(line.find('{') + 1, line.rfind('}') - line.find('{') - 1);
                if (std::find(options.begin(), options.end(), answer) == options.end()) {
                    report.add(chapter, index, "answer \"" + answer + "\" is not among the options");
                }
            }
            if (blanks != 2) {
                report.add(chapter, index, std::to_string(blanks) + " blanks, expected 2");
            }
        }
    }
}

void checkInfo(const json& records, Problems& problems) {
    // Info records belong to no lesson or chapter; both are given as 0, which formatProblem leaves
    // out.
    Reporter report(problems, "info_conv.json", 0);
    if (!records.is_array() || records.empty()) {
        report.add(0, -1, "must be a non-empty array of info records");
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        const int index = static_cast<int>(i);
        // The order matters: operator[] on a const record is undefined for an absent key, so
        // contains must come first.
        if (!record.is_object() || !record.contains("code") || !record["code"].is_number_integer()) {
            report.add(0, index, "lacks the number \"code\"");
            continue;
        }
        // The blank test runs only once the three texts exist. "source" must be present but may be
        // empty.
        if (requireTexts(record, {"title", "desc", "source"}, report, 0, index) &&
            (isBlank(textOf(record, "title")) || isBlank(textOf(record, "desc")))) {
            report.add(0, index, "empty \"title\" or \"desc\"");
        }
    }
}

void checkLevelTest(const json& test, Problems& problems) {
    const std::string file = "level_test.json";
    Reporter report(problems, file, 0);
    // What follows reads both arrays directly, so a wrong outer shape ends the check. Wrong counts
    // are only reported, and the items are still checked.
    if (!test.is_object() || !test.contains("t0") || !test.contains("t1") || !test["t0"].is_array() ||
        !test["t1"].is_array()) {
        report.add(0, -1, "must be an object with the arrays \"t0\" and \"t1\"");
        return;
    }
    const auto& judgements = test["t0"];
    const auto& blocks = test["t1"];
    if (judgements.size() != 14) {
        report.add(0, -1, "\"t0\" holds " + std::to_string(judgements.size()) + " items, expected 14");
    }
    if (blocks.size() != 3) {
        report.add(0, -1, "\"t1\" holds " + std::to_string(blocks.size()) + " items, expected 3");
    }
    // Judgement questions are runs of one kind, at most two items long.
    int run = 0;
    int lastKind = 0;
    int correct = 0;
    // Judges the question gathered so far. It runs when a new question starts and once after the
    // loop, because no later item closes the last one. With run at 0, as before the first item or
    // for an empty list, it reports nothing.
    auto closeQuestion = [&](int index) {
        if (run > 0 && correct != 1) {
            report.add(0, index,
                       "judgement question has " + std::to_string(correct) + " right options, expected 1");
        }
    };
    for (std::size_t i = 0; i < judgements.size(); ++i) {
        const auto& item = judgements[i];
        const int index = static_cast<int>(i);
        if (!item.is_object() || !requireTexts(item, {"ex", "ans"}, report, 0, index)) {
            continue;
        }
        const int kind = intOf(item, "type");
        if (kind < 1 || kind > 4) {
            report.add(0, index, "\"type\" must be a number 1 to 4");
        }
        // A third item of one kind opens a new question, so kinds 1, 1, 1 make two questions. The
        // finished one is reported at the item just before the new one.
        if (kind != lastKind || run == 2) {
            closeQuestion(index - 1);
            run = 0;
            correct = 0;
        }
        ++run;
        lastKind = kind;
        // The same meaning of the marks as in checkPractice0; the two have to change together.
        const std::string right = (kind == 1 || kind == 4) ? "y" : "n";
        correct += textOf(item, "ans") == right ? 1 : 0;
        const auto ex = textOf(item, "ex");
        if (std::count(ex.begin(), ex.end(), '{') != 1 || !braceError(ex).empty()) {
            report.add(0, index, "a judgement sentence needs exactly one block");
        }
    }
    closeQuestion(static_cast<int>(judgements.size()) - 1);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto& item = blocks[i];
        const int index = static_cast<int>(i);
        if (!item.is_object() || !requireTexts(item, {"a", "b"}, report, 0, index)) {
            continue;
        }
        // Only the reports of checkBlockLine matter here. Its blocks are dropped, since this check
        // compares them with no distractors or second answer.
        const bool inB = intOf(item, "type") == 2;
        (void)checkBlockLine(textOf(item, inB ? "b" : "a"), report, 0, index, true);
    }
}

// Collects picture names without judging them, each with its file and index so that a message can
// point to the record. Repeated names stay separate entries. The files may have failed their own
// checks, so shapes are tested again here and what does not fit is passed over.
std::vector<ChapterPictures> picturesOf(const json& grammar, const json& conversation, int lesson) {
    std::vector<ChapterPictures> pictures;
    if (grammar.is_array()) {
        for (std::size_t i = 0; i < grammar.size(); ++i) {
            for (auto field : {"acc", "sub_acc"}) {
                if (grammar[i].is_object() && !textOf(grammar[i], field).empty()) {
                    pictures.push_back({lesson, chapterOf(grammar[i]),
                                        "grammar_" + std::to_string(lesson) + ".json", static_cast<int>(i),
                                        textOf(grammar[i], field)});
                }
            }
        }
    }
    if (conversation.is_array()) {
        for (std::size_t i = 0; i < conversation.size(); ++i) {
            const auto names = conversation[i].is_object() ? textOf(conversation[i], "img") : std::string{};
            if (names.empty()) {
                continue;
            }
            // "img" can list several names, which then share one index, while a grammar field is
            // taken whole as one name.
            for (const auto& name : splitItems("," + names, ',')) {
                pictures.push_back({lesson, chapterOf(conversation[i]), "conversation_main.json",
                                    static_cast<int>(i), name});
            }
        }
    }
    return pictures;
}

} // namespace content
