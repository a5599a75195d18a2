// The review of mistakes as a learner reaches it, by taps from the main menu: the lesson map's
// button and its count, a round through the practice's page kinds with the right answers and the
// grammar page, the schedule it leaves in the save record, a question whose content went, and the
// record after a restart. The app runs on the built installation folder, the SQLite save record
// and the stand-in server on loopback.
#include "engine/assets/AssetStore.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ReviewManager.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/CheckButton.h"
#include "src/view/LessonListView.h"
#include "src/view/ReviewView.h"
#include "src/view/StudyView.h"
#include "src/view/study/GrammarPage.h"
#include "src/view/study/GrammarSheet.h"
#include "src/view/study/PracticePage.h"
#include "tests/ui/PracticeSupport.h"
#include "tests/ui/StudySupport.h"

namespace app::testing {
namespace {

using hand::Answer;

constexpr std::int64_t DAY_MS = 24LL * 3600 * 1000;

const ReviewRef CHOICE{ReviewRef::SENTENCES, 1, 1, 0};
const ReviewRef BLOCKS{ReviewRef::BLOCKS, 1, 1, 0};
const ReviewRef FILL_IN{ReviewRef::FILL_IN, 1, 1, 0};

struct ReviewFlow : StudyScreenFixture {
    // Kept as the practice keeps them, in this order, a day ago.
    void missYesterday(const std::vector<ReviewRef>& refs) {
        calendar.advanceMilliseconds(-DAY_MS);
        LocalSaveData::Update update;
        for (const ReviewRef& ref : refs) {
            const auto* file = Services::assets()->json(ReviewContent::assetOf(ref.file));
            ASSERT_NE(file, nullptr);
            ASSERT_TRUE(ReviewManager::addMissTo(update, *file, ref));
            calendar.advanceMilliseconds(1000);
        }
        ASSERT_TRUE(update.commit());
        calendar.advanceMilliseconds(DAY_MS - 1000 * static_cast<std::int64_t>(refs.size()));
    }
    LessonListView& lessonMap() {
        tapAndSettle(ViewEvent::SHOW_LESSON_LIST_VIEW, ViewID::LESSON_LIST_VIEW);
        return dynamic_cast<LessonListView&>(*Root::viewControl()->navigator().activeScreen());
    }
    static LessonListView* lessonMapOnScreen() {
        return dynamic_cast<LessonListView*>(Root::viewControl()->navigator().activeScreen());
    }
    ReviewView& review() {
        return dynamic_cast<ReviewView&>(*Root::viewControl()->navigator().activeScreen());
    }
    // Answers the question on the screen, then taps the check button: nothing is sent.
    void answerAndCheck(Answer how) {
        ASSERT_NE(review().page(), nullptr);
        ASSERT_TRUE(hand::answer(ui(), *review().page(), how));
        ui().advance(0.4);
        ASSERT_TRUE(review().checkButton().isUp());
        ASSERT_TRUE(ui().pumpUntil([this] { return curl->pendingCount() == 0; }));
        ASSERT_TRUE(ui().tap(review().checkButton()));
        EXPECT_EQ(curl->pendingCount(), 0u) << "a review answer sends nothing";
        ui().advance(0.4);
        ASSERT_NE(review().answerCard(), nullptr);
        EXPECT_EQ(labelOf("verdict"),
                  Services::SYS_TXT()[how == Answer::Right ? "REVIEW_RIGHT" : "REVIEW_WRONG"]);
    }
    void next() {
        ASSERT_TRUE(ui().tap(review().checkButton()));
        ui().advance(0.6);
    }
    [[nodiscard]] std::vector<ReviewItem> kept() const {
        return LocalSaveData::reviewItems().value_or(std::vector<ReviewItem>{});
    }
};

TEST_F(ReviewFlow, ARoundByTapsMovesEachQuestionAlongItsScheduleAndGrantsNothing) {
    bootToMenu();
    missYesterday({CHOICE, BLOCKS, FILL_IN});
    const auto gold = LocalSaveData::gold();
    const auto rewards = LocalSaveData::rewardStatus();
    const std::int64_t today = Services::calendar().today();

    auto* button = lessonMap().reviewButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label(), Services::SYS_TXT()["REVIEW"] + " 3");
    tapAndSettle(ViewEvent::SHOW_REVIEW_VIEW, ViewID::REVIEW_VIEW);
    ASSERT_EQ(review().questionCount(), 3u);
    EXPECT_FALSE(review().checkButton().isUp()) << "nothing to check before an answer";

    answerAndCheck(Answer::Right);
    EXPECT_EQ(labelOf("answerText"), "1. 방이 호텔처럼 깨끗해요.");
    ASSERT_EQ(review().grammarLinks().size(), 1u) << "the page the question names";
    next();

    ASSERT_EQ(review().question()->question.ref, BLOCKS);
    answerAndCheck(Answer::Wrong);
    ASSERT_EQ(review().grammarLinks().size(), 2u) << "a line names no page: both of its chapter";
    auto opened = ui().tap(*review().grammarLinks()[1]);
    ASSERT_TRUE(opened) << opened.error().message;
    const std::string folder = StudyView::chapterFolder(0, 0);
    ASSERT_TRUE(ui().pumpUntil([&] { return Services::assets()->isFolderLoaded(folder); }));
    ui().advance(GrammarSheet::SLIDE_SECONDS + 0.1);
    ASSERT_TRUE(review().isGrammarUp());
    auto* sheet = dynamic_cast<GrammarSheet*>(ui().find("grammarLayer"));
    ASSERT_TRUE(sheet && sheet->page());
    EXPECT_EQ(sheet->page()->pageIndex(), 1);
    ui().back();
    ui().advance(0.6);
    EXPECT_FALSE(review().isGrammarUp());
    EXPECT_EQ(activeScreen(), ViewID::REVIEW_VIEW) << "the key closed the grammar page only";
    EXPECT_FALSE(Services::assets()->isFolderLoaded(folder));
    next();

    answerAndCheck(Answer::Right);
    EXPECT_EQ(review().checkButton().label(), Services::SYS_TXT()["REVIEW_FINISH"]);
    next();
    auto* result = ui().find("reviewResult");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(ui().findByText(LanguagePack::fillPlaceholder(
                  LanguagePack::fillPlaceholder(Services::SYS_TXT()["REVIEW_RESULT"], "3"), "2")),
              nullptr);
    ASSERT_TRUE(ui().tap(*result->findByName("confirmButton")));
    ui().advance(0.8);
    ASSERT_EQ(activeScreen(), ViewID::LESSON_LIST_VIEW);
    EXPECT_EQ(lessonMapOnScreen()->reviewButton(), nullptr) << "nothing more is due today";

    const auto& calendarNow = Services::calendar();
    const auto items = kept();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].box, 2);
    EXPECT_EQ(items[0].due, ReviewManager::addDays(calendarNow, today, 2));
    EXPECT_EQ(items[1].box, 1);
    EXPECT_EQ(items[1].due, ReviewManager::addDays(calendarNow, today, 1));
    EXPECT_EQ(items[2].box, 2);
    EXPECT_EQ(LocalSaveData::gold(), gold);
    EXPECT_EQ(LocalSaveData::rewardStatus(), rewards);
}

// A new version reworded the line missed yesterday: the map counts only the question still there,
// the round asks only that one, and the reworded one leaves the record without a word.
TEST_F(ReviewFlow, AQuestionWhoseContentWentIsPassedOverAndDropped) {
    bootToMenu();
    missYesterday({CHOICE, BLOCKS});
    auto items = kept();
    ASSERT_EQ(items.size(), 2u);
    items[1].hash = "0000000000000000";
    ASSERT_TRUE(LocalSaveData::setReviewItems(items));

    ASSERT_NE(lessonMap().reviewButton(), nullptr);
    EXPECT_EQ(lessonMapOnScreen()->reviewButton()->label(), Services::SYS_TXT()["REVIEW"] + " 1");
    tapAndSettle(ViewEvent::SHOW_REVIEW_VIEW, ViewID::REVIEW_VIEW);
    EXPECT_EQ(review().questionCount(), 1u);
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0].ref, CHOICE);
}

// Missed today, the questions wait for tomorrow; the application ends, starts again on the same
// record the next day, and the map counts them.
TEST_F(ReviewFlow, TheRecordIsReadBackAfterARestart) {
    bootToMenu();
    LocalSaveData::Update update;
    for (const ReviewRef& ref : {CHOICE, FILL_IN})
        ASSERT_TRUE(ReviewManager::addMissTo(update, *Services::assets()->json(ref.file), ref));
    ASSERT_TRUE(update.commit());
    EXPECT_EQ(lessonMap().reviewButton(), nullptr) << "hidden while none is due";
    const auto before = kept();

    shutDown();
    useSqliteSaveRecord();
    calendar.advanceMilliseconds(DAY_MS);
    bootToMenu();
    EXPECT_EQ(kept(), before);
    auto* button = lessonMap().reviewButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label(), Services::SYS_TXT()["REVIEW"] + " 2");
}

} // namespace
} // namespace app::testing
