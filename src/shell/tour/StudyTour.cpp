// The study screens reached from the main menu's study button: the lesson map of a fresh learner
// and of one who has studied lessons 1 and 2, the chapter list with its reward button, the study
// screen's learning goal while the chapter loads, a grammar page and its comparison card. On a
// tablet, the lesson map and a grammar page.
#include "engine/assets/AssetStore.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/Tour.h"
#include "src/view/StudyView.h"
#include "src/view/study/GrammarPage.h"

namespace app {

namespace {

// Lessons 1 and 2 practised; the rest untouched.
const std::vector<std::vector<int>> STUDIED_TWO{{80, 90, 100, 0, 70, 60, 50, 100},
                                                {100, 90, 80, 70, 60, 50, 40},
                                                {-1, -1, -1, -1, -1, -1, -1, -1},
                                                {-1, -1, -1, -1, -1, -1, -1, -1},
                                                {-1, -1, -1, -1, -1, -1, -1, -1}};
constexpr int TOUR_CHAPTER = 2; // lesson 1, chapter 3: its first grammar page has a comparison card

StudyView* activeStudyView() {
    return dynamic_cast<StudyView*>(Root::viewControl()->navigator().activeScreen());
}

// One swipe of the study screen's row onto the next page.
void swipeOn(TourContext& tour) {
    const float y = static_cast<float>(AppSettings::height) * 0.55f;
    tour.ui().drag({560, y}, {80, y}, engine::Seconds{0.25});
    tour.ui().advance(0.8);
}

engine::Status openLessonList(TourContext& tour) {
    // The first sign-in notice has gone by now.
    tour.ui().advance(3.0);
    if (auto s = tour.tap(ViewEvent::SHOW_LESSON_LIST_VIEW, 1.0); !s)
        return s;
    return tour.expectScreen(ViewID::LESSON_LIST_VIEW);
}

// From the lesson map into the tour's chapter, once its folder has loaded and the goal has gone.
engine::Status openChapter(TourContext& tour, bool shootLoading) {
    if (auto s = tour.tap("lesson1", 1.5); !s)
        return s;
    if (auto s = tour.tap("chapter" + std::to_string(TOUR_CHAPTER + 1), 0.4); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::STUDY_VIEW); !s)
        return s;
    if (shootLoading) {
        if (auto s = tour.shot("studyView-loading"); !s)
            return s;
    }
    if (auto loaded = tour.ui().pumpUntil([] { return !Services::assets()->isLoading(); }); !loaded)
        return loaded;
    tour.ui().advance(1.5);
    auto* study = activeStudyView();
    if (!study || !study->hasPages())
        return engine::Error{"studyTour: the chapter's pages were not built"};
    return {};
}

engine::Status shootGrammarPage(TourContext& tour) {
    swipeOn(tour);
    return tour.shot("studyView-grammar");
}

} // namespace

engine::Status studyTour(TourContext& tour) {
    if (auto s = openLessonList(tour); !s)
        return s;
    if (auto s = tour.shot(ViewID::LESSON_LIST_VIEW); !s)
        return s;
    tour.back(1.0);

    // A learner who has practised every chapter of lessons 1 and 2.
    if (auto stored = LocalSaveData::setProgressStudy(STUDIED_TWO); !stored)
        return stored;
    if (auto s = tour.tap(ViewEvent::SHOW_LESSON_LIST_VIEW, 1.0); !s)
        return s;
    if (auto s = tour.shot("lessonListView-progress"); !s)
        return s;

    if (auto s = tour.tap("lesson1", 1.5); !s)
        return s;
    if (auto s = tour.shot(ViewID::CHAPTER_LIST_VIEW); !s)
        return s;
    auto* list = dynamic_cast<engine::ScrollContainer*>(tour.ui().find("chapterList"));
    if (!list)
        return engine::Error{"studyTour: no chapter list"};
    list->scrollTo(0, list->maxScrollPosition().y, engine::Seconds{0.3});
    tour.ui().advance(0.6);
    if (auto s = tour.shot("chapterListView-reward"); !s)
        return s;
    tour.back(1.0);

    if (auto s = openChapter(tour, true); !s)
        return s;
    if (auto s = shootGrammarPage(tour); !s)
        return s;
    // Down to the comparison card, drawn when the page was first shown.
    auto* page = activeStudyView()->grammarPage(0);
    auto* card = page ? page->findByName("comparisonCard") : nullptr;
    if (!card)
        return engine::Error{"studyTour: the first grammar page has no comparison card"};
    page->scrollTo(0, card->y() - GrammarPage::TOP_SPACE - 30, engine::Seconds{0.4});
    tour.ui().advance(0.8);
    return tour.shot("studyView-compare");
}

engine::Status studyOnTabletTour(TourContext& tour) {
    if (auto s = openLessonList(tour); !s)
        return s;
    if (auto s = tour.shot(ViewID::LESSON_LIST_VIEW); !s)
        return s;
    if (auto s = openChapter(tour, false); !s)
        return s;
    return shootGrammarPage(tour);
}

} // namespace app
