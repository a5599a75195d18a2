/*
 * Builds the sentence-choice questions and re-evaluates the whole page on each change of choice,
 * reporting a score only when no question is left without one.
 */
#include "src/view/study/PracticeType0.h"

#include "src/component/ChoiceQuestionItem.h"
#include "src/component/PracticeKit.h"
#include "src/component/QuestionColumn.h"

#include <algorithm>

namespace app {

PracticeType0::PracticeType0(engine::UiContext& ui, float width, float height)
    : PracticePage(ui, "practiceType0", width, height) {}

void PracticeType0::setItems(const std::vector<const nlohmann::json*>& items) {
    int number = 1;
    for (auto& question : PracticeContent::choiceQuestions(items)) {
        // Read before the question is moved into its item on the next statement.
        const std::string title = ChoiceQuestion::titleOf(question.kind);
        auto& item =
            column().add<ChoiceQuestionItem>(_ui, number++, std::move(question), title, practice::ITEM_WIDTH);
        item.onChange = [this] {
            isAllSelectedAnswer();
        };
        _questions.push_back(&item);
    }
}

// A question can span several items, so its position differs from its item's; at() throws for a
// position outside the list.
int PracticeType0::firstItemOf(std::size_t question) const {
    return static_cast<int>(_questions.at(question)->question().firstItem);
}

void PracticeType0::isAllSelectedAnswer() {
    _scoreNum = 0;
    bool allChosen = true;
    // Questions already chosen get their result even while others are open, so _scoreNum can be
    // partial. With three questions, two chosen and one of them right, it is 1 and no event goes
    // out.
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
