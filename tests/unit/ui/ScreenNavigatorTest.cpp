/*
 * Drives a navigator through a small map of screens and checks its stack, its transitions and the
 * lifetime of its screens. A screen is registered as a factory together with a row of events; an
 * event raised inside the active screen is looked up in that screen's row and pushes, pops or
 * replaces. The screens count themselves in a shared census, which shows when one is really built
 * or destroyed. Transitions run on the driver's time, so a screen being left stays alive until the
 * test has advanced past the transition.
 */
#include "engine/ui/ScreenNavigator.h"

#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Counts how many screens of each id were built and are alive.
struct Census {
    // This count never goes down, while alive drops again in the destructor. Two built and one
    // alive means that one was disposed.
    std::map<std::string, int> built;
    std::map<std::string, int> alive;
};

// Enters itself in the census when built and takes itself out when destroyed, under the id its
// factory was given.
class CountedScreen final : public Screen {
public:
    // The base class is initialised first and gets id before it is moved into _id. The body has to
    // use _id, since id has been moved from by then.
    CountedScreen(Census& census, std::string id)
        : Screen(id)
        , _census(census)
        , _id(std::move(id)) {
        ++_census.built[_id];
        ++_census.alive[_id];
        // Gives the screen a child, which raise() needs as the place to send events from.
        emplaceChild<Quad>(640.0f, 1000.0f, Color{1, 1, 1, 1}, "background");
    }
    ~CountedScreen() override { --_census.alive[_id]; }

private:
    Census& _census;
    std::string _id;
};

struct NavigatorTest : UiFixture {
    Census census;
    ScreenNavigator* navigator = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        navigator = &add<ScreenNavigator>(stage().stageWidth(), stage().stageHeight());
        // The factory captures the id by value, because the navigator calls it long after this
        // lambda's arguments are gone.
        auto entry = [this](const std::string& id, std::map<std::string, Route, std::less<>> events) {
            return ScreenEntry{[this, id] { return std::make_unique<CountedScreen>(census, id); },
                               std::move(events)};
        };
        // No addScreen follows for introductionView; the test of events that do nothing relies on
        // that.
        navigator->addScreen("mainView",
                             entry("mainView", {{"showLessonListView", Route::push("lessonListView")},
                                                {"showGameStageView", Route::push("gameStageView")},
                                                {"showIntroductionView", Route::push("introductionView")}}));
        navigator->addScreen("lessonListView",
                             entry("lessonListView", {{"showStudyView", Route::push("studyView")},
                                                      {"complete", Route::pop()}}));
        navigator->addScreen("studyView",
                             entry("studyView", {{"showPracticeView", Route::push("practiceView")},
                                                 {"complete", Route::pop()}}));
        ScreenEntry practice = entry("practiceView", {{"complete", Route::pop()}});
        // This entry brings its own transitions of 0.2 s. The other entries leave theirs unset and
        // get the navigator's fade.
        practice.pushTransition = Transition{TransitionKind::CoverUp, Seconds{0.2}};
        practice.popTransition = Transition{TransitionKind::RevealDown, Seconds{0.2}};
        navigator->addScreen("practiceView", std::move(practice));
        navigator->addScreen(
            "gameStageView",
            entry("gameStageView", {{"showGameView", Route::push("gameView")}, {"complete", Route::pop()}}));
        // The same event name pushes gameView from the stage map but replaces it here, so a
        // further round does not make the stack deeper.
        navigator->addScreen("gameView", entry("gameView", {{"showGameView", Route::replace("gameView")},
                                                            {"complete", Route::pop()}}));
        navigator->showRoot("mainView");
    }

    // Sends an event from the active screen's first child and waits 0.5 s. That is longer than the
    // fade, which is over within 0.32 s, and the 0.2 s of the practice screen, so the covered
    // screen is gone on return.
    void raise(const std::string& event) {
        // Screens raise their events from deep inside, and the events bubble.
        navigator->activeScreen()->childAt(0).dispatchEvent(event);
        driver->advance(0.5);
    }
};

TEST_F(NavigatorTest, ACoveredScreenIsDisposedAndRebuiltWhenUncovered) {
    raise("showLessonListView");
    EXPECT_EQ(navigator->activeScreenId(), "lessonListView");
    EXPECT_EQ(census.alive["mainView"], 0);
    raise("showStudyView");
    EXPECT_EQ(navigator->stack(), (std::vector<std::string>{"mainView", "lessonListView", "studyView"}));
    EXPECT_EQ(census.alive["lessonListView"], 0);
    raise("complete");
    EXPECT_EQ(navigator->activeScreenId(), "lessonListView");
    // Once for the push and once for the pop, as the stack holds ids and not the covered screens.
    EXPECT_EQ(census.built["lessonListView"], 2); // built again, not kept
    EXPECT_EQ(census.alive["lessonListView"], 1);
    EXPECT_EQ(census.alive["studyView"], 0);
    // With the transition over, the active screen is the navigator's one child.
    EXPECT_EQ(navigator->numChildren(), 1u);
}

TEST_F(NavigatorTest, EventsOutsideTheScreensRowOrWithoutAScreenDoNothing) {
    raise("showStudyView");        // not in the main menu's row
    raise("complete");             // the main menu has no pop
    raise("showIntroductionView"); // in the row, but no screen has that id
    EXPECT_EQ(navigator->stack(), std::vector<std::string>{"mainView"});
    EXPECT_EQ(census.built["mainView"], 1);
}

TEST_F(NavigatorTest, ReplaceGivesANewRoundAndBackReturnsToTheStageMap) {
    raise("showGameStageView");
    raise("showGameView");
    raise("showGameView");
    EXPECT_EQ(navigator->stack(), (std::vector<std::string>{"mainView", "gameStageView", "gameView"}));
    // Both rounds built a screen, and the first was destroyed when it was replaced.
    EXPECT_EQ(census.built["gameView"], 2);
    EXPECT_EQ(census.alive["gameView"], 1);
    raise("complete");
    EXPECT_EQ(navigator->activeScreenId(), "gameStageView");
}

TEST_F(NavigatorTest, PushFadesInAndPopFadesOutInAThirdOfASecond) {
    navigator->pushScreen("lessonListView");
    Screen* list = navigator->activeScreen();
    driver->advance(0.15);
    // At 0.15 s about half of the fade has run; the 0.32 s reached below must be enough to finish
    // it.
    EXPECT_NEAR(list->alpha(), 0.5f, 0.06f);
    EXPECT_FALSE(navigator->isTouchable()); // nothing is tapped mid-transition
    EXPECT_EQ(census.alive["mainView"], 1); // still under the fading screen
    driver->advance(0.17);
    EXPECT_FLOAT_EQ(list->alpha(), 1.0f);
    EXPECT_EQ(census.alive["mainView"], 0);

    navigator->popScreen();
    driver->advance(0.15);
    // The popped screen is still alive while it fades out, so the pointer may be read here. After
    // the next advance it must not be, since the screen is disposed by then.
    EXPECT_NEAR(list->alpha(), 0.5f, 0.06f);
    // The id changes as soon as the pop starts, ahead of the transition's end.
    EXPECT_EQ(navigator->activeScreenId(), "mainView");
    driver->advance(0.17);
    EXPECT_EQ(census.alive["lessonListView"], 0);
    EXPECT_TRUE(navigator->isTouchable());
}

TEST_F(NavigatorTest, PracticeCoversUpwardAndRevealsDownwardInAFifthOfASecond) {
    navigator->pushScreen("lessonListView");
    navigator->pushScreen("studyView"); // ends the running transition first
    driver->advance(0.5);
    navigator->pushScreen("practiceView");
    Screen* practice = navigator->activeScreen();
    float height = stage().stageHeight();
    // The new screen starts just below the stage and rises over the old one: y is the full height
    // at first, about half at 0.1 s and 0 by 0.21 s.
    EXPECT_FLOAT_EQ(practice->y(), height);
    driver->advance(0.1);
    EXPECT_NEAR(practice->y(), height / 2, height * 0.05f);
    // Covering moves the screen without fading it.
    EXPECT_FLOAT_EQ(practice->alpha(), 1.0f);
    driver->advance(0.11);
    EXPECT_FLOAT_EQ(practice->y(), 0.0f);
    EXPECT_EQ(census.alive["studyView"], 0);

    navigator->popScreen();
    EXPECT_EQ(census.alive["studyView"], 1); // rebuilt beneath
    driver->advance(0.1);
    // The pop runs the same way back: the practice screen sinks and uncovers the screen rebuilt
    // beneath it.
    EXPECT_NEAR(practice->y(), height / 2, height * 0.05f);
    driver->advance(0.11);
    EXPECT_EQ(census.alive["practiceView"], 0);
    EXPECT_EQ(census.built["studyView"], 2);
}

TEST_F(NavigatorTest, BackKeyRunsTheActiveScreensHookOrIsLeftAlone) {
    raise("showLessonListView");
    int backs = 0;
    // The handler only sends an event; the pop itself comes from the "complete" entry in the
    // lesson list's row.
    navigator->activeScreen()->setBackHandler([&] {
        ++backs;
        navigator->activeScreen()->dispatchEvent("complete");
    });
    driver->back();
    driver->advance(0.5);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(navigator->activeScreenId(), "mainView");

    driver->back(); // the main menu has no hook
    EXPECT_EQ(navigator->activeScreenId(), "mainView");
    // This is a newly built lesson list. The handler set above went with the disposed one, so a
    // new one has to be set.
    raise("showLessonListView");
    navigator->activeScreen()->setBackHandler([&] { ++backs; });
    navigator->activeScreen()->clearBackHandler();
    driver->back();
    // The count stays at one and the screen stays up: a cleared handler is not run, and the key
    // alone does not pop.
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(navigator->activeScreenId(), "lessonListView");
}

} // namespace
} // namespace engine::testing
