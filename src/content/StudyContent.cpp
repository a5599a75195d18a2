/*
 * Turns parsed content JSON into typed records and stops at the first fault with an error that
 * says where it is. The public readers share one array walker, which hands each element to a small
 * reader that fills one record field by field. Conversation and translation files are first
 * narrowed to one lesson's array, while grammar and info files are arrays as a whole. A location
 * text grows on the way down, from file to lesson to index, and the field helpers put it in their
 * messages. A failed read returns no partial list.
 */
#include "src/content/StudyContent.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

using nlohmann::json;

// "ch" is a number, or in a few files the text of one; anything else is an error.
engine::Result<int> readChapter(const json& record, const std::string& where) {
    auto it = record.find("ch");
    if (it == record.end())
        return engine::Error{where + " lacks 'ch'"};
    // Only JSON integers pass here; a number written as 3.0 is a float and ends in the error
    // below.
    if (it->is_number_integer())
        return it->get<int>();
    if (it->is_string()) {
        // std::stoi throws both for text without a number and for one too large for int. The empty
        // handler lets either case fall through to the common error.
        try {
            std::size_t used = 0;
            int value = std::stoi(it->get<std::string>(), &used);
            // std::stoi stops at the first character it cannot use, so the count must cover the
            // whole text: "3" uses 1 of 1 and passes, "3a" uses 1 of 2 and is refused.
            if (used == it->get<std::string>().size())
                return value;
        } catch (const std::exception&) {
        }
    }
    return engine::Error{where + " has a 'ch' that is not a chapter number"};
}

// Copies one text field into out. A missing optional field leaves out untouched, which is empty in
// a fresh record; a field that is present but not a text, null included, is an error even when
// optional.
engine::Status readText(const json& record, const char* field, std::string& out, const std::string& where,
                        bool required = true) {
    auto it = record.find(field);
    if (it == record.end()) {
        if (required)
            return engine::Error{where + " lacks '" + field + "'"};
        return {};
    }
    if (!it->is_string())
        return engine::Error{where + ": '" + field + "' is not a text"};
    out = it->get<std::string>();
    return {};
}

// Walks the array in order and calls readOne(element, location, record) for each, expecting a
// Status back. Record must be default constructible. An empty array gives an empty list, and the
// first failing element ends the read with its error.
template <typename Record, typename Reader>
engine::Result<std::vector<Record>> readArray(const json& array, const std::string& where, Reader readOne) {
    if (!array.is_array())
        return engine::Error{where + " is not an array"};
    std::vector<Record> records;
    records.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        // The index counts from 0, so the fifth entry of the first grammar file is reported as
        // "grammar_1 [4]".
        std::string here = where + " [" + std::to_string(i) + "]";
        // Checked before readOne because the readers look fields up by name, which would report a
        // missing field when the element is not an object at all.
        if (!array[i].is_object())
            return engine::Error{here + " is not a record"};
        // A new record for each element keeps an optional field that is absent from inheriting the
        // previous element's text.
        Record record;
        if (auto status = readOne(array[i], here, record); !status)
            return status.error();
        // One record is added per element and none is skipped, so positions in the list equal
        // positions in the array; matching translations to lines depends on this.
        records.push_back(std::move(record));
    }
    return records;
}

// Returns a pointer into the file's JSON, valid only while that document lives, or null when the
// root is not an object or lacks the lesson. Whether the value is an array is left to readArray.
const json* lessonArray(const json& file, int lesson) {
    if (!file.is_object())
        return nullptr;
    auto it = file.find(StudyContent::lessonKey(lesson));
    return it == file.end() ? nullptr : &*it;
}

} // namespace

std::string StudyContent::grammarFileName(int lesson) {
    return "grammar_" + std::to_string(lesson + 1);
}

std::string StudyContent::translationFileName(std::string_view language) {
    // The comparison is exact, so "EN" or an empty code also ends at the English file, and no
    // other code can produce a file name of its own.
    if (language == "zh" || language == "es" || language == "en")
        return "conversation_" + std::string(language);
    return "conversation_en";
}

std::string StudyContent::lessonKey(int lesson) {
    return "ls" + std::to_string(lesson + 1);
}

engine::Result<std::vector<GrammarEntry>> StudyContent::readGrammar(const json& file, std::string_view name) {
    // All eleven text fields are required: an entry with nothing to say in one must still hold an
    // empty text there, or the whole file is refused.
    return readArray<GrammarEntry>(file, std::string(name),
                                   [](const json& r, const std::string& w, GrammarEntry& e) {
                                       auto ch = readChapter(r, w);
                                       if (!ch)
                                           return engine::Status(ch.error());
                                       e.ch = *ch;
                                       // The first pair is spelled out so that the list's element
                                       // type can be deduced; the braces after it take that type.
                                       // Each pair ties a JSON name to the member it fills.
                                       for (auto [field, out] : {std::pair{"title", &e.title},
                                                                 {"desc", &e.desc},
                                                                 {"ex", &e.ex},
                                                                 {"ex_end", &e.ex_end},
                                                                 {"ref", &e.ref},
                                                                 {"acc", &e.acc},
                                                                 {"sub_desc", &e.sub_desc},
                                                                 {"sub_ex", &e.sub_ex},
                                                                 {"sub_ex_end", &e.sub_ex_end},
                                                                 {"sub_ref", &e.sub_ref},
                                                                 {"sub_acc", &e.sub_acc}})
                                           if (auto status = readText(r, field, *out, w); !status)
                                               return status;
                                       return engine::Status();
                                   });
}

engine::Result<std::vector<ConversationLine>> StudyContent::readConversation(const json& file, int lesson,
                                                                             std::string_view name) {
    const json* array = lessonArray(file, lesson);
    // Built before the null check because the error needs it too, as in "conversation_main ls1 is
    // missing".
    std::string where = std::string(name) + " " + lessonKey(lesson);
    if (!array)
        return engine::Error{where + " is missing"};
    return readArray<ConversationLine>(
        *array, where, [](const json& r, const std::string& w, ConversationLine& l) {
            auto ch = readChapter(r, w);
            if (!ch)
                return engine::Status(ch.error());
            l.ch = *ch;
            // Only "img" and "alt" may be absent. The names are compared through string_view
            // because comparing two character pointers would compare addresses, not text.
            for (auto [field, out] : {std::pair{"spk", &l.spk},
                                      {"dlg", &l.dlg},
                                      {"alt", &l.alt},
                                      {"ani", &l.ani},
                                      {"img", &l.img}})
                if (auto status =
                        readText(r, field, *out, w,
                                 field != std::string_view("img") && field != std::string_view("alt"));
                    !status)
                    return status;
            return engine::Status();
        });
}

engine::Result<std::vector<TranslationLine>> StudyContent::readTranslation(const json& file, int lesson,
                                                                           std::string_view name) {
    const json* array = lessonArray(file, lesson);
    std::string where = std::string(name) + " " + lessonKey(lesson);
    if (!array)
        return engine::Error{where + " is missing"};
    return readArray<TranslationLine>(*array, where,
                                      [](const json& r, const std::string& w, TranslationLine& l) {
                                          auto ch = readChapter(r, w);
                                          if (!ch)
                                              return engine::Status(ch.error());
                                          l.ch = *ch;
                                          if (auto status = readText(r, "dlg", l.dlg, w); !status)
                                              return status;
                                          // A translation without "alt" is accepted and keeps it
                                          // empty, while "dlg" above is required.
                                          return readText(r, "alt", l.alt, w, false);
                                      });
}

engine::Result<std::vector<TranslationLine>>
StudyContent::readTranslation(const json& file, int lesson, std::string_view name,
                              const std::vector<ConversationLine>& mainLines) {
    // The plain overload runs first, so a malformed file reports its own fault before any
    // comparison with the main lines.
    auto lines = readTranslation(file, lesson, name);
    if (!lines)
        return lines;
    const std::string where = std::string(name) + " " + lessonKey(lesson);
    // The lengths must agree before the loop below, which uses one index for both lists and would
    // otherwise run past the end of a shorter main list.
    if (lines->size() != mainLines.size())
        return engine::Error{where + ": " + std::to_string(lines->size()) + " records, the main file has " +
                             std::to_string(mainLines.size())};
    for (std::size_t i = 0; i < lines->size(); ++i) {
        // Only chapters are compared. If position 4 is chapter 1 here but chapter 2 in the main
        // file, the translation is refused; two lines swapped within one chapter have equal
        // numbers and pass.
        if ((*lines)[i].ch != mainLines[i].ch)
            return engine::Error{where + " record " + std::to_string(i) + ": chapter " +
                                 std::to_string((*lines)[i].ch) + ", the main file's is " +
                                 std::to_string(mainLines[i].ch)};
    }
    return lines;
}

engine::Result<std::vector<InfoRecord>> StudyContent::readInfo(const json& file, std::string_view name) {
    return readArray<InfoRecord>(
        file, std::string(name), [](const json& r, const std::string& w, InfoRecord& i) {
            // Unlike "ch", the code is optional: when it is missing or not an integer the record
            // keeps 0 and reading goes on.
            if (auto it = r.find("code"); it != r.end() && it->is_number_integer())
                i.code = it->get<int>();
            // All three texts are required, so a record without a source fails the read.
            for (auto [field, out] : {std::pair{"title", &i.title}, {"desc", &i.desc}, {"source", &i.source}})
                if (auto status = readText(r, field, *out, w); !status)
                    return status;
            return engine::Status();
        });
}

} // namespace app
