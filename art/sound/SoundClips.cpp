/*
 * Works out which voice clips the lessons need: each clip gets a file name, the text to speak and
 * a voice. The folder scan finds the lesson directories and hands each JSON file to the grammar or
 * the conversation reader, then joins their lists. Both readers check records through the same
 * small helpers and stop at the first bad one, so a caller gets a complete list or an error, never
 * a partial list. Clip names are built from positions in the JSON, so reordering records or
 * examples changes which name belongs to which text.
 */
#include "art/sound/SoundClips.h"

#include "art/sound/SpokenText.h"
#include "src/content/ContentMarkup.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using engine::Error;
using engine::Result;
using Json = nlohmann::json;

namespace art {

namespace {

// Compared byte for byte with a line's "spk"; any other speaker is treated as the partner.
constexpr std::string_view LEARNER_SPEAKER = "유저";

// The partner's costume follows the chapter's first partner name; the costume's name tells the
// figure's gender (cloth_M..., cloth_W...), and the voice follows the figure.
struct PartnerCostume {
    std::string_view speaker;
    bool male;
};
constexpr std::array<PartnerCostume, 14> PARTNER_COSTUMES = {{
    {"주인", true},
    {"민수", true},
    {"렌트카", true},
    {"점원", true},
    {"택시기사", true},
    {"여행객", true},
    {"유진", false},
    {"하영", false},
    {"직원", false},
    {"상인", false},
    {"민영", false},
    {"기념품", false},
    {"수지", false},
    {"매표소", false},
}};

// In lesson 3 the scene moves into a shop at line 5 of every chapter, and from then on the partner
// figure wears the (male) shop assistant's costume whoever is named as the speaker.
constexpr int SHOP_LESSON = 3;
// Counted from 0 within the chapter, so 4 is the fifth line.
constexpr int SHOP_FIRST_SEQUENCE = 4;

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. A Hangul
// syllable takes three bytes but counts once, so "유저" gives 2 where size() gives 6.
std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Result<Json> parseArray(std::string_view json, std::string_view fileName) {
    // The false turns off exceptions: bad JSON comes back as a discarded value and becomes an
    // ordinary error.
    Json parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded()) {
        return Error{std::string(fileName) + ": not valid JSON"};
    }
    if (!parsed.is_array()) {
        return Error{std::string(fileName) + ": expected an array of records"};
    }
    return parsed;
}

// The record's field as text; a missing or non-text field is an error naming the record.
Result<std::string> textField(const Json& record, const char* field, std::string_view where) {
    auto it = record.find(field);
    if (it == record.end() || !it->is_string()) {
        return Error{std::string(where) + " lacks text '" + field + "'"};
    }
    return it->get<std::string>();
}

// find() returns end() for a record that is not an object, so such a record is reported here too.
// The readers call this before reading the text fields.
Result<int> chapterOf(const Json& record, std::string_view where) {
    auto it = record.find("ch");
    if (!record.is_object() || it == record.end() || !it->is_number_integer() || it->get<int>() < 1) {
        return Error{std::string(where) + " lacks a chapter number 'ch' (from 1)"};
    }
    return it->get<int>();
}

std::string recordName(std::string_view fileName, std::size_t index) {
    return std::string(fileName) + ": record " + std::to_string(index);
}

Result<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{path.string() + ": cannot be read"};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The name must match a table entry exactly; an empty name, from a chapter with no partner, takes
// the fallback.
Voice partnerVoice(std::string_view chapterPartner) {
    for (const PartnerCostume& costume : PARTNER_COSTUMES) {
        if (costume.speaker == chapterPartner) {
            return costume.male ? Voice::PartnerMale : Voice::PartnerFemale;
        }
    }
    // A partner without a costume of their own: the figure is undressed, so no gender to follow.
    return Voice::PartnerFemale;
}

// A dialogue example ("A: ...\nB: ...") is spoken by two voices, one turn a line.
SoundClip exampleClip(std::string name, std::string_view item) {
    std::vector<std::string> turns = SpokenText::dialogueTurns(item);
    // With fewer than two turns there is no second speaker, so one voice reads it. An item without
    // turns still yields a clip, with empty text, so the numbering of its neighbours does not
    // shift.
    if (turns.size() < 2) {
        return {std::move(name), turns.empty() ? std::string() : turns.front(), Voice::Example};
    }
    std::string text;
    for (const std::string& turn : turns) {
        text += (text.empty() ? "" : "\n") + turn;
    }
    return {std::move(name), std::move(text), Voice::ExampleDialogue};
}

struct ConversationLine {
    std::string speaker, dlg, alt;
};

// Adds the clips for one line, named by its position in the chapter. For lesson 2, chapter 1,
// sequence 3 with an "alt", a learner line gives conv/Ls2/ch1/d3 (female) and conv/Ls2/m/ch1/d3a
// (male), while a partner line gives conv/Ls2/ch1/d3 and conv/Ls2/ch1/d3a, both in the partner's
// voice. Without an "alt" the "a" disappears, and the partner has just one clip.
void addLineClips(int lesson, int chapter, int sequence, const ConversationLine& line, Voice partner,
                  std::vector<SoundClip>& clips) {
    std::string folder = "conv/Ls" + std::to_string(lesson);
    std::string file = "/ch" + std::to_string(chapter) + "/d" + std::to_string(sequence);
    bool hasAlternative = !line.alt.empty();
    // A female learner sees "alt" when it says anything, a male learner always "dlg".
    const std::string& femaleText = codePoints(line.alt) > 1 ? line.alt : line.dlg;
    // The mark follows any non-empty "alt", even a single character, which is too short to be
    // spoken. In that case both clips say "dlg", yet the second name still ends in "a".
    std::string alternativeMark = hasAlternative ? "a" : "";
    if (line.speaker == LEARNER_SPEAKER) {
        clips.push_back({folder + file, SpokenText::fromMarkedText(femaleText), Voice::LearnerFemale});
        clips.push_back({folder + "/m" + file + alternativeMark, SpokenText::fromMarkedText(line.dlg),
                         Voice::LearnerMale});
        return;
    }
    clips.push_back({folder + file, SpokenText::fromMarkedText(femaleText), partner});
    if (hasAlternative) {
        clips.push_back({folder + file + "a", SpokenText::fromMarkedText(line.dlg), partner});
    }
}

} // namespace

// Each record is one page of its chapter, and its examples become clips numbered from ex0. The
// second record of chapter 3 in lesson 1, with two examples and one comparison example, gives
// grm/ls1/ch3/2/ex0 to ex2.
Result<std::vector<SoundClip>> SoundClips::fromGrammar(int lesson, std::string_view json) {
    std::string fileName = "lesson" + std::to_string(lesson) + "/grammar.json";
    Result<Json> entries = parseArray(json, fileName);
    if (!entries) {
        return entries.error();
    }
    std::vector<SoundClip> clips;
    std::map<int, int> pagesSeen; // chapter -> pages so far
    for (std::size_t index = 0; index < entries->size(); ++index) {
        const Json& entry = (*entries)[index];
        std::string where = recordName(fileName, index);
        Result<int> chapter = chapterOf(entry, where);
        if (!chapter) {
            return chapter.error();
        }
        Result<std::string> examples = textField(entry, "ex", where);
        Result<std::string> comparison = textField(entry, "sub_desc", where);
        Result<std::string> comparisonExamples = textField(entry, "sub_ex", where);
        // All three fields must be present as text, even "sub_ex" on a page whose empty "sub_desc"
        // means it goes unused.
        for (const auto* field : {&examples, &comparison, &comparisonExamples}) {
            if (!*field) {
                return field->error();
            }
        }
        // A chapter's counter starts at 0 and is raised before use, so pages count from 1 in file
        // order, even when records of different chapters are mixed.
        int page = ++pagesSeen[*chapter];
        std::vector<std::string> items = app::ContentMarkup::splitItems(*examples);
        // The comparison card, and so its example bars, is only drawn when it has a description.
        if (!comparison->empty()) {
            // Comparison examples go after the main ones and continue their numbering.
            std::vector<std::string> more = app::ContentMarkup::splitItems(*comparisonExamples);
            items.insert(items.end(), more.begin(), more.end());
        }
        std::string prefix = "grm/ls" + std::to_string(lesson) + "/ch" + std::to_string(*chapter) + "/" +
                             std::to_string(page) + "/ex";
        for (std::size_t n = 0; n < items.size(); ++n) {
            clips.push_back(
                exampleClip(prefix + std::to_string(n), app::ContentMarkup::readMark(items[n]).text));
        }
    }
    return clips;
}

// Works in two passes, because the partner's voice depends on the whole chapter: the first groups
// the lines, the second picks the voice and adds the clips.
Result<std::vector<SoundClip>> SoundClips::fromConversation(int lesson, std::string_view json) {
    std::string fileName = "lesson" + std::to_string(lesson) + "/conversation_main.json";
    Result<Json> records = parseArray(json, fileName);
    if (!records) {
        return records.error();
    }
    std::map<int, std::vector<ConversationLine>> chapters;
    for (std::size_t index = 0; index < records->size(); ++index) {
        const Json& record = (*records)[index];
        std::string where = recordName(fileName, index);
        Result<int> chapter = chapterOf(record, where);
        if (!chapter) {
            return chapter.error();
        }
        Result<std::string> speaker = textField(record, "spk", where);
        Result<std::string> dlg = textField(record, "dlg", where);
        Result<std::string> alt = textField(record, "alt", where);
        for (const auto* field : {&speaker, &dlg, &alt}) {
            if (!*field) {
                return field->error();
            }
        }
        // Lines keep their file order within the chapter, and that position later becomes the
        // sequence number in the clip name.
        chapters[*chapter].push_back({*speaker, *dlg, *alt});
    }
    std::vector<SoundClip> clips;
    for (const auto& [chapter, lines] : chapters) {
        // The first speaker who is not the learner sets the voice for all partner lines of the
        // chapter, even if another partner speaks later.
        auto firstPartner = std::find_if(lines.begin(), lines.end(), [](const ConversationLine& line) {
            return line.speaker != LEARNER_SPEAKER;
        });
        Voice partner =
            partnerVoice(firstPartner == lines.end() ? std::string_view() : firstPartner->speaker);
        for (std::size_t sequence = 0; sequence < lines.size(); ++sequence) {
            bool inShop = lesson == SHOP_LESSON && static_cast<int>(sequence) >= SHOP_FIRST_SEQUENCE;
            addLineClips(lesson, chapter, static_cast<int>(sequence), lines[sequence],
                         inShop ? Voice::PartnerMale : partner, clips);
        }
    }
    return clips;
}

Result<std::vector<SoundClip>> SoundClips::fromContent(const fs::path& contentDir) {
    std::error_code error;
    if (!fs::is_directory(contentDir, error)) {
        return Error{contentDir.string() + ": no such content folder"};
    }
    std::vector<int> lessons;
    for (const fs::directory_entry& entry : fs::directory_iterator(contentDir, error)) {
        std::string name = entry.path().filename().string();
        // The size test demands at least one character after "lesson", since all_of is true for an
        // empty range and stoi would then have no digits to read.
        if (entry.is_directory() && name.size() > 6 && name.rfind("lesson", 0) == 0 &&
            std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            lessons.push_back(std::stoi(name.substr(6)));
        }
    }
    // Directory order is unspecified, so sorting makes the clip order repeatable; sorting numbers
    // puts lesson 10 after lesson 2.
    std::sort(lessons.begin(), lessons.end());
    std::vector<SoundClip> clips;
    for (int lesson : lessons) {
        fs::path folder = contentDir / ("lesson" + std::to_string(lesson));
        using Reader = Result<std::vector<SoundClip>> (*)(int, std::string_view);
        for (auto [file, reader] :
             {std::pair<const char*, Reader>{"grammar.json", &SoundClips::fromGrammar},
              std::pair<const char*, Reader>{"conversation_main.json", &SoundClips::fromConversation}}) {
            // A lesson may lack either file; one that exists but cannot be read or parsed ends the
            // whole scan with an error.
            if (!fs::exists(folder / file, error)) {
                continue;
            }
            Result<std::string> json = readFile(folder / file);
            if (!json) {
                return json.error();
            }
            Result<std::vector<SoundClip>> found = reader(lesson, *json);
            if (!found) {
                return found.error();
            }
            clips.insert(clips.end(), found->begin(), found->end());
        }
    }
    return clips;
}

} // namespace art
