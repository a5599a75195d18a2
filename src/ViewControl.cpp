/*
 * Turns one static table of events and routes into a working screen stack. The constructor
 * registers each row with the navigator, together with a factory that leads back to makeScreen().
 * When a screen is needed, that method asks the injected factory first, then the map of built
 * screens, and falls back to a placeholder generated from the same table. Navigation starts with
 * start(), which shows the intro; showTitle() acts only while the intro is still the active
 * screen.
 */
#include "src/ViewControl.h"

#include "src/app/ViewID.h"
#include "src/view/BoardView.h"
#include "src/view/ChapterListView.h"
#include "src/view/CommunicationView.h"
#include "src/view/CustomizeAvatarView.h"
#include "src/view/CustomizeDecoView.h"
#include "src/view/GameStageView.h"
#include "src/view/GameView.h"
#include "src/view/IntroView.h"
#include "src/view/LessonListView.h"
#include "src/view/MainView.h"
#include "src/view/MessageView.h"
#include "src/view/OpenItemBoxView.h"
#include "src/view/PlaceholderView.h"
#include "src/view/PracticeView.h"
#include "src/view/ProfileView.h"
#include "src/view/ReviewView.h"
#include "src/view/SettingView.h"
#include "src/view/StatusView.h"
#include "src/view/StudyView.h"

#include <map>

namespace app {

namespace {

using engine::Route;
using V = ViewID;
using C = ViewEvent;

// Builds one table entry: the event's name and a route that puts the given screen on top of the
// current one.
std::pair<std::string, Route> push(const char* event, const char* screen) {
    return {event, Route::push(screen)};
}

// Going back is always tied to COMPLETE in this table, so a screen raises that event to close
// itself. The intro is the exception: its COMPLETE pushes the main menu.
std::pair<std::string, Route> back() {
    return {C::COMPLETE, Route::pop()};
}

// Gives the differing screen constructors one function signature, so that plain function pointers
// to them fit in a single map. A screen class needs a constructor that takes just the context.
template <typename Screen>
std::unique_ptr<engine::Screen> make(engine::UiContext& ui) {
    return std::make_unique<Screen>(ui);
}

using ScreenMaker = std::unique_ptr<engine::Screen> (*)(engine::UiContext&);

// The screens that exist, one line each; every other id of the table shows its placeholder.
const std::map<std::string, ScreenMaker, std::less<>>& builtScreens() {
    // Built on the first call and shared afterwards. A screen listed here still needs a row in
    // TABLE() to be registered with the navigator.
    static const std::map<std::string, ScreenMaker, std::less<>> screens = {
        {V::INTRO_VIEW, &make<IntroView>},
        {V::CUSTOMIZE_AVT_VIEW, &make<CustomizeAvatarView>},
        {V::MAIN_VIEW, &make<MainView>},
        {V::PRACTICE_VIEW, &make<PracticeView>},
        {V::LESSON_LIST_VIEW, &make<LessonListView>},
        {V::CHAPTER_LIST_VIEW, &make<ChapterListView>},
        {V::STUDY_VIEW, &make<StudyView>},
        {V::SETTING_VIEW, &make<SettingView>},
        {V::COMMUNICATION_VIEW, &make<CommunicationView>},
        {V::BOARD_VIEW, &make<BoardView>},
        {V::MESSAGE_VIEW, &make<MessageView>},
        {V::PROFILE_VIEW, &make<ProfileView>},
        {V::STATUS_VIEW, &make<StatusView>},
        {V::CUSTOMIZE_DECO_VIEW, &make<CustomizeDecoView>},
        {V::OPEN_ITEM_BOX_VIEW, &make<OpenItemBoxView>},
        {V::GAME_STAGE_VIEW, &make<GameStageView>},
        {V::GAME_VIEW, &make<GameView>},
        {V::REVIEW_VIEW, &make<ReviewView>},
    };
    return screens;
}

} // namespace

// Built once and never changed, so references to its rows stay valid; the factories made in the
// constructor depend on that. As an example, COMPLETE on the intro pushes the main menu,
// SHOW_LESSON_LIST_VIEW pushes the lesson list over it, and COMPLETE there pops back to the menu.
const std::vector<ViewControl::Row>& ViewControl::TABLE() {
    static const std::vector<Row> table = {
        // The intro's "complete" pushes: it stays at the bottom, under the main menu.
        {V::INTRO_VIEW,
         {push(C::SHOW_CUSTOMIZE_VIEW, V::CUSTOMIZE_AVT_VIEW), push(C::COMPLETE, V::MAIN_VIEW)}},
        {V::CUSTOMIZE_AVT_VIEW, {back()}},
        {V::MAIN_VIEW,
         {push(C::SHOW_LESSON_LIST_VIEW, V::LESSON_LIST_VIEW), push(C::SHOW_COMM_VIEW, V::COMMUNICATION_VIEW),
          push(C::SHOW_GAME_STAGE_VIEW, V::GAME_STAGE_VIEW),
          push(C::SHOW_INTRODUCTION_VIEW, V::INTRODUCTION_VIEW), push(C::SHOW_SETTING_VIEW, V::SETTING_VIEW),
          push(C::SHOW_PROFILE_VIEW, V::PROFILE_VIEW)}},
        {V::SETTING_VIEW, {push(C::SHOW_CUSTOMIZE_VIEW, V::CUSTOMIZE_AVT_VIEW), back()}},
        {V::PROFILE_VIEW,
         {push(C::SHOW_CUSTOMIZE_DECO_VIEW, V::CUSTOMIZE_DECO_VIEW),
          push(C::SHOW_MESSAGE_VIEW, V::MESSAGE_VIEW), push(C::SHOW_STATUS_VIEW, V::STATUS_VIEW),
          push(C::SHOW_OPEN_ITEMBOX_VIEW, V::OPEN_ITEM_BOX_VIEW), back()}},
        {V::MESSAGE_VIEW, {back()}},
        {V::OPEN_ITEM_BOX_VIEW, {back()}},
        {V::STATUS_VIEW, {back()}},
        {V::COMMUNICATION_VIEW,
         {push(C::SHOW_PROFILE_VIEW, V::PROFILE_VIEW), push(C::SHOW_BOARD_VIEW, V::BOARD_VIEW), back()}},
        {V::BOARD_VIEW, {back()}},
        {V::CUSTOMIZE_DECO_VIEW, {back()}},
        {V::LESSON_LIST_VIEW,
         {push(C::SHOW_CHAPTER_LIST_VIEW, V::CHAPTER_LIST_VIEW), push(C::SHOW_REVIEW_VIEW, V::REVIEW_VIEW),
          back()}},
        {V::REVIEW_VIEW, {back()}},
        {V::CHAPTER_LIST_VIEW, {push(C::SHOW_STUDY_VIEW, V::STUDY_VIEW), back()}},
        {V::STUDY_VIEW, {push(C::SHOW_PRACTICE_VIEW, V::PRACTICE_VIEW), back()}},
        {V::PRACTICE_VIEW, {back()}},
        {V::GAME_STAGE_VIEW, {push(C::SHOW_GAME_VIEW, V::GAME_VIEW), back()}},
        // A new round replaces the game screen, so going back leads to the stage map.
        {V::GAME_VIEW, {{C::SHOW_GAME_VIEW, Route::replace(V::GAME_VIEW)}, back()}},
    };
    return table;
}

ViewControl::ViewControl(engine::UiContext& ui, float width, float height, ScreenFactory factory)
    : Node("viewControl")
    , _ui(ui)
    , _factory(std::move(factory)) {
    // The node tree owns the navigator; this pointer only borrows it and is valid as long as it
    // remains a child.
    _navigator = &emplaceChild<engine::ScreenNavigator>(ui, width, height);
    _navigator->setDefaultTransitions({engine::TransitionKind::Fade, engine::Seconds{0.3}},
                                      {engine::TransitionKind::Fade, engine::Seconds{0.3}});
    for (const Row& row : TABLE()) {
        engine::ScreenEntry entry;
        // The row is captured by reference, which holds because the table is static. Capturing
        // this means the factory set at the time of the call is used, not the one given at
        // construction.
        entry.factory = [this, &row] {
            return makeScreen(row.screen);
        };
        for (const auto& [event, route] : row.events)
            entry.events.emplace(event, route);
        // The practice screen overrides both default fades, so its pop mirrors its push: it covers
        // upward and reveals downward, each in 0.2 seconds.
        if (row.screen == ViewID::PRACTICE_VIEW) {
            entry.pushTransition = engine::Transition{engine::TransitionKind::CoverUp, engine::Seconds{0.2}};
            entry.popTransition =
                engine::Transition{engine::TransitionKind::RevealDown, engine::Seconds{0.2}};
        }
        _navigator->addScreen(row.screen, std::move(entry));
    }
}

void ViewControl::start() {
    _navigator->showRoot(ViewID::INTRO_VIEW);
}

// Called once the assets have loaded. By then the user or a test may have moved to another screen,
// so a different active id is left alone.
void ViewControl::showTitle() {
    if (_navigator->activeScreenId() != ViewID::INTRO_VIEW)
        return;
    // The id alone does not prove the class: an injected factory can supply another screen under
    // the intro's id, and the cast then gives null and nothing happens.
    if (auto* intro = dynamic_cast<IntroView*>(_navigator->activeScreen()))
        intro->showTitle();
}

// The first source that yields a screen wins. A null from the injected factory is no error; it
// passes the id on to the next source.
std::unique_ptr<engine::Screen> ViewControl::makeScreen(const std::string& id) {
    if (_factory) {
        if (auto screen = _factory(id))
            return screen;
    }
    if (auto built = builtScreens().find(id); built != builtScreens().end())
        return built->second(_ui);
    return makePlaceholder(_ui, id);
}

// Reads the id's row to find out which buttons to offer. An id without a row gets no push buttons
// and no way back.
std::unique_ptr<engine::Screen> ViewControl::makePlaceholder(engine::UiContext& ui, const std::string& id) {
    std::vector<std::string> pushes;
    bool canGoBack = false;
    for (const Row& row : TABLE()) {
        if (row.screen != id)
            continue;
        for (const auto& [event, route] : row.events) {
            // Any route other than a pop counts as a forward button, so the game screen's replace
            // is listed too. For the game stage row this gives one push, SHOW_GAME_VIEW, and
            // canGoBack true.
            if (route.action == engine::NavigationAction::Pop)
                canGoBack = true;
            else if (route.screen != ViewID::INTRODUCTION_VIEW) // a reserved name: nothing leads there
                pushes.push_back(event);
        }
    }
    return std::make_unique<PlaceholderView>(ui, id, pushes, canGoBack);
}

} // namespace app
