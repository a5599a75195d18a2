// The item box, reached from the profile screen: waiting to be opened, opened on a new item, and,
// on a second visit of a learner who owns every item, a duplicate paid out in gems.
#include "engine/testing/UiDriver.h"
#include "src/app/ItemManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/Tour.h"

namespace app {

namespace {

engine::Status openBox(TourContext& tour) {
    return tour.openFromProfile(ViewEvent::SHOW_OPEN_ITEMBOX_VIEW, ViewID::OPEN_ITEM_BOX_VIEW);
}

// Every item of the four kinds a box holds.
std::vector<ItemRecord> everyBoxItem() {
    std::vector<ItemRecord> items;
    for (std::size_t kind = 0; kind < 4; ++kind) {
        const std::string& type = ItemManager::decoTypes()[kind];
        for (std::size_t i = 0; i < ItemManager::statusOf(type)->size(); ++i)
            items.push_back({type, static_cast<int>(i)});
    }
    return items;
}

} // namespace

engine::Status itemBoxTour(TourContext& tour) {
    if (auto s = LocalSaveData::Update().setGold(650).setGemStone(120).commit(); !s)
        return s;
    // The first sign-in notice has gone by now.
    tour.ui().advance(3.0);
    if (auto s = openBox(tour); !s)
        return s;
    if (auto s = tour.shot(ViewID::OPEN_ITEM_BOX_VIEW); !s)
        return s;
    // The item has risen and "확인" has appeared; the server has answered meanwhile.
    if (auto s = tour.tap("boxButton", 2.7); !s)
        return s;
    if (auto s = tour.shot("openItemBoxView-opened"); !s)
        return s;
    if (auto s = tour.tap("boxButton", 1.0); !s)
        return s;

    if (auto s = LocalSaveData::setItemStatus(everyBoxItem()); !s)
        return s;
    if (auto s = tour.tap(ViewEvent::SHOW_OPEN_ITEMBOX_VIEW, 1.0); !s)
        return s;
    if (auto s = tour.expectScreen(ViewID::OPEN_ITEM_BOX_VIEW); !s)
        return s;
    // The gems have grown out of the item, just before they fly up.
    if (auto s = tour.tap("boxButton", 1.95); !s)
        return s;
    return tour.shot("openItemBoxView-duplicate");
}

} // namespace app
