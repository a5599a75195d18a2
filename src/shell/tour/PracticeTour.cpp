// The practice of lesson 1, chapter 1, reached by the study road and answered by taps: the
// sentence-choice page with the check button up, the word-block page under way, the fill-in page
// with its option list up, the result with its reward notices, and review mode. On a tablet, the
// word-block page. Then the level test: seven judgement and three block questions, and its result.
#include "engine/assets/AssetStore.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/BlockQuestionItem.h"
#include "src/component/ChoiceQuestionItem.h"
#include "src/component/LevelTestContainer.h"
#include "src/component/QuestionColumn.h"
#include "src/shell/tour/PracticeHand.h"
#include "src/shell/tour/Tour.h"
#include "src/view/PracticeView.h"
#include "src/view/StudyView.h"
#include "src/view/study/FillInQuestionItem.h"
#include "src/view/study/PracticeType0.h"
#include "src/view/study/PracticeType1.h"
#include "src/view/study/PracticeType2.h"

namespace app {

namespace {

using hand::Answer;

PracticeView* activePractice() {
    return dynamic_cast<PracticeView*>(Root::viewControl()->navigator().activeScreen());
}

template <typename Page>
Page* currentPage() {
    auto* view = activePractice();
    if (!view || view->pages().empty())
        return nullptr;
    return dynamic_cast<Page*>(view->pages()[static_cast<std::size_t>(view->currentPage())]);
}

// Main menu, lesson map, chapter list, the study screen's last grammar page, its practice button.
engine::Status openPractice(TourContext& tour) {
    auto& ui = tour.ui();
    // The first sign-in notice has gone by now.
    ui.advance(3.0);
    if (auto s = tour.tap(ViewEvent::SHOW_LESSON_LIST_VIEW, 1.0); !s)
        return s;
    if (auto s = tour.tap("lesson1", 1.0); !s)
        return s;
    if (auto s = tour.tap("chapter1", 0.5); !s)
        return s;
    if (auto loaded = ui.pumpUntil([] { return !Services::assets()->isLoading(); }); !loaded)
        return loaded;
    ui.advance(1.5);
    auto* study = dynamic_cast<StudyView*>(Root::viewControl()->navigator().activeScreen());
    if (!study || !study->hasPages())
        return engine::Error{"practiceTour: the chapter's study pages were not built"};
    const float y = static_cast<float>(AppSettings::height) * 0.5f;
    for (int page = 0; page < study->grammarPageCount(); ++page) {
        ui.drag({560, y}, {80, y}, engine::Seconds{0.25});
        ui.advance(0.5);
    }
    ui.advance(0.3);
    if (auto s = tour.tap("btn_test_n", 0.5); !s)
        return s;
    return tour.expectScreen(ViewID::PRACTICE_VIEW);
}

engine::Status checkPage(TourContext& tour) {
    return tour.tap(activePractice()->checkButton().name(), 0.8);
}

engine::Status answerChoices(TourContext& tour) {
    auto* page = currentPage<PracticeType0>();
    if (!page)
        return engine::Error{"practiceTour: no sentence-choice page"};
    for (auto* question : page->questions())
        if (auto s = hand::answer(tour.ui(), *page, *question, Answer::Right); !s)
            return s;
    tour.ui().advance(0.4);
    return {};
}

// The word-block questions from `first` up to `end`, then back to the top of the page.
engine::Status answerBlocks(TourContext& tour, std::size_t first, std::size_t end) {
    auto* page = currentPage<PracticeType1>();
    if (!page)
        return engine::Error{"practiceTour: no word-block page"};
    const auto& questions = page->questions();
    for (std::size_t i = first; i < std::min(end, questions.size()); ++i)
        if (auto s = hand::answer(tour.ui(), *page, *questions[i], Answer::Right); !s)
            return s;
    if (end < questions.size()) {
        if (auto s = hand::reveal(tour.ui(), *page, *questions.front()); !s)
            return s;
    }
    tour.ui().advance(0.4);
    return {};
}

engine::Status shootFillIn(TourContext& tour) {
    auto* page = currentPage<PracticeType2>();
    if (!page || page->questions().size() < 2)
        return engine::Error{"practiceTour: no fill-in page of two dialogues"};
    if (auto s = hand::answer(tour.ui(), *page, *page->questions()[0], Answer::Right); !s)
        return s;
    // The second dialogue's first line with a blank, its options up.
    auto& second = *page->questions()[1];
    if (auto s = hand::reveal(tour.ui(), *page, second); !s)
        return s;
    if (auto s = tour.ui().tap(second.row(0)); !s)
        return s;
    tour.ui().advance(0.5);
    if (auto s = tour.shot("practiceView-fillin"); !s)
        return s;
    if (auto s = tour.ui().tap(*page->optionCover()); !s)
        return s;
    tour.ui().advance(0.4);
    if (auto s = hand::answer(tour.ui(), *page, second, Answer::Right); !s)
        return s;
    for (std::size_t i = 2; i < page->questions().size(); ++i)
        if (auto s = hand::answer(tour.ui(), *page, *page->questions()[i], Answer::Right); !s)
            return s;
    tour.ui().advance(0.4);
    return {};
}

} // namespace

engine::Status practiceTour(TourContext& tour) {
    if (auto s = openPractice(tour); !s)
        return s;
    // One sentence answered wrong, so review has a mark of each kind to show.
    if (auto s = answerChoices(tour); !s)
        return s;
    auto* choices = currentPage<PracticeType0>();
    if (auto s = hand::answer(tour.ui(), *choices, *choices->questions().front(), Answer::Wrong); !s)
        return s;
    tour.ui().advance(0.4);
    if (auto s = tour.shot("practiceView-choice"); !s)
        return s;
    if (auto s = checkPage(tour); !s)
        return s;

    if (auto s = answerBlocks(tour, 0, 2); !s)
        return s;
    if (auto s = tour.shot("practiceView-blocks"); !s)
        return s;
    if (auto s = answerBlocks(tour, 2, SIZE_MAX); !s)
        return s;
    if (auto s = checkPage(tour); !s)
        return s;

    if (auto s = shootFillIn(tour); !s)
        return s;
    if (auto s = checkPage(tour); !s)
        return s;
    // The three notices are still sliding in.
    tour.ui().advance(0.4);
    if (auto s = tour.shot("practiceView-result"); !s)
        return s;
    auto* result = tour.ui().find("practiceResult");
    if (!result)
        return engine::Error{"practiceTour: no result dialog"};
    if (auto s = tour.ui().tap(*result->findByName("confirmButton")); !s)
        return s;
    // The notices have gone, the pages scrolled back to the first.
    tour.ui().advance(3.5);
    return tour.shot("practiceView-review");
}

engine::Status practiceOnTabletTour(TourContext& tour) {
    if (auto s = openPractice(tour); !s)
        return s;
    if (auto s = answerChoices(tour); !s)
        return s;
    if (auto s = checkPage(tour); !s)
        return s;
    if (auto s = answerBlocks(tour, 0, 1); !s)
        return s;
    return tour.shot("practiceView-blocks");
}

// The level test as sign-up opens it over the intro screen; a few answers given, then all.
engine::Status levelTestTour(TourContext& tour) {
    auto& ui = tour.ui();
    if (auto s = signUpOffline(tour, LevelTestOffer::Start); !s)
        return s;
    auto* opened = dynamic_cast<LevelTestContainer*>(Services::popUps()->topPopUp());
    if (!opened)
        return engine::Error{"the level test did not open"};
    auto& test = *opened;
    auto& column = *test.list().content().findByName("questions");
    std::vector<ChoiceQuestionItem*> judgements;
    std::vector<BlockQuestionItem*> blocks;
    for (auto* item : static_cast<QuestionColumn&>(column).items()) {
        if (auto* choice = dynamic_cast<ChoiceQuestionItem*>(item))
            judgements.push_back(choice);
        else if (auto* block = dynamic_cast<BlockQuestionItem*>(item))
            blocks.push_back(block);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(2, judgements.size()); ++i)
        if (auto s = hand::answer(ui, test.list(), *judgements[i], Answer::Right); !s)
            return s;
    if (auto s = hand::reveal(ui, test.list(), *judgements.front()); !s)
        return s;
    if (auto s = tour.shot("levelTest"); !s)
        return s;
    // Eight of ten right: the first recommendation.
    for (std::size_t i = 0; i < judgements.size(); ++i)
        if (auto s = hand::answer(ui, test.list(), *judgements[i], i < 5 ? Answer::Right : Answer::Wrong); !s)
            return s;
    for (auto* block : blocks)
        if (auto s = hand::answer(ui, test.list(), *block, Answer::Right); !s)
            return s;
    ui.advance(0.4);
    if (auto s = ui.tap(test.checkButton()); !s)
        return s;
    ui.advance(0.8);
    return tour.shot("levelTest-result");
}

} // namespace app
