// The decoration screen, reached from the profile screen: the head tab in close-up, a background
// scene behind the avatar, a locked item with its condition, the purchase question; on a tablet,
// the head tab.
#include "engine/testing/UiDriver.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/PracticeHand.h"
#include "src/shell/tour/Tour.h"
#include "src/view/CustomizeDecoView.h"
#include "src/view/DecoItemRenderer.h"

namespace app {

namespace {

// From the settled main menu, once its first sign-in notice has gone, through the profile screen.
engine::Status openDecorations(TourContext& tour) {
    tour.ui().advance(3.0);
    return tour.openFromProfile(ViewEvent::SHOW_CUSTOMIZE_DECO_VIEW, ViewID::CUSTOMIZE_DECO_VIEW);
}

// Item `item` of the open tab, scrolled into view and tapped.
engine::Status tapItem(TourContext& tour, int item, double settle = 0.6) {
    auto* view = dynamic_cast<CustomizeDecoView*>(Root::viewControl()->navigator().activeScreen());
    if (!view || static_cast<std::size_t>(item) >= view->items().size())
        return engine::Error{"decorationTour: no item " + std::to_string(item) + " on the screen"};
    if (auto s = hand::tapInList(tour.ui(), view->row(), *view->items()[static_cast<std::size_t>(item)]); !s)
        return s;
    tour.ui().advance(settle);
    return {};
}

// The learner has played a while: gems to spend, the camera of the first sign-in, a crown and the
// third stage's background owned.
engine::Status stockUp() {
    LocalSaveData::Update update;
    update.setGemStone(1200).setGold(650).setItemStatus({{"decoBreast", 0}, {"decoBg", 2}, {"decoHead", 3}});
    return update.commit();
}

} // namespace

engine::Status decorationTour(TourContext& tour) {
    if (auto s = stockUp(); !s)
        return s;
    if (auto s = openDecorations(tour); !s)
        return s;
    if (auto s = tapItem(tour, 3); !s)
        return s;
    if (auto s = tour.shot("customizeDecoView-head"); !s)
        return s;
    if (auto s = tapItem(tour, 14); !s)
        return s;
    if (auto s = tour.shot("customizeDecoView-locked"); !s)
        return s;
    if (auto s = tapItem(tour, 5); !s)
        return s;
    if (auto s = tour.tap("purchaseButton", 0.8); !s)
        return s;
    if (auto s = tour.shot("customizeDecoView-buy"); !s)
        return s;
    tour.back();
    if (auto s = tour.tap("top_bg", 0.6); !s)
        return s;
    if (auto s = tapItem(tour, 2); !s)
        return s;
    return tour.shot("customizeDecoView-bg");
}

engine::Status decorationOnTabletTour(TourContext& tour) {
    if (auto s = stockUp(); !s)
        return s;
    if (auto s = openDecorations(tour); !s)
        return s;
    if (auto s = tapItem(tour, 3); !s)
        return s;
    return tour.shot("customizeDecoView-head");
}

} // namespace app
