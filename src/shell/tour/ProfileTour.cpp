// The profile screen reached from the main menu's profile bar and the learning status behind it, for
// a learner of a week: seven days of attendance, practice and game rewards, the background won at
// stage 3 worn, and the boards' sample posts on the tour's server (with their writers' pictures). The profile
// with its posts and with its status page, then the status screen's three pages; on a tablet the profile and
// the week.
#include "engine/assets/AssetStore.h"
#include "engine/platform/Calendar.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/CacheData.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/BoardSamples.h"
#include "src/shell/tour/LearnerHistory.h"
#include "src/shell/tour/Tour.h"
#include "src/view/ProfileView.h"

#include <tuple>

namespace app {

namespace {

constexpr std::int64_t DAY_SECONDS = 86400;
constexpr int NATION = 162; // SouthKorea

// Day 0 is the first sign-in, the tour's start; today is day 6. Each day's rewards after its visit.
struct Day {
    std::vector<std::pair<int, std::string>> rewards;
};
const std::vector<Day>& week() {
    static const std::vector<Day> days = {
        {{{1, "1_1"}, {2, "1_1"}}},
        {{{1, "1_2"}, {2, "1_2"}}},
        {{{9, "1"}, {12, ""}}},
        {{}},
        {{{1, "1_4"}, {2, "1_4"}, {3, "1_4"}}},
        {{{10, "1"}}},
        {{{2, "2_3"}, {11, "3"}, {12, ""}}},
    };
    return days;
}

engine::Status liveTheWeek() {
    auto* calendar = dynamic_cast<engine::ManualCalendar*>(&Services::calendar());
    if (!calendar)
        return engine::Error{"profileTour: the tour's calendar is not the manual one"};
    const std::int64_t start = calendar->now();
    for (std::size_t day = 0; day < week().size(); ++day) {
        if (day > 0) {
            if (auto s = history::visit(*calendar, start + DAY_SECONDS * static_cast<std::int64_t>(day)); !s)
                return s;
        }
        for (const auto& [kind, info] : week()[day].rewards) {
            calendar->setNow(calendar->now() + 600);
            if (auto s = history::grant(kind, info); !s)
                return s;
        }
    }
    // The practice those rewards came from.
    for (const auto& [lesson, chapter, score] : {std::tuple{0, 0, 80}, {0, 1, 60}, {0, 3, 100}, {1, 2, 90}}) {
        if (auto s = LocalSaveData::setProgressEntry(lesson, chapter, score); !s)
            return s;
    }
    // The background won at stage 3, and the nation chosen at sign-up.
    CacheData::userNationIndex = NATION;
    if (auto s = LocalSaveData::setNationIndex(NATION); !s)
        return s;
    return history::wearBackground(2);
}

engine::Status openProfile(TourContext& tour) {
    if (auto s = writeBoardSamples(tour); !s)
        return s;
    if (auto s = liveTheWeek(); !s)
        return s;
    // The first sign-in notice has gone by now.
    tour.ui().advance(3.0);
    if (auto s = tour.tap("profileBarButton", 0.5); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::PROFILE_VIEW); !s)
        return s;
    auto* profile = dynamic_cast<ProfileView*>(Root::viewControl()->navigator().activeScreen());
    if (auto shown = tour.ui().pumpUntil([profile] { return profile->arePostsShown(); }); !shown)
        return shown;
    // The flags load when a screen first shows one.
    if (auto loaded = tour.ui().pumpUntil([] { return Services::assets()->isFolderLoaded("flags"); });
        !loaded)
        return loaded;
    waitForPictures(tour);
    tour.ui().advance(1.0);
    return {};
}

engine::Status openStatus(TourContext& tour) {
    if (auto s = tour.tap(ViewEvent::SHOW_STATUS_VIEW, 1.0); !s)
        return s;
    return tour.expectScreen(ViewID::STATUS_VIEW);
}

// One swipe of the bottom panel onto its status page.
void swipePanel(TourContext& tour) {
    const float y = tour.ui().find("profilePanel")->localToGlobal({0, 120}).y;
    tour.ui().drag({560, y}, {80, y}, engine::Seconds{0.25});
    tour.ui().advance(0.8);
}

} // namespace

engine::Status profileTour(TourContext& tour) {
    if (auto s = openProfile(tour); !s)
        return s;
    if (auto s = tour.shot(ViewID::PROFILE_VIEW); !s)
        return s;
    swipePanel(tour);
    if (auto s = tour.shot("profileView-status"); !s)
        return s;
    if (auto s = openStatus(tour); !s)
        return s;
    if (auto s = tour.shot("statusView-today"); !s)
        return s;
    if (auto s = tour.tap("tabWeek", 1.0); !s)
        return s;
    if (auto s = tour.shot("statusView-week"); !s)
        return s;
    if (auto s = tour.tap("tabTotal", 1.0); !s)
        return s;
    return tour.shot("statusView-total");
}

engine::Status profileOnTabletTour(TourContext& tour) {
    if (auto s = openProfile(tour); !s)
        return s;
    if (auto s = tour.shot(ViewID::PROFILE_VIEW); !s)
        return s;
    swipePanel(tour);
    if (auto s = tour.tap("statusPage", 1.0); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::STATUS_VIEW); !s)
        return s;
    if (auto s = tour.tap("tabWeek", 1.0); !s)
        return s;
    return tour.shot("statusView-week");
}

} // namespace app
