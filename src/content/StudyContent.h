// The study content models (grammar entries, conversation lines, translations, info records),
// read once from the content JSON, validated, and const afterwards.
#pragma once

#include "engine/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

struct GrammarEntry {
    int ch = 0;
    std::string title;
    std::string desc;
    std::string ex;
    std::string ex_end;
    std::string ref;
    std::string acc;
    std::string sub_desc;
    std::string sub_ex;
    std::string sub_ex_end;
    std::string sub_ref;
    std::string sub_acc;
};

struct ConversationLine {
    int ch = 0;
    std::string spk;
    std::string dlg;
    std::string alt;
    std::string ani;
    std::string img;
};

struct TranslationLine {
    int ch = 0;
    std::string dlg;
    std::string alt;
};

struct InfoRecord {
    int code = 0;
    std::string title;
    std::string desc;
    std::string source;
};

class StudyContent {
public:
    // Content file names, without extension, as the asset store knows them.
    static std::string grammarFileName(int lesson);                    // lesson from 0 -> "grammar_1"
    static std::string translationFileName(std::string_view language); // "ko" reads English
    static std::string lessonKey(int lesson);                          // lesson from 0 -> "ls1"

    // A whole grammar file (a JSON array of entries).
    static engine::Result<std::vector<GrammarEntry>> readGrammar(const nlohmann::json& file,
                                                                 std::string_view name);
    // The lesson's array of a conversation file ("conversation_main").
    static engine::Result<std::vector<ConversationLine>> readConversation(const nlohmann::json& file,
                                                                          int lesson, std::string_view name);
    // The lesson's array of a translation file ("conversation_en", ...).
    static engine::Result<std::vector<TranslationLine>> readTranslation(const nlohmann::json& file,
                                                                        int lesson, std::string_view name);
    // The same, held to the lesson's main lines: a translation is matched to its line by position,
    // so one of another length, or whose record at a position is of another chapter, would show
    // the wrong lines; it is refused with an Error naming the file, the lesson and the mismatch.
    static engine::Result<std::vector<TranslationLine>>
    readTranslation(const nlohmann::json& file, int lesson, std::string_view name,
                    const std::vector<ConversationLine>& mainLines);
    static engine::Result<std::vector<InfoRecord>> readInfo(const nlohmann::json& file,
                                                            std::string_view name);

    // Records whose "ch" is chapter + 1 (chapter from 0), in array order.
    template <typename Record>
    static std::vector<Record> chapter(const std::vector<Record>& records, int chapter) {
        std::vector<Record> selected;
        for (const auto& record : records)
            if (record.ch == chapter + 1)
                selected.push_back(record);
        return selected;
    }
    // The same, but keeping each record's position in the lesson's array (translations are
    // matched to the main file by that position).
    template <typename Record>
    static std::vector<std::size_t> chapterPositions(const std::vector<Record>& records, int chapter) {
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].ch == chapter + 1)
                positions.push_back(i);
        return positions;
    }
};

} // namespace app
