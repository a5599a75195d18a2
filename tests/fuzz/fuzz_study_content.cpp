// The study content readers on arbitrary JSON text: grammar, conversation, translation and info
// files are read the way the study screens read them, and each accepted text goes through the
// content markup the screens apply next.
#include "src/content/ContentMarkup.h"
#include "src/content/StudyContent.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {

constexpr int LESSON_COUNT = 5;

void markUp(const std::string& text) {
    for (const std::string& item : app::ContentMarkup::splitItems(text)) {
        const app::MarkedExample example = app::ContentMarkup::readMark(item);
        (void)app::ContentMarkup::convertColors(example.text, 0xFF0000, 0x0000FF);
    }
    for (const std::string& note : app::ContentMarkup::splitNotes(text))
        (void)app::ContentMarkup::bracesToColor(note, 0x00FF00);
}

template <typename Record>
void checkChapters(const std::vector<Record>& records) {
    for (int chapter = 0; chapter < 9; ++chapter) {
        const auto selected = app::StudyContent::chapter(records, chapter);
        const auto positions = app::StudyContent::chapterPositions(records, chapter);
        if (selected.size() != positions.size())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json file =
        nlohmann::json::parse(data, data + size, /*callback=*/nullptr, /*allow_exceptions=*/false);
    if (file.is_discarded())
        return 0;
    if (const auto grammar = app::StudyContent::readGrammar(file, "grammar_1")) {
        checkChapters(*grammar);
        for (const auto& entry : *grammar) {
            markUp(entry.desc);
            markUp(entry.ex);
            markUp(entry.ex_end);
        }
    }
    for (int lesson = 0; lesson < LESSON_COUNT; ++lesson) {
        const auto lines = app::StudyContent::readConversation(file, lesson, "conversation_main");
        if (lines) {
            checkChapters(*lines);
            for (const auto& line : *lines)
                markUp(line.dlg);
        }
        if (const auto translated = app::StudyContent::readTranslation(file, lesson, "conversation_en"))
            checkChapters(*translated);
        // Held to the main lines (here the same array read both ways), an accepted translation
        // pairs every line with one of its own chapter.
        if (!lines)
            continue;
        if (const auto paired = app::StudyContent::readTranslation(file, lesson, "conversation_en", *lines)) {
            if (paired->size() != lines->size())
                std::abort();
            for (std::size_t i = 0; i < paired->size(); ++i)
                if ((*paired)[i].ch != (*lines)[i].ch)
                    std::abort();
        }
    }
    if (const auto info = app::StudyContent::readInfo(file, "info_conv"))
        for (const auto& record : *info)
            markUp(record.desc);
    return 0;
}
