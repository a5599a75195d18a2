#include "src/view/study/PracticeType0.h"

#include "src/component/ChoiceQuestionItem.h"
#include "src/component/PracticeKit.h"
#include "src/component/QuestionColumn.h"

#include <algorithm>

namespace app {

PracticeType0::PracticeType0(engine::UiContext& ui, float width, float height)
    : PracticePage(ui, "practiceType0", width, height) {}

void PracticeType0::setData(const nlohmann::json& file, int lesson, int chapter) {
    int number = 1;
    for (auto& question :
         PracticeContent::choiceQuestions(PracticeContent::chapterItems(file, lesson, chapter))) {
        const std::string title = ChoiceQuestion::titleOf(question.kind);
        auto& item =
            column().add<ChoiceQuestionItem>(_ui, number++, std::move(question), title, practice::ITEM_WIDTH);
        item.onChange = [this] {
            isAllSelectedAnswer();
        };
        _questions.push_back(&item);
    }
}

void PracticeType0::isAllSelectedAnswer() {
    _scoreNum = 0;
    bool allChosen = true;
    for (auto* question : _questions) {
        if (!question->hasChoice()) {
            allChosen = false;
            continue;
        }
        question->setResult(question->isRight());
        if (question->isRight())
            ++_scoreNum;
    }
    if (allChosen)
        sendComplete(static_cast<int>(_questions.size()), _scoreNum);
}

} // namespace app
