// The study screen's last page, the chapter's question board, reached through the lesson map and
// the chapter list and swiped to.
#include "engine/assets/AssetStore.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/BoardSamples.h"
#include "src/shell/tour/Tour.h"
#include "src/view/StudyView.h"

namespace app {

engine::Status questionPageTour(TourContext& tour) {
    auto& ui = tour.ui();
    if (auto s = writeBoardSamples(tour); !s)
        return s;
    for (const char* step : {ViewEvent::SHOW_LESSON_LIST_VIEW, "lesson1", "chapter1"}) {
        if (auto s = tour.tap(step); !s)
            return s;
    }
    if (auto s = tour.expectScreen(ViewID::STUDY_VIEW); !s)
        return s;
    if (auto s = ui.pumpUntil([] { return !Services::assets()->isLoading(); }); !s)
        return s;
    ui.advance(1.5);
    auto* study = dynamic_cast<StudyView*>(Root::viewControl()->navigator().activeScreen());
    if (!study || !study->hasPages())
        return engine::Error{"the study screen built no pages"};
    // One swipe a page, as a learner reads on.
    const float y = static_cast<float>(AppSettings::height) * 0.5f;
    for (int page = 0; page <= study->grammarPageCount(); ++page) {
        ui.drag({560, y}, {80, y}, engine::Seconds{0.25});
        ui.advance(0.5);
    }
    if (auto s = waitForServer(tour); !s)
        return s;
    waitForPictures(tour);
    return tour.shot("studyView-question");
}

} // namespace app
