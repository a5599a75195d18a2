// The settings from the main menu's button, and their profile pop-up from the picture.
#include "engine/testing/UiDriver.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/Tour.h"

namespace app {

engine::Status settingTour(TourContext& tour) {
    // The first sign-in notice has gone by now.
    tour.ui().advance(2.7);
    if (auto s = tour.tap(ViewEvent::SHOW_SETTING_VIEW); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::SETTING_VIEW); !s)
        return s;
    if (auto s = tour.shot(ViewID::SETTING_VIEW); !s)
        return s;
    if (auto s = tour.tap("profileFrame"); !s)
        return s;
    return tour.shot("settingView-profile");
}

} // namespace app
