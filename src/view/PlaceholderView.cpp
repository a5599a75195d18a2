/*
 * Builds a plain screen out of a navigation row: its id as the title, a column of buttons that
 * each dispatch the event they are named after, and a back button if the row allows going back.
 * Everything happens in the constructor, and the screen keeps no state of its own beyond what the
 * callbacks capture.
 */
#include "src/view/PlaceholderView.h"

#include "engine/input/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/PopUpDialog.h"

namespace app {

namespace {

constexpr float FIRST_BUTTON_Y = 200.0f;
constexpr float BUTTON_SPACING = 100.0f;

} // namespace

PlaceholderView::PlaceholderView(engine::UiContext& ui, const std::string& id,
                                 const std::vector<std::string>& events, bool canGoBack)
    : Screen(id) {
    auto& title = emplaceChild<engine::Label>(ui, id, "style-title-label");
    title.setName("title");
    title.setWidth(static_cast<float>(AppSettings::width));
    title.setPosition(0, 110);

    // Buttons run down the stage at 200, 300, 400 and so on; the column does not scroll, so a long
    // row runs off the bottom.
    float y = FIRST_BUTTON_Y;
    for (const auto& event : events) {
        auto& button = emplaceChild<engine::Button>(ui, event, "ui-font-style");
        button.setName(event);
        button.setSkins("btn_0");
        button.setPosition((static_cast<float>(AppSettings::width) - button.size().x) / 2, y);
        // The event is captured by value, as the caller's list need not outlive the constructor.
        button.onTriggered = [this, event] {
            dispatchEvent(event);
        };
        y += BUTTON_SPACING;
    }

    if (canGoBack) {
        auto& back = emplaceChild<engine::Button>(ui, "style-name-back-button");
        back.setName("backButton");
        back.setPosition(20, 20);
        back.onTriggered = [this] {
            dispatchEvent(ViewEvent::COMPLETE);
        };
    }
    // The main menu and the settings close open pop-ups before anything else; the main menu is
    // left only through its exit question.
    const bool closesPopUps = id == ViewID::MAIN_VIEW || id == ViewID::SETTING_VIEW;
    if (canGoBack || closesPopUps) {
        // One press does one thing: with a pop-up open on the main menu, the first press closes it
        // and the next asks about leaving. `ui` is held by reference and must outlive the screen.
        setBackHandler([this, &ui, canGoBack, closesPopUps] {
            if (closesPopUps && ui.popUps && ui.popUps->isAnyOpen())
                ui.popUps->removeAllPopUps();
            else if (canGoBack)
                dispatchEvent(ViewEvent::COMPLETE);
            else
                PopUpDialog::showExitQuestion(ui);
        });
    }
}

} // namespace app
