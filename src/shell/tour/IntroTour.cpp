// The intro: its embedded logo while the start-up folders load, then the title.
#include "engine/testing/UiDriver.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/shell/tour/Tour.h"

namespace app {

engine::Status introTour(TourContext& tour) {
    auto& ui = tour.ui();
    ui.advance(0.1);
    if (auto s = tour.shot("introView-logo"); !s)
        return s;
    if (auto loaded = ui.pumpUntil([&] { return tour.entry().root().hasLoadedAssets(); }); !loaded)
        return loaded;
    ui.advance(0.2);
    return tour.shot("introView-title");
}

} // namespace app
