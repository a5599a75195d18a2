// The review of mistakes, reached from the lesson map: a learner with four mistakes due today (a
// sentence choice, a word-block line and a fill-in dialogue of lesson 1, chapter 1, and a level
// test question), the lesson map with the review button and its count, the round's first question
// and, answered wrong, its right answer with the way to its grammar page. The same on a tablet.
#include "engine/assets/AssetStore.h"
#include "engine/platform/Calendar.h"
#include "engine/testing/UiDriver.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ReviewManager.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/PracticeHand.h"
#include "src/shell/tour/Tour.h"
#include "src/view/ReviewView.h"
#include "src/view/study/PracticePage.h"

namespace app {

namespace {

constexpr std::int64_t DAY_SECONDS = 24 * 3600;

// Missed a few days ago, in this order, and due since yesterday.
engine::Status storeMistakes() {
    const ReviewRef refs[] = {{ReviewRef::SENTENCES, 1, 1, 0},
                              {ReviewRef::BLOCKS, 1, 1, 0},
                              {ReviewRef::FILL_IN, 1, 1, 0},
                              {ReviewRef::TEST_SENTENCES, 0, 0, 0}};
    const engine::Calendar& calendar = Services::calendar();
    const auto content = ReviewManager::loadedContent();
    std::vector<ReviewItem> items;
    std::int64_t missed = calendar.now() - 3 * DAY_SECONDS;
    for (const ReviewRef& ref : refs) {
        const auto* file = content(ReviewContent::assetOf(ref.file));
        auto question = file ? ReviewContent::find(*file, ref) : std::nullopt;
        if (!question)
            return engine::Error{"reviewTour: the content holds no question at " + ref.file};
        items.push_back(
            {ref, question->hash, missed, 1, ReviewManager::addDays(calendar, calendar.today(), -1)});
        missed += 60;
    }
    return LocalSaveData::setReviewItems(items);
}

ReviewView* activeReview() {
    return dynamic_cast<ReviewView*>(Root::viewControl()->navigator().activeScreen());
}

} // namespace

engine::Status reviewTour(TourContext& tour) {
    // The first sign-in notice has gone by now.
    tour.ui().advance(3.0);
    if (auto stored = storeMistakes(); !stored)
        return stored;
    if (auto s = tour.tap(ViewEvent::SHOW_LESSON_LIST_VIEW, 1.0); !s)
        return s;
    if (auto s = tour.shot("lessonListView-review"); !s)
        return s;
    if (auto s = tour.tap(ViewEvent::SHOW_REVIEW_VIEW, 1.0); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::REVIEW_VIEW); !s)
        return s;
    auto* review = activeReview();
    if (!review || !review->page())
        return engine::Error{"reviewTour: the round shows no question"};
    if (auto s = tour.shot(ViewID::REVIEW_VIEW); !s)
        return s;
    if (auto s = hand::answer(tour.ui(), *review->page(), hand::Answer::Wrong); !s)
        return s;
    tour.ui().advance(0.5);
    if (auto s = tour.tap("checkButton", 0.6); !s)
        return s;
    if (!review->answerCard())
        return engine::Error{"reviewTour: no right answer after the check"};
    return tour.shot("reviewView-answer");
}

} // namespace app
