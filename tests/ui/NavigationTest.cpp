// The navigation table walked through the screens' own buttons and the back key.
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "tests/ui/AppFixture.h"

#include <set>

namespace app::testing {
namespace {

// Each test starts signed in on the main menu. On the placeholder screens a button carries the
// name of the event it sends, so an event's name can be tapped directly.
struct Navigation : AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        bootSignedInOnPlaceholders();
    }

    engine::ScreenNavigator& navigator() { return Root::viewControl()->navigator(); }

    // 0.4 seconds must outlast the screen changes these tests make, or the next tap would come in
    // the middle of one.
    void settle() { ui().advance(0.4); }

    void tapButton(const std::string& name) {
        auto tapped = ui().tap(name);
        ASSERT_TRUE(tapped) << name << " on " << activeScreen() << ": " << tapped.error().message;
        settle();
    }

    // The pointer leads into TABLE() itself, which must go on returning a reference to a lasting
    // table. A table returned by value would be gone when this function returns.
    [[nodiscard]] static const ViewControl::Row* rowOf(const std::string& id) {
        for (const auto& row : ViewControl::TABLE())
            if (row.screen == id)
                return &row;
        return nullptr;
    }

    // Every push of the active screen's row opens its screen, which goes back to this one.
    void walk(std::set<std::string>& onPath, int& visits) {
        // Copied before the first tap, as the active screen changes during the loop and each road
        // must end here again.
        const std::string here = activeScreen();
        const auto* row = rowOf(here);
        ASSERT_NE(row, nullptr) << here;
        for (const auto& [event, route] : row->events) {
            // Roads other than a push would not come back by the back button, so they are left
            // out. The introduction is skipped because no control leads to it.
            if (route.action != engine::NavigationAction::Push || route.screen == ViewID::INTRODUCTION_VIEW)
                continue;
            // Holds only the screens between the start and here, which stops the walk from going
            // in circles. A screen reached by two different roads is still walked twice.
            if (onPath.contains(route.screen))
                continue;
            SCOPED_TRACE(here + " --" + event + "--> " + route.screen);
            std::size_t depth = navigator().stack().size();
            tapButton(event);
            ASSERT_EQ(activeScreen(), route.screen);
            ASSERT_EQ(navigator().stack().size(), depth + 1);
            ++visits;
            onPath.insert(route.screen);
            walk(onPath, visits);
            // Taken off again after the recursion, so that another road may still lead to this
            // screen.
            onPath.erase(route.screen);
            tapButton("backButton");
            ASSERT_EQ(activeScreen(), here);
            ASSERT_EQ(navigator().stack().size(), depth);
        }
    }
};

TEST_F(Navigation, EveryRoadOfTheTableOpensItsScreenAndComesBack) {
    std::set<std::string> onPath{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW};
    int visits = 0;
    walk(onPath, visits);
    // A lower bound, because a walk that found no roads would otherwise pass without a single
    // check.
    EXPECT_GE(visits, 16);
    for (const char* reserved : {ViewID::INTRODUCTION_VIEW, ViewID::CONVERSATION_VIEW, ViewID::GRAMMAR_VIEW})
        EXPECT_FALSE(navigator().hasScreen(reserved)) << reserved;
    EXPECT_EQ(ui().find(ViewEvent::SHOW_INTRODUCTION_VIEW), nullptr) << "no control leads to a reserved name";
}

TEST_F(Navigation, TheBackKeyOnTheMainMenuAsksToQuitInsteadOfGoingToTheIntro) {
    ui().back();
    settle();
    EXPECT_EQ(navigator().stack(), (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW}));
    ASSERT_NE(ui().findByText(Services::SYS_TXT()["WARN_EXIT"]), nullptr);
    // The key closes the question here, so a third press is needed to ask again before it can be
    // confirmed.
    ui().back();
    settle();
    EXPECT_EQ(ui().findByText(Services::SYS_TXT()["WARN_EXIT"]), nullptr)
        << "a second back closes the question";
    ui().back();
    settle();
    tapButton("confirmButton");
    EXPECT_EQ(device.quitCount, 1);
}

TEST_F(Navigation, ANewGameRoundReplacesTheGameScreen) {
    tapButton(ViewEvent::SHOW_GAME_STAGE_VIEW);
    tapButton(ViewEvent::SHOW_GAME_VIEW);
    // The first tap pushes the game from the stage list, while this one comes from the game
    // itself. The stack must stay at four names, so that one back key leads to the stage list and
    // not to the previous round.
    tapButton(ViewEvent::SHOW_GAME_VIEW);
    EXPECT_EQ(navigator().stack(), (std::vector<std::string>{ViewID::INTRO_VIEW, ViewID::MAIN_VIEW,
                                                             ViewID::GAME_STAGE_VIEW, ViewID::GAME_VIEW}));
    ui().back();
    settle();
    EXPECT_EQ(activeScreen(), ViewID::GAME_STAGE_VIEW);
}

TEST_F(Navigation, PracticeCoversTheStudyScreenFromBelowAndUncoversItDownwards) {
    for (const char* event :
         {ViewEvent::SHOW_LESSON_LIST_VIEW, ViewEvent::SHOW_CHAPTER_LIST_VIEW, ViewEvent::SHOW_STUDY_VIEW})
        tapButton(event);
    ASSERT_TRUE(ui().tap(ViewEvent::SHOW_PRACTICE_VIEW));
    // Stops the clock during the slide: the screen must lie between the bottom edge and its final
    // place. At 0.25 seconds in all it has arrived.
    ui().advance(0.1);
    auto* practice = navigator().activeScreen();
    ASSERT_EQ(activeScreen(), ViewID::PRACTICE_VIEW);
    EXPECT_GT(practice->y(), 0.0f);
    EXPECT_LT(practice->y(), static_cast<float>(ui().stage().stageHeight()));
    EXPECT_FLOAT_EQ(practice->alpha(), 1.0f) << "slides, does not fade";
    ui().advance(0.15);
    EXPECT_FLOAT_EQ(practice->y(), 0.0f);

    ui().back();
    ui().advance(0.1);
    // The study screen is active as soon as the key is pressed, while the practice screen is still
    // sliding away. It leaves the tree only when the slide is over.
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);
    ui().advance(0.15);
    EXPECT_FALSE(navigator().isTransitioning());
    EXPECT_EQ(ui().find(ViewID::PRACTICE_VIEW), nullptr);
}

TEST_F(Navigation, AnEventOutsideTheScreensRowDoesNothing) {
    tapButton(ViewEvent::SHOW_LESSON_LIST_VIEW);
    // Sent by hand to the active screen, with no button in between. Both events have roads on
    // other screens, so this shows that the row of the active screen decides.
    navigator().activeScreen()->dispatchEvent(ViewEvent::SHOW_GAME_VIEW);
    navigator().activeScreen()->dispatchEvent(ViewEvent::SHOW_PROFILE_VIEW);
    settle();
    EXPECT_EQ(activeScreen(), ViewID::LESSON_LIST_VIEW);
    Root::viewControl()->showTitle(); // not on the intro: nothing
    settle();
    EXPECT_EQ(activeScreen(), ViewID::LESSON_LIST_VIEW);
}

} // namespace
} // namespace app::testing
