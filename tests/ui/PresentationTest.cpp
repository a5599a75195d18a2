// The presentation kit on the running application: dialogs, toasts, the loading indicator, the
// blocking spinner and the theme's looks.
#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/TreeList.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/LoadingContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ToastManager.h"
#include "src/utils/TextColours.h"
#include "tests/ui/AppFixture.h"

namespace app::testing {
namespace {

// Drives the running application the way a user would, with simulated taps, keys and advanced
// time, then reads the outcome from the display tree, the active screen and the shared services.
// Each test starts signed in on the placeholder data, and the dialog tests open their dialogs on
// the application's own pop-up manager. Effects that take time are checked only after the clock
// has been moved on, so the order of advance calls and expectations is part of what is tested.
// Where several steps share one test, the times add up from the first call.
struct Presentation : AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        bootSignedInOnPlaceholders();
    }

    // Moves the clock on by 0.6 s after showing, past the 0.5 s overlay fade that
    // NothingUnderADialogCanBeTouched reads. Callbacks are set by the callers afterwards, on the
    // returned dialog.
    PopUpDialog& showDialog(PopUpDialog::ForConfirm forConfirm) {
        PopUpDialog* dialog =
            PopUpDialog::show(*Services::ui(), "INFO", "인터넷 연결을 확인해주세요.", forConfirm);
        EXPECT_NE(dialog, nullptr);
        ui().advance(0.6);
        return *dialog;
    }

    [[nodiscard]] static float globalX(const engine::Node& node, const engine::Node& space) {
        return node.transformTo(&space).apply({0, 0}).x;
    }
};

TEST_F(Presentation, WithoutAPopUpManagerADialogIsNeitherShownNorHandedOut) {
    // Takes the app and the styles from the running context, so the null manager is the only
    // difference from a normal call.
    engine::UiContext bare{Services::ui()->app, Services::ui()->styles, nullptr};
    EXPECT_EQ(PopUpDialog::show(bare, "INFO", "없음"), nullptr);
    EXPECT_EQ(PopUpDialog::showExitQuestion(bare), nullptr);
    // The application's own manager must stay empty too, which shows that the calls did not fall
    // back on it.
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
}

TEST_F(Presentation, DialogButtonsRunTheirCallbackOnceAndClose) {
    struct Case {
        const char* name;
        PopUpDialog::ForConfirm forConfirm;
        // Display name of the button to tap. The two counts after it are what each callback must
        // have reached once the dialog has closed.
        const char* press;
        int confirms;
        int cancels;
    };
    const Case cases[] = {
        {"confirm", PopUpDialog::ForConfirm::No, "confirmButton", 1, 0},
        {"cancel", PopUpDialog::ForConfirm::No, "cancelButton", 0, 1},
        {"confirm only", PopUpDialog::ForConfirm::Yes, "confirmButton", 1, 0},
    };
    // The cases run one after another in the same application, so each dialog must be gone before
    // the next one opens. The last expectation in the body checks that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh counters per case, captured by reference. The tap comes before they go out of
        // scope.
        int confirms = 0;
        int cancels = 0;
        auto& dialog = showDialog(c.forConfirm);
        dialog.setConfirmCallback([&] { ++confirms; });
        dialog.setCancelCallback([&] { ++cancels; });
        ASSERT_TRUE(ui().tap(c.press));
        ui().advance(0.1);
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_FALSE(Services::popUps()->isAnyOpen());
    }
}

TEST_F(Presentation, EnterConfirmsTheDialogOnTopOnly) {
    int lower = 0;
    int upper = 0;
    showDialog(PopUpDialog::ForConfirm::No).setConfirmCallback([&] { ++lower; });
    // Shown second, so it lies on top and must take the first Enter.
    showDialog(PopUpDialog::ForConfirm::Yes).setConfirmCallback([&] { ++upper; });
    ui().key(engine::Key::Enter);
    ui().advance(0.1);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0) << "the dialog beneath waits for its own turn";
    ui().key(engine::Key::Enter);
    ui().advance(0.1);
    EXPECT_EQ(lower, 1);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    ui().key(engine::Key::Enter); // nothing open: nothing happens
    // The sum stays at 1 + 1 = 2, so a repeat of either callback would show up here.
    EXPECT_EQ(upper + lower, 2);
}

TEST_F(Presentation, DialogLayoutWithOneAndTwoButtons) {
    auto& both = showDialog(PopUpDialog::ForConfirm::No);
    EXPECT_FLOAT_EQ(both.confirmButton().x(), 30.0f);
    ASSERT_NE(both.cancelButton(), nullptr);
    EXPECT_FLOAT_EQ(both.cancelButton()->x(), 305.0f);
    EXPECT_EQ(both.confirmButton().label(), Services::SYS_TXT()["BTN_CONFIRM"]);
    EXPECT_EQ(both.cancelButton()->label(), Services::SYS_TXT()["BTN_CANCEL"]);
    // The dialog must end 30 units below the button's lower edge, whatever height the button has.
    float bottom = both.confirmButton().y() + both.confirmButton().size().y;
    EXPECT_FLOAT_EQ(both.contentBounds().height, bottom + 30.0f);
    // Clears the two-button dialog before the next layout is measured; the reference to it is not
    // used after this.
    Services::popUps()->removeAllPopUps();

    auto& single = showDialog(PopUpDialog::ForConfirm::Yes);
    EXPECT_EQ(single.cancelButton(), nullptr);
    // Compares centres, not left edges, so the check holds for any button width.
    EXPECT_FLOAT_EQ(single.confirmButton().x() + single.confirmButton().size().x / 2, PopUpDialog::WIDTH / 2);
    single.setLabelConfirmButton("시작");
    EXPECT_EQ(single.confirmButton().label(), "시작");
}

// A text longer than a line wraps inside the margins, and the dialog grows to hold it.
TEST_F(Presentation, ALongDialogTextWrapsInsideTheDialog) {
    // The same sentence is used once and then three times over, so only the amount of text differs
    // between the two heights.
    const std::string line = "저장된 기록의 일부를 읽을 수 없었습니다.";
    auto* shortOne = PopUpDialog::show(*Services::ui(), "INFO", line, PopUpDialog::ForConfirm::Yes);
    ASSERT_NE(shortOne, nullptr);
    // The height is copied out now because the dialog is removed before the comparison.
    const float shortHeight = shortOne->contentBounds().height;
    Services::popUps()->removeAllPopUps();
    // Joined by spaces with no line breaks, so any further lines come from wrapping.
    auto* longOne = PopUpDialog::show(*Services::ui(), "INFO", line + " " + line + " " + line,
                                      PopUpDialog::ForConfirm::Yes);
    ASSERT_NE(longOne, nullptr);
    auto& content = dynamic_cast<engine::Label&>(*longOne->findByName("content"));
    EXPECT_GE(content.lineCount(), 3);
    EXPECT_LE(content.textWidth(), PopUpDialog::WIDTH - 2 * PopUpDialog::MARGIN);
    EXPECT_GT(longOne->contentBounds().height, shortHeight);
}

TEST_F(Presentation, ConfirmWithoutACallbackOnlyCloses) {
    showDialog(PopUpDialog::ForConfirm::Yes);
    ASSERT_TRUE(ui().tap("confirmButton"));
    ui().advance(0.1);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    // Closing the dialog must leave the screen beneath as it was.
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

TEST_F(Presentation, NothingUnderADialogCanBeTouched) {
    showDialog(PopUpDialog::ForConfirm::No);
    EXPECT_FALSE(ui().tap(ViewEvent::SHOW_LESSON_LIST_VIEW));
    // Gives a screen change time to finish, had the tap got through. The tests that do change
    // screens wait the same 0.4 s.
    ui().advance(0.4);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    EXPECT_FLOAT_EQ(Services::popUps()->overlayLook().alpha, 0.5f);
    EXPECT_DOUBLE_EQ(Services::popUps()->overlayLook().fadeIn.count(), 0.5);
}

TEST_F(Presentation, ANewToastReplacesTheOldAndRestartsTheHideTimer) {
    auto& toasts = *Services::toastManager();
    ASSERT_EQ(Services::toastSink(), &toasts);
    toasts.showItem({{"historyGold", "출석 보상 (50G)"}, {"historyGold", "연속 출석 (200G)"}});
    ui().advance(0.1);
    EXPECT_TRUE(toasts.isVisible());
    // Bars are numbered from 0, so this is the bar of the second item.
    auto* second = ui().find("toastBar1");
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->y(), 82.0f);
    EXPECT_FLOAT_EQ(second->x(), -640.0f) << "the second bar starts 0.2 s later";
    // Now 0.7 s after the call: the second bar began at 0.2 s and has reached its resting place at
    // x = 0.
    ui().advance(0.6);
    EXPECT_FLOAT_EQ(second->x(), 0.0f);

    ui().advance(0.3); // one second after the first call
    toasts.showItem({{"historyGold", "게임 승리 (100G)"}});
    EXPECT_EQ(toasts.barCount(), 1u);
    EXPECT_EQ(ui().findByText("연속 출석"), nullptr);
    // This is 3.9 s after the first call. A timer left over from that call would have run out at 3
    // s, only 2 s after the second one.
    ui().advance(2.9);
    EXPECT_TRUE(toasts.isVisible()) << "3 s after the second call, not 2 s";
    EXPECT_FLOAT_EQ(toasts.alpha(), 1.0f);
    // At 3.4 s after the second call, the hide timer and the fade that follows it are both over.
    ui().advance(0.5);
    EXPECT_FALSE(toasts.isVisible());
    EXPECT_EQ(toasts.barCount(), 1u) << "the bars stay until the next notice";
}

TEST_F(Presentation, ToastsNeverTakeTouches) {
    Services::toastManager()->showItem({{"historyGold", "보상"}}, 5);
    ui().advance(0.5);
    auto* button = ui().find(ViewEvent::SHOW_LESSON_LIST_VIEW);
    ASSERT_NE(button, nullptr);
    // A button that lies under the strip still gets the tap.
    button->setY(20);
    ASSERT_TRUE(ui().tap(*button));
    ui().advance(0.4);
    EXPECT_EQ(activeScreen(), ViewID::LESSON_LIST_VIEW);
}

TEST_F(Presentation, TheLoadingIndicatorPulsesForwardAndBack) {
    auto& loading = *Services::loadingInd();
    EXPECT_FLOAT_EQ(loading.piece(1)->x(), 72.0f);
    EXPECT_FLOAT_EQ(loading.piece(2)->x(), 142.0f);
    EXPECT_FLOAT_EQ(loading.piece(2)->y(), 4.0f);
    EXPECT_NEAR(loading.x() + loading.width() / 2, 320.0f, 0.5f);

    // Reads the three pieces anew on each call, so every check below sees the values of that
    // moment.
    auto alphas = [&] {
        return std::vector<float>{loading.piece(0)->alpha(), loading.piece(1)->alpha(),
                                  loading.piece(2)->alpha()};
    };
    auto near = [](const std::vector<float>& got, const std::vector<float>& want) {
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 0.01f) << "piece " << i;
    };
    // Each piece takes 0.2 s to go between 1 and 0.2, one after the other. The first is down at
    // 0.2 s and all three at 0.6 s; the last is back up at 0.8 s and all three at 1.2 s.
    loading.start();
    EXPECT_TRUE(loading.isVisible());
    ui().advance(0.2);
    near(alphas(), {0.2f, 1, 1});
    ui().advance(0.4);
    near(alphas(), {0.2f, 0.2f, 0.2f});
    ui().advance(0.2);
    near(alphas(), {0.2f, 0.2f, 1}); // backward, the last piece returns first
    ui().advance(0.4);
    near(alphas(), {1, 1, 1});

    loading.stop();
    EXPECT_FALSE(loading.isVisible());
    EXPECT_FALSE(loading.isRunning());
    loading.start();
    near(alphas(), {1, 1, 1});
    // Half of the first piece's 0.2 s step: 1 - 0.8 / 2 = 0.6.
    ui().advance(0.1);
    EXPECT_NEAR(loading.piece(0)->alpha(), 0.6f, 0.01f) << "a restart plays from the beginning";
}

TEST_F(Presentation, TheBlockingSpinnerDoesNotNest) {
    auto* spinner = ui().find("loadingSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisible());
    Services::toggleLoadingSpinner(true);
    // The second call must not add a level: the single call with false further down is enough to
    // hide the spinner and free touches.
    Services::toggleLoadingSpinner(true);
    EXPECT_TRUE(spinner->isVisible());
    // The last child is drawn over its siblings, so the spinner must hold the last place in this
    // container.
    EXPECT_EQ(
        &ui().stage().childAt(0).childAt(0).childAt(ui().stage().childAt(0).childAt(0).numChildren() - 1),
        spinner)
        << "on top of everything";
    EXPECT_NEAR(spinner->bounds(nullptr).x + spinner->bounds(nullptr).width / 2, 320.0f, 1.0f);
    (void)ui().tap(ViewEvent::SHOW_LESSON_LIST_VIEW);
    // What counts is the screen, not the tap's result: after the usual wait it must still be the
    // main view.
    ui().advance(0.4);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);

    Services::toggleLoadingSpinner(false);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(ui().stage().isTouchBlocked());
    Services::toggleLoadingSpinner(false); // nothing shown: only frees touches again
    // The same button that did nothing under the spinner now has to open its screen.
    ASSERT_TRUE(ui().tap(ViewEvent::SHOW_LESSON_LIST_VIEW));
    ui().advance(0.4);
    EXPECT_EQ(activeScreen(), ViewID::LESSON_LIST_VIEW);
}

TEST_F(Presentation, LabelLooksAreCopiesPerLabel) {
    // This local hides the fixture's ui(), so in this test the name means the context that new
    // nodes are built with.
    auto& ui = *Services::ui();
    auto& screen = *Root::viewControl()->navigator().activeScreen();
    auto& plain = screen.emplaceChild<engine::Label>(ui, "기본");
    auto& dark = screen.emplaceChild<engine::Label>(ui, "어두운", "dark-font-style");
    auto& other = screen.emplaceChild<engine::Label>(ui, "다른", "dark-font-style");
    EXPECT_EQ(plain.format().color, engine::Color::fromRgb(0xFFFFFF));
    EXPECT_FLOAT_EQ(plain.format().size, 26.0f);
    EXPECT_EQ(plain.format().align, engine::HAlign::Centre);
    EXPECT_EQ(dark.format().color, engine::Color::fromRgb(0x000000));
    EXPECT_FLOAT_EQ(dark.format().size, 24.0f);
    EXPECT_EQ(dark.format().align, engine::HAlign::Left);
    EXPECT_EQ(dark.format().font, "NotoSansCJK");
    // Both labels were built from the same style name. If they shared one format, the red would
    // show up on the other label as well.
    dark.setColor(engine::Color::fromRgb(0xFF0000));
    EXPECT_EQ(other.format().color, engine::Color::fromRgb(0x000000));
    auto& title = screen.emplaceChild<engine::Label>(ui, "제목", "style-title-label");
    EXPECT_FLOAT_EQ(title.format().size, 28.0f);
}

TEST_F(Presentation, SharedButtonLooksHandOutTheThemesObject) {
    auto& ui = *Services::ui();
    auto& screen = *Root::viewControl()->navigator().activeScreen();
    auto& a = screen.emplaceChild<engine::Button>(ui, "가", "style-slf-button");
    auto& b = screen.emplaceChild<engine::Button>(ui, "나", "style-slf-button");
    auto& c = screen.emplaceChild<engine::Button>(ui, "다", "small-font-style");
    ASSERT_TRUE(a.labelNode() && b.labelNode() && c.labelNode());
    // Unlike labels, two buttons of one style point to the same format object, so a change made
    // through one would reach the other.
    EXPECT_EQ(a.labelNode()->formatObject(), b.labelNode()->formatObject());
    EXPECT_FLOAT_EQ(a.labelNode()->format().size, 22.0f);
    EXPECT_FLOAT_EQ(c.labelNode()->format().size, 18.0f);
}

TEST_F(Presentation, ABackButtonReactsWithinNinetyUnitsOfItsCentre) {
    ASSERT_TRUE(ui().tap(ViewEvent::SHOW_SETTING_VIEW));
    ui().advance(0.4);
    auto* back = dynamic_cast<engine::Button*>(ui().find("backButton"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->upSkin(), "btn_back");
    EXPECT_LT(back->size().x, 90.0f);
    // The middle of the button in its own coordinates, turned into a global point for tapAt.
    engine::Vec2 centre = back->localToGlobal({back->size().x / 2, back->size().y / 2});
    // A square of 90 units around the centre ends 45 units from it on each side, so an offset of
    // 42 on both axes falls just inside its corner.
    ui().tapAt({centre.x + 42, centre.y + 42});
    ui().advance(0.4);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

TEST_F(Presentation, TreeHeadersAndEntriesTakeTheirLooksByDepth) {
    auto& screen = *Root::viewControl()->navigator().activeScreen();
    auto& tree = screen.emplaceChild<engine::TreeList>(*Services::ui(), 600, 600);
    tree.setEntries({{"제1과", {{"1. 이유 말하기", {}, {}}}, {}}});
    // Opens the first top-level entry, so that its child has a row to be found.
    tree.setExpanded({0}, true);
    ui().advance(0.1);
    // The search gives the node that holds the text; the format belongs to its parent label. Null
    // if the text is not shown or the parent is not a label.
    auto labelOf = [&](std::string_view text) -> engine::Label* {
        auto* shown = ui().findByText(text);
        return shown ? dynamic_cast<engine::Label*>(shown->parent()) : nullptr;
    };
    auto* header = labelOf("제1과");
    auto* entry = labelOf("이유 말하기");
    ASSERT_TRUE(header && entry);
    // The header at the top level takes the sky colour and the entry one level below it takes
    // grey.
    EXPECT_EQ(header->format().color, engine::Color::fromRgb(text_colours::SKY));
    EXPECT_EQ(entry->format().color, engine::Color::fromRgb(text_colours::GREY));
}

} // namespace
} // namespace app::testing
