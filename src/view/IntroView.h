// IntroView: the root screen. Shows the embedded backdrop and logo while the asset folders load,
// then the title; a learner signed in on this device goes on to the main menu after a second.
#pragma once

#include "engine/ui/Screen.h"

namespace engine {
class Image;
struct UiContext;
} // namespace engine

namespace app {

class IntroView final : public engine::Screen {
public:
    static constexpr float LOGO_HEIGHT_RATIO = 0.42f;
    static constexpr double MAIN_MENU_DELAY_SECONDS = 1.0;

    // The step the sign-in panel opens with for a learner without a stored sign-in.
    enum class PanelStep { None, Language, Profile };

    explicit IntroView(engine::UiContext& ui);

    // Swaps the logo for the title and goes on: to the main menu for a stored sign-in; without
    // one the learner stays on the title, since this intro has no sign-in panel to open.
    void showTitle();
    [[nodiscard]] bool isShowingTitle() const { return _title != nullptr; }
    [[nodiscard]] PanelStep panelStep() const { return _panelStep; }

    [[nodiscard]] std::string describe() const override { return "IntroView"; }

private:
    engine::UiContext& _ui;
    engine::Image* _logo = nullptr;
    engine::Image* _title = nullptr;
    PanelStep _panelStep = PanelStep::None;
};

} // namespace app
