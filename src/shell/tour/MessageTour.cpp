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
    if (auto s = tour.tap("profileBarButton"); !s)
        return s;
    // The profile's posts lead to the messages once they have arrived.
    if (auto shown = tour.ui().pumpUntil([&tour] {
            auto* more = tour.ui().find(ViewEvent::SHOW_MESSAGE_VIEW);
            return more && more->isVisible();
        });
        !shown)
        return shown;
    if (auto s = tour.tap(ViewEvent::SHOW_MESSAGE_VIEW); !s)
        return s;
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
