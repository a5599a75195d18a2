/*
 * Holds what the practice pages share: a centred question column whose length drives the scroll
 * range, the switch to review, and the completion event. Subclasses fill the column and judge the
 * answers, then report through sendComplete() or sendIncomplete(); both send the same event type,
 * and only the payload tells them apart.
 */
#include "src/view/study/PracticePage.h"

#include "src/component/PracticeKit.h"
#include "src/component/QuestionColumn.h"
#include "src/content/PracticeContent.h"

namespace app {

namespace {

constexpr float TOP_ROOM = 28.0f;
// The check button rests over the end of the page; the last question scrolls clear of it.
constexpr float BOTTOM_ROOM = 170.0f;

} // namespace

PracticePage::PracticePage(engine::UiContext& ui, std::string name, float width, float height)
    : ScrollContainer(ui, width, height, engine::ScrollAxis::Vertical) {
    setName(std::move(name));
    _column =
        &content().emplaceChild<QuestionColumn>((width - practice::ITEM_WIDTH) / 2, TOP_ROOM, BOTTOM_ROOM);
    // The column reports its own length changes, so the scroll range follows as questions are
    // added or resized.
    _column->onLengthChanged = [this] {
        setContentSize(engine::Vec2{viewSize().x, _column->length()});
    };
}

void PracticePage::setData(const nlohmann::json& file, int lesson, int chapter) {
    setItems(PracticeContent::chapterItems(file, lesson, chapter));
}

// Turns question positions into item positions through firstItemOf(). If question 1 begins at item
// 3 and is the only wrong one, the result is {3}.
std::vector<int> PracticePage::missedItems() const {
    std::vector<int> missed;
    const auto& questions = _column->items();
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (!questions[i]->resultIsRight())
            missed.push_back(firstItemOf(i));
    return missed;
}

void PracticePage::setReviewMode() {
    _review = true;
    scrollTo(0, 0, engine::Seconds{0});
    // Runs before the loop so that a subclass can end an answer in progress while the questions
    // are still unlocked.
    reviewStarts();
    for (auto* item : _column->items()) {
        item->showMark();
        item->setLocked(true);
    }
}

void PracticePage::sendComplete(int questions, int right) {
    dispatchEvent(engine::Event{COMPLETE_ITEM, PageScore{questions, right}, engine::Bubbles::No});
}

void PracticePage::sendIncomplete() {
    dispatchEvent(engine::Event{COMPLETE_ITEM, {}, engine::Bubbles::No});
}

} // namespace app
