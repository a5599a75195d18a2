// PlaceholderView: stands for a screen id of the navigation table that has no screen class. It
// names itself, offers one button per event of its navigation row and goes back, so every road of
// the navigation table can be walked.
#pragma once

#include "engine/ui/Screen.h"

#include <string>
#include <vector>

namespace engine {
struct UiContext;
}

namespace app {

class PlaceholderView final : public engine::Screen {
public:
    // `events`: the push events of the screen's row, in table order. `canGoBack`: its row pops
    // on "complete".
    PlaceholderView(engine::UiContext& ui, const std::string& id, const std::vector<std::string>& events,
                    bool canGoBack);

    [[nodiscard]] std::string describe() const override { return "PlaceholderView"; }
};

} // namespace app
