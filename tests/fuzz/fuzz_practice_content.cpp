// The practice and game readers on arbitrary JSON text, as the practice screen, the level test
// and the O/X game read their files: sentence-choice questions, word-block items and fill-in
// dialogues of every chapter, the level test's two parts, and every game stage's questions with
// their shown texts and explanations. The first byte picks the chapter (1-9) read.
#include "src/content/GameContent.h"
#include "src/content/PracticeContent.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void readItems(const std::vector<const nlohmann::json*>& items, std::size_t run) {
    for (const app::ChoiceQuestion& question : app::PracticeContent::choiceQuestions(items, run)) {
        require(!question.options.empty() && question.options.size() <= run);
        for (int choice = -1; choice <= static_cast<int>(question.options.size()); ++choice)
            (void)question.isRight(choice);
        (void)app::ChoiceQuestion::titleOf(question.kind);
    }
    for (const nlohmann::json* item : items) {
        const app::BlockItem block = app::PracticeContent::blockItem(*item);
        (void)block.isRight(block.answer);
        for (const std::string& accepted : block.accepted)
            require(block.isRight(accepted));
        const app::FillInItem fillIn = app::PracticeContent::fillInItem(*item);
        for (const auto& line : fillIn.lines) {
            require(line.blank < fillIn.blankCount());
            (void)line.shown();
        }
        std::vector<std::string> chosen;
        for (const std::string& answer : fillIn.correctAns)
            chosen.push_back(answer.size() >= 2 ? answer.substr(1, answer.size() - 2) : answer);
        (void)fillIn.isRight(chosen);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int chapter = 1 + data[0] % 9;
    const nlohmann::json file =
        nlohmann::json::parse(data + 1, data + size, /*callback=*/nullptr, /*allow_exceptions=*/false);
    if (file.is_discarded())
        return 0;
    for (int lesson = 1; lesson <= 5; ++lesson) {
        (void)app::PracticeContent::checkChapterData(file, lesson, chapter);
        readItems(app::PracticeContent::chapterItems(file, lesson, chapter),
                  app::PracticeContent::QUESTION_RUN);
    }
    // The level test file: its judgement part and its block part.
    for (const char* part : {"t0", "t1"}) {
        if (file.is_object() && file.contains(part))
            readItems(app::PracticeContent::allItems(file[part]), app::PracticeContent::LEVEL_TEST_RUN);
    }
    for (int stage = 0; stage < 10; ++stage) {
        for (const app::GameQuestion& question : app::GameContent::questions(file, stage)) {
            (void)question.isRight(true);
            (void)app::GameContent::questionText(question.text);
            (void)app::GameContent::explanation(question, question.text, question.cor);
        }
    }
    return 0;
}
