/*
 * Builds one block question per item and checks the whole page after each block change: an
 * unfinished page sends the incomplete event, a finished one is scored and then reported.
 */
#include "src/view/study/PracticeType1.h"

#include "src/component/BlockQuestionItem.h"
#include "src/component/PracticeKit.h"
#include "src/component/QuestionColumn.h"

#include <algorithm>

namespace app {

PracticeType1::PracticeType1(engine::UiContext& ui, float width, float height)
    : PracticePage(ui, "practiceType1", width, height) {}

void PracticeType1::setItems(const std::vector<const nlohmann::json*>& items) {
    int number = 1;
    for (const auto* entry : items) {
        auto& item = column().add<BlockQuestionItem>(_ui, number++, PracticeContent::blockItem(*entry),
                                                     practice::ITEM_WIDTH);
        item.onChange = [this] {
            onChangeToggleButton();
        };
        _questions.push_back(&item);
    }
}

void PracticeType1::onChangeToggleButton() {
    // One unfinished question is enough to make the page incomplete: with four of five complete,
    // the event goes out without a score.
    const bool complete = std::all_of(_questions.begin(), _questions.end(),
                                      [](const BlockQuestionItem* q) { return q->isComplete(); });
    if (!complete) {
        // Returns before scoring, so _scoreNum and the stored results keep their values from the
        // last complete evaluation.
        sendIncomplete();
        return;
    }
    // Must come before sendComplete(), which passes on the _scoreNum counted here.
    checkScore();
    sendComplete(static_cast<int>(_questions.size()), _scoreNum);
}

void PracticeType1::checkScore() {
    _scoreNum = 0;
    for (auto* question : _questions) {
        const bool right = question->isRight();
        question->setResult(right);
        if (right)
            ++_scoreNum;
    }
}

} // namespace app
