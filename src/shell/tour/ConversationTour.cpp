// The conversation page of lesson 1, chapter 1, reached from the main menu's study button: the
// play control playing the first line with its picture in the thought balloon, two translations
// unfolded, the info card of the guest house's 한옥, and the same scene for a learner whose avatar
// is a man. On a tablet, the line playing.
#include "engine/assets/AssetStore.h"
#include "engine/testing/UiDriver.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/PracticeHand.h"
#include "src/shell/tour/Tour.h"
#include "src/view/StudyView.h"
#include "src/view/study/ConversationPage.h"

namespace app {

namespace {

// A man with short brown hair in the green outfit.
const std::vector<int> MALE_AVATAR{0, 1, 1, 2, 0, 1, 0, 0, -1, -1, -1, -1, -1};
// Balloon 2 names the 한옥 the guest house is.
constexpr int INFO_LINE = 2;

ConversationPage* activeConversation() {
    auto* study = dynamic_cast<StudyView*>(Root::viewControl()->navigator().activeScreen());
    return study ? dynamic_cast<ConversationPage*>(study->conversationPage()) : nullptr;
}

// From the main menu into lesson 1, chapter 1, once its pictures have loaded and the scene has come in.
engine::Status openFirstChapter(TourContext& tour) {
    if (auto s = tour.tap(ViewEvent::SHOW_LESSON_LIST_VIEW, 1.0); !s)
        return s;
    if (auto s = tour.tap("lesson1", 1.5); !s)
        return s;
    if (auto s = tour.tap("chapter1", 0.4); !s)
        return s;
    if (auto loaded = tour.ui().pumpUntil([] { return !Services::assets()->isLoading(); }); !loaded)
        return loaded;
    tour.ui().advance(2.5);
    if (!activeConversation())
        return engine::Error{"conversationTour: the chapter's conversation page was not built"};
    return {};
}

// The first line plays; its picture has come into the thought balloon.
engine::Status playFirstLine(TourContext& tour) {
    return tour.tap("btn_play", 1.2);
}

// The lower list of a tablet shows little more than one unfolded line, so a later balloon is
// dragged into view first, as a learner would while the lines play.
engine::Status tapInBalloon(TourContext& tour, int line, const char* part) {
    auto* page = activeConversation();
    auto* balloon = page->balloons().at(static_cast<std::size_t>(line));
    auto* node = balloon->findByName(part);
    if (!node)
        return engine::Error{std::string("conversationTour: balloon ") + std::to_string(line) + " has no " +
                             part};
    if (auto s = hand::tapInList(tour.ui(), page->list(), *node); !s)
        return s;
    tour.ui().advance(0.6);
    return {};
}

} // namespace

engine::Status conversationTour(TourContext& tour) {
    // The first sign-in notice has gone by now.
    tour.ui().advance(3.0);
    if (auto s = openFirstChapter(tour); !s)
        return s;
    if (auto s = playFirstLine(tour); !s)
        return s;
    if (auto s = tour.shot("studyView-conversation"); !s)
        return s;

    for (int line : {0, 1})
        if (auto s = tapInBalloon(tour, line, "translationToggle"); !s)
            return s;
    if (auto s = tour.shot("studyView-conversation-unfolded"); !s)
        return s;

    if (auto s = tapInBalloon(tour, INFO_LINE, "infoButton"); !s)
        return s;
    if (auto s = tour.shot("studyView-conversation-info"); !s)
        return s;
    if (auto s = tour.tap("btn_close_cross", 0.6); !s)
        return s;

    // The same chapter for a man: the main menu dresses the avatar from the stored code again.
    if (auto stored = LocalSaveData::setAvatarTypes(MALE_AVATAR); !stored)
        return stored;
    for (int i = 0; i < 3; ++i)
        tour.back(1.2);
    if (auto s = tour.expectScreen(ViewID::MAIN_VIEW); !s)
        return s;
    tour.ui().advance(1.0);
    if (auto s = openFirstChapter(tour); !s)
        return s;
    if (auto s = playFirstLine(tour); !s)
        return s;
    return tour.shot("studyView-conversation-male");
}

engine::Status conversationOnTabletTour(TourContext& tour) {
    tour.ui().advance(3.0);
    if (auto s = openFirstChapter(tour); !s)
        return s;
    if (auto s = playFirstLine(tour); !s)
        return s;
    return tour.shot("studyView-conversation");
}

} // namespace app
