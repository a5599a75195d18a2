// The messages, reached from the community hub through the profile bar and the profile screen.
#include "engine/testing/UiDriver.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/BoardSamples.h"
#include "src/shell/tour/Tour.h"

namespace app {

engine::Status messageTour(TourContext& tour) {
    if (auto s = writeBoardSamples(tour); !s)
        return s;
    if (auto s = tour.tap(ViewEvent::SHOW_COMM_VIEW, 1.0); !s)
        return s;
    for (const char* step : {"profileBarButton", ViewEvent::SHOW_MESSAGE_VIEW}) {
        if (auto s = tour.tap(step); !s)
            return s;
    }
    if (auto s = tour.expectScreen(ViewID::MESSAGE_VIEW); !s)
        return s;
    // The replies, then the senders' pictures.
    (void)tour.ui().pumpUntil(
        [&tour] {
            return tour.ui()
                       .findAll(
                           [](const engine::Node& n) { return n.name() == "messageItem" && n.isVisible(); })
                       .size() > 0;
        },
        engine::Seconds{5.0});
    waitForPictures(tour);
    return tour.shot(ViewID::MESSAGE_VIEW);
}

} // namespace app
