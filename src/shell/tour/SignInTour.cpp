// Sign-up on a fresh device: every step of the sign-in panel, avatar creation tab by tab with its
// confirmation, the finished profile and the level-test offer; on a tablet, the profile step and
// the hair tab. signUpOffline is the quick way in that the other parts start from.
#include "engine/testing/UiDriver.h"
#include "engine/ui/List.h"
#include "engine/ui/Picker.h"
#include "src/OV_Grammar_M.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/ViewID.h"
#include "src/shell/tour/Tour.h"
#include "src/view/CustomizeAvatarView.h"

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

engine::Status typeName(TourContext& tour) {
    if (auto focused = tour.tap("nameInput", 0.1); !focused)
        return focused;
    tour.ui().type(LEARNER_NAME);
    tour.ui().advance(0.2);
    return {};
}

CustomizeAvatarView* customizeView() {
    return dynamic_cast<CustomizeAvatarView*>(Root::viewControl()->navigator().activeScreen());
}

// Taps the choice the open tab marks: the tab is confirmed and the next one opens.
engine::Status confirmMarkedChoice(TourContext& tour) {
    auto* view = customizeView();
    if (!view || view->markedValue() < 0)
        return engine::Error{"no marked choice to confirm"};
    return tour.tap("choice" + std::to_string(view->markedValue()));
}

// The language as it stands, an offline account and its notice's confirm: the profile step.
engine::Status reachProfileStep(TourContext& tour) {
    for (const char* name : {"languageConfirm", "offlineButton", "confirmButton"}) {
        if (auto s = tour.tap(name); !s)
            return s;
    }
    return {};
}

engine::Status finishProfile(TourContext& tour) {
    if (auto s = typeName(tour); !s)
        return s;
    return pickRow(tour, "nationPicker", NATION_ROW);
}

} // namespace

engine::Status signUpOffline(TourContext& tour, LevelTestOffer offer) {
    if (auto s = waitForTheStartFolders(tour); !s)
        return s;
    if (auto s = reachProfileStep(tour); !s)
        return s;
    // The avatar as it was drawn: avatar creation closed at once.
    if (auto s = tour.tap("avatarButton"); !s)
        return s;
    if (auto s = tour.tap("closeButton"); !s)
        return s;
    if (auto s = finishProfile(tour); !s)
        return s;
    if (auto s = tour.tap("profileConfirm"); !s)
        return s;
    return tour.tap(offer == LevelTestOffer::Start ? "confirmButton" : "cancelButton");
}

engine::Status signInTour(TourContext& tour) {
    if (auto s = waitForTheStartFolders(tour); !s)
        return s;
    if (auto s = tour.shot("introView-language"); !s)
        return s;
    if (auto s = tour.tap("languageConfirm"); !s)
        return s;
    if (auto s = tour.shot("introView-method"); !s)
        return s;
    if (auto s = tour.tap("portalButton"); !s)
        return s;
    if (auto s = tour.tap("portalId", 0.1); !s)
        return s;
    tour.ui().type("dasom.learner");
    tour.ui().advance(0.2);
    if (auto s = tour.shot("introView-portal"); !s)
        return s;
    if (auto s = tour.tap("closeButton"); !s)
        return s;
    if (auto s = tour.tap("offlineButton"); !s)
        return s;
    if (auto s = tour.shot("introView-offline"); !s)
        return s;
    if (auto s = tour.tap("confirmButton"); !s)
        return s;
    if (auto s = tour.tap("avatarButton"); !s)
        return s;

    // Gender: another skin tone, then the marked gender confirms the tab.
    if (auto s = tour.tap("toggle1"); !s)
        return s;
    if (auto s = tour.shot("customizeAvtView-gender"); !s)
        return s;
    if (auto s = confirmMarkedChoice(tour); !s)
        return s;
    // Hair: a style and a colour.
    if (auto s = tour.tap("choice2"); !s)
        return s;
    if (auto s = tour.tap("toggle3"); !s)
        return s;
    if (auto s = tour.shot("customizeAvtView-hair"); !s)
        return s;
    if (auto s = tour.tap("choice2"); !s)
        return s;
    // Face: none is marked until one is chosen.
    if (auto s = tour.tap("choice1"); !s)
        return s;
    if (auto s = tour.tap("toggle2"); !s)
        return s;
    if (auto s = tour.shot("customizeAvtView-face"); !s)
        return s;
    if (auto s = tour.tap("choice1"); !s)
        return s;
    // Outfit: the national dress; confirming the last tab asks to finish.
    if (auto s = tour.tap("choice4"); !s)
        return s;
    if (auto s = tour.shot("customizeAvtView-cloth"); !s)
        return s;
    if (auto s = tour.tap("choice4"); !s)
        return s;
    if (auto s = tour.shot("customizeAvtView-confirm"); !s)
        return s;
    if (auto s = tour.tap("confirmButton"); !s)
        return s;

    if (auto s = tour.expectScreen(ViewID::INTRO_VIEW); !s)
        return s;
    if (auto s = finishProfile(tour); !s)
        return s;
    if (auto s = tour.shot("introView-profile"); !s)
        return s;
    if (auto s = tour.tap("profileConfirm"); !s)
        return s;
    if (auto s = tour.shot("introView-levelTestOffer"); !s)
        return s;
    if (auto s = tour.tap("cancelButton", 1.0); !s)
        return s;
    return tour.expectScreen(ViewID::MAIN_VIEW);
}

engine::Status signInOnTabletTour(TourContext& tour) {
    if (auto s = waitForTheStartFolders(tour); !s)
        return s;
    if (auto s = reachProfileStep(tour); !s)
        return s;
    if (auto s = tour.tap("avatarButton"); !s)
        return s;
    if (auto s = confirmMarkedChoice(tour); !s)
        return s;
    if (auto s = tour.shot("customizeAvtView-hair"); !s)
        return s;
    if (auto s = tour.tap("closeButton"); !s)
        return s;
    if (auto s = finishProfile(tour); !s)
        return s;
    return tour.shot("introView-profile");
}

} // namespace app
