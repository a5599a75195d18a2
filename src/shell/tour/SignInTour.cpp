// Sign-up on a fresh device: every step of the sign-in panel, avatar creation tab by tab with its
// confirmation, the finished profile and the level-test offer; on a tablet, the profile step and
// the hair tab. signUpOffline is the quick way in that the other parts start from.
#include "engine/testing/UiDriver.h"
#include "engine/ui/List.h"
#include "engine/ui/Picker.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/Tour.h"
#include "src/view/CustomizeAvatarView.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr const char* LEARNER_NAME = "하늘";
// SouthKorea, well down the list: reached by dragging it.
constexpr std::size_t NATION_ROW = 161;
constexpr float LIST_DRAG = 360.0f;
constexpr int MOST_DRAGS = 20;

engine::Status waitForTheStartFolders(TourContext& tour) {
    auto& ui = tour.ui();
    ui.advance(0.1);
    if (auto loaded = ui.pumpUntil([&] { return tour.entry().root().hasLoadedAssets(); }); !loaded)
        return loaded;
    ui.advance(0.4);
    return {};
}

// Opens the picker of that name and taps row `index`, dragging the list until the row shows.
engine::Status pickRow(TourContext& tour, std::string_view pickerName, std::size_t index) {
    auto* picker = dynamic_cast<engine::Picker*>(tour.ui().find(pickerName));
    if (!picker)
        return engine::Error{"no picker " + std::string(pickerName)};
    if (auto opened = tour.tap(pickerName); !opened)
        return opened;
    engine::List* list = picker->openList();
    if (!list)
        return engine::Error{std::string(pickerName) + " did not open"};
    for (int drags = 0; drags < MOST_DRAGS && !list->rendererFor(index); ++drags) {
        if (auto dragged = tour.ui().drag(*list, {0, -LIST_DRAG}); !dragged)
            return dragged;
        // A tap while the list still glides would only stop it.
        for (int frames = 0; frames < 600 && list->isScrolling(); ++frames)
            tour.ui().advance(1.0 / 60);
    }
    auto* row = list->rendererFor(index);
    if (!row)
        return engine::Error{"row " + std::to_string(index) + " of " + std::string(pickerName) +
                             " never showed"};
    if (auto tapped = tour.ui().tap(*row); !tapped)
        return tapped;
    tour.ui().advance(0.6);
    return {};
}

// The tour's interface language, picked in the first step's drop-down unless it shows already.
engine::Status chooseLanguage(TourContext& tour) {
    const auto& languages = AppSettings::SUPPORT_LANGUAGES();
    const auto row = std::find(languages.begin(), languages.end(), tour.language());
    if (row == languages.end())
        return engine::Error{"no interface language \"" + tour.language() + "\""};
    const auto index = static_cast<std::size_t>(row - languages.begin());
    auto* picker = dynamic_cast<engine::Picker*>(tour.ui().find("languagePicker"));
    if (picker && picker->selectedIndex() == static_cast<int>(index))
        return {};
    return pickRow(tour, "languagePicker", index);
}

// One thing the learner does, or a picture taken; a part is a list of them, run until one fails.
using Step = std::function<engine::Status(TourContext&)>;

Step tap(std::string name, double settle = 0.6) {
    return [name = std::move(name), settle](TourContext& tour) {
        return tour.tap(name, settle);
    };
}

Step shot(std::string name) {
    return [name = std::move(name)](TourContext& tour) {
        return tour.shot(name);
    };
}

// Types into the field of that name.
Step type(std::string field, std::string text) {
    return [field = std::move(field), text = std::move(text)](TourContext& tour) {
        if (auto focused = tour.tap(field, 0.1); !focused)
            return focused;
        tour.ui().type(text);
        tour.ui().advance(0.2);
        return engine::Status{};
    };
}

Step expect(const char* screenId) {
    return [screenId](TourContext& tour) {
        return tour.expectScreen(screenId);
    };
}

engine::Status run(TourContext& tour, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (auto done = step(tour); !done)
            return done;
    }
    return {};
}

// Taps the choice the open tab marks: the tab is confirmed and the next one opens.
engine::Status confirmMarkedChoice(TourContext& tour) {
    auto* view = dynamic_cast<CustomizeAvatarView*>(Root::viewControl()->navigator().activeScreen());
    if (!view || view->markedValue() < 0)
        return engine::Error{"no marked choice to confirm"};
    return tour.tap("choice" + std::to_string(view->markedValue()));
}

// The language as it stands, an offline account and its notice's confirm: the profile step.
const std::vector<Step>& toTheProfileStep() {
    static const std::vector<Step> steps = {waitForTheStartFolders, chooseLanguage, tap("languageConfirm"),
                                            tap("offlineButton"), tap("confirmButton")};
    return steps;
}

const std::vector<Step>& nameAndNation() {
    static const std::vector<Step> steps = {
        type("nameInput", LEARNER_NAME),
        [](TourContext& tour) { return pickRow(tour, "nationPicker", NATION_ROW); },
    };
    return steps;
}

std::vector<Step> joined(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

engine::Status signUpOffline(TourContext& tour, LevelTestOffer offer) {
    return run(tour, joined({toTheProfileStep(),
                             // The avatar as it was drawn: avatar creation closed at once.
                             {tap("avatarButton"), tap("closeButton")},
                             nameAndNation(),
                             {tap("profileConfirm"),
                              tap(offer == LevelTestOffer::Start ? "confirmButton" : "cancelButton")}}));
}

engine::Status signInTour(TourContext& tour) {
    return run(
        tour, joined({
                  {waitForTheStartFolders, chooseLanguage, shot("introView-language"), tap("languageConfirm"),
                   shot("introView-method"), tap("portalButton"), type("portalId", "dasom.learner"),
                   shot("introView-portal"), tap("closeButton"), tap("offlineButton"),
                   shot("introView-offline"), tap("confirmButton"), tap("avatarButton"),
                   // Gender: another skin tone, then the marked gender confirms the tab.
                   tap("toggle1"), shot("customizeAvtView-gender"), confirmMarkedChoice,
                   // Hair: a style and a colour.
                   tap("choice2"), tap("toggle3"), shot("customizeAvtView-hair"), tap("choice2"),
                   // Face: none is marked until one is chosen.
                   tap("choice1"), tap("toggle2"), shot("customizeAvtView-face"), tap("choice1"),
                   // Outfit: the national dress; confirming the last tab asks to finish.
                   tap("choice4"), shot("customizeAvtView-cloth"), tap("choice4"),
                   shot("customizeAvtView-confirm"), tap("confirmButton"), expect(ViewID::INTRO_VIEW)},
                  nameAndNation(),
                  {shot("introView-profile"), tap("profileConfirm"), shot("introView-levelTestOffer"),
                   tap("cancelButton", 1.0), expect(ViewID::MAIN_VIEW)},
              }));
}

engine::Status signInOnTabletTour(TourContext& tour) {
    return run(tour, joined({toTheProfileStep(),
                             {tap("avatarButton"), confirmMarkedChoice, shot("customizeAvtView-hair"),
                              tap("closeButton")},
                             nameAndNation(),
                             {shot("introView-profile")}}));
}

} // namespace app
