// The practice screen as a learner works through it by taps, on the built practice files (edited
// where a case needs a chapter of its own), a SQLite save record and the stand-in server, which
// the tests read the sent progress back from: pages per kind present, the check button, scores,
// the three rewards with their toasts and gold, progress stored only when higher, review mode,
// leaving early, and the rules of each kind of page.
#include "src/view/PracticeView.h"

#include "engine/assets/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/BlockQuestionItem.h"
#include "src/component/ChoiceQuestionItem.h"
#include "src/component/NumberedOption.h"
#include "src/component/QuestionColumn.h"
#include "src/component/ToastManager.h"
#include "src/component/WordBlockButton.h"
#include "src/net/NetManager.h"
#include "src/view/StudyView.h"
#include "src/view/study/FillInQuestionItem.h"
#include "src/view/study/PracticeType0.h"
#include "src/view/study/PracticeType1.h"
#include "src/view/study/PracticeType2.h"
#include "tests/ui/AppFixture.h"
#include "tests/ui/PracticeSupport.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace app::testing {
namespace {

using namespace app::hand;

using nlohmann::json;

// The content files, one for each kind of page; a chapter taken out of all three has no exercise
// left.
constexpr const char* FILES[] = {"practice0", "practice1", "practice2"};

// The blank as a row shows it: twelve spaces that do not break the line.
std::string noBreakBlank() {
    // Each no-break space is the two bytes C2 A0 in UTF-8, so the blank is 12 characters and 24
    // bytes long.
    std::string blank;
    for (int i = 0; i < 12; ++i)
        blank += "\xC2\xA0";
    return blank;
}
const std::string BLANK = noBreakBlank();

// Drives the practice screen as a learner would. A case first edits the copied files, then calls
// start(), which boots and registers, then open(), which walks to the practice. answerPage() and
// check() handle one page, finish() all of them up to the result dialog, and tapResult() leaves
// that dialog. serverProgress() then tells what was really sent.
struct Practice : AppFixture {
    void SetUp() override {
        // The base comes first because it provides the installation folder that the next two steps
        // write into.
        AppFixture::SetUp();
        writePracticePictures(install.path);
        copyPackageJson(install.path, {"practice0", "practice1", "practice2"});
        useSqliteSaveRecord();
        useStandInServer();
    }

    // The copied file, changed before boot.
    void edit(const char* file, const std::function<void(json&)>& change) {
        // The whole file is parsed, changed in memory and written back over itself, so several
        // edits of one file add up.
        const auto path = install.path / "json" / (std::string(file) + ".json");
        json content = json::parse(std::ifstream(path));
        change(content);
        std::ofstream(path) << content.dump();
    }
    // Takes the chapter's items out of a file (a chapter without that kind of exercise).
    void withoutChapter(const char* file, int lesson, int chapter) {
        // Only a numeric "ch" is compared: with chapter 4, an item holding the number 4 goes,
        // while one holding the text "4" stays.
        edit(file, [&](json& content) {
            auto& items = content["ls" + std::to_string(lesson)];
            json kept = json::array();
            for (auto& item : items)
                if (!(item["ch"].is_number() && item["ch"] == chapter))
                    kept.push_back(item);
            items = kept;
        });
    }
    // Replaces a chapter's items of a file by these.
    void chapterItems(const char* file, int lesson, int chapter, const json& items) {
        withoutChapter(file, lesson, chapter);
        edit(file, [&](json& content) {
            // Each item is copied so that the chapter can be filled in. One that brings its own
            // "ch" keeps it, which lets a case store the chapter as text.
            for (auto item : items) {
                if (!item.contains("ch"))
                    item["ch"] = chapter;
                content["ls" + std::to_string(lesson)].push_back(item);
            }
        });
    }

    // StandIns replaces the screens around the practice by placeholders, which is quick and needs
    // no content for them; Real keeps them all, for the walk through every chapter.
    enum class Screens { StandIns, Real };

    // A learner registered at the server, signed in on this device, on the main menu; the screens
    // around the practice are the navigation table's stand-ins.
    void start() { startSignedIn(Screens::StandIns); }

    void startSignedIn(Screens screens) {
        // The save record is filled before boot(), so that the app already finds a signed-in
        // learner when it starts.
        ASSERT_TRUE(LocalSaveData::setSignInState(2));
        ASSERT_TRUE(LocalSaveData::setUsername("하늘"));
        ASSERT_TRUE(LocalSaveData::setGameClearCount(std::vector<int>(10, 0)));
        ASSERT_TRUE(LocalSaveData::setRewardStatus({}));
        ASSERT_TRUE(LocalSaveData::setItemStatus({}));
        // Progress that a case has stored itself is kept; otherwise the default is written.
        if (!LocalSaveData::progressStudy()) {
            ASSERT_TRUE(LocalSaveData::setProgressStudy(AppSettings::DEF_PROGRESS_STUDY()));
        }
        boot();
        if (screens == Screens::StandIns) {
            // The factory can be set only after boot(), once the view control exists. Null for the
            // intro and the practice leaves those two to their real screens.
            Root::viewControl()->setScreenFactory(
                [](const std::string& id) -> std::unique_ptr<engine::Screen> {
                    if (id == ViewID::INTRO_VIEW || id == ViewID::PRACTICE_VIEW)
                        return nullptr;
                    return ViewControl::makePlaceholder(*Services::ui(), id);
                });
        }
        bool registered = false;
        // The reply arrives while the stage is pumped, and the callback writes to a local
        // variable, so the wait below must end before this function returns.
        Services::net().registerUser("google-practice", "하늘", "ko", 1, "0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1",
                                     "google", [&](engine::Result<Registration> reply) {
                                         // A failed assertion here returns only from the callback.
                                         // registered then stays false, and the wait below fails
                                         // in turn.
                                         ASSERT_TRUE(reply) << reply.error().message;
                                         NetManager::UNIQ_ID = reply->uniqId;
                                         ASSERT_TRUE(LocalSaveData::setUniqId(reply->uniqId));
                                         registered = true;
                                     });
        ASSERT_TRUE(ui().pumpUntil([&] { return registered; }));
        // Gives the start-up screens time to pass before the main menu is expected.
        ui().advance(1.5);
        ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    }

    // Along the study road by taps, from wherever on it the learner stands; lesson and chapter
    // from 1.
    PracticeView& open(int lesson, int chapter) {
        // The cached positions count from 0, so open(1, 1) stores 0 and 0. They are set directly
        // because a placeholder screen offers no lesson or chapter to choose.
        CacheData::currentLesson = lesson - 1;
        CacheData::currentChapter = chapter - 1;
        // Each pair is a screen and the button that leads on from it, in walking order.
        const std::pair<const char*, const char*> road[] = {
            {ViewID::MAIN_VIEW, ViewEvent::SHOW_LESSON_LIST_VIEW},
            {ViewID::LESSON_LIST_VIEW, ViewEvent::SHOW_CHAPTER_LIST_VIEW},
            {ViewID::CHAPTER_LIST_VIEW, ViewEvent::SHOW_STUDY_VIEW},
            {ViewID::STUDY_VIEW, ViewEvent::SHOW_PRACTICE_VIEW}};
        bool onTheWay = false;
        for (const auto& [screen, event] : road) {
            // Entries before the learner's present screen are skipped, and from the first match on
            // every button is tapped. From the study screen, for example, only the last pair is
            // used. On a screen that is not on the road nothing is tapped, and the check after the
            // loop fails.
            onTheWay = onTheWay || activeScreen() == screen;
            if (!onTheWay)
                continue;
            auto* button = ui().find(event);
            // EXPECT and not ASSERT, because a function that returns a reference cannot use a
            // fatal assertion.
            EXPECT_NE(button, nullptr) << event;
            if (button) {
                EXPECT_TRUE(ui().tap(*button)) << event;
            }
            ui().advance(0.6);
        }
        EXPECT_EQ(activeScreen(), ViewID::PRACTICE_VIEW);
        return view();
    }
    // Looks the screen up anew on each call, since leaving and opening the practice again may give
    // another object. Throws std::bad_cast if a different screen is active.
    PracticeView& view() {
        return dynamic_cast<PracticeView&>(*Root::viewControl()->navigator().activeScreen());
    }

    // Answers the current page: `wrong` questions wrong (the first ones), the rest right.
    void answerPage(int wrong = 0) {
        // The kind of page is found by casting, because a chapter may lack a kind and the page
        // number alone does not tell which one is shown.
        auto* page = view().pages().at(static_cast<std::size_t>(view().currentPage()));
        auto how = [&](std::size_t i) {
            // With wrong = 1, question 0 is answered wrong and the others right; with 0, all are
            // answered right.
            return static_cast<int>(i) < wrong ? Answer::Wrong : Answer::Right;
        };
        if (auto* choice = dynamic_cast<PracticeType0*>(page)) {
            for (std::size_t i = 0; i < choice->questions().size(); ++i)
                ASSERT_TRUE(answer(ui(), *choice, *choice->questions()[i], how(i)));
        } else if (auto* blocks = dynamic_cast<PracticeType1*>(page)) {
            for (std::size_t i = 0; i < blocks->questions().size(); ++i)
                ASSERT_TRUE(answer(ui(), *blocks, *blocks->questions()[i], how(i)));
        } else if (auto* fillIn = dynamic_cast<PracticeType2*>(page)) {
            for (std::size_t i = 0; i < fillIn->questions().size(); ++i)
                ASSERT_TRUE(answer(ui(), *fillIn, *fillIn->questions()[i], how(i)));
        }
        // Time for the page's report to bring up the check button, which check() requires before
        // it taps.
        ui().advance(0.3);
    }
    // Checking a page moves on to the next one, or after the last page opens the result dialog;
    // the wait covers either change.
    void check() {
        ASSERT_TRUE(view().isCheckButtonUp());
        ASSERT_TRUE(ui().tap(view().checkButton()));
        ui().advance(0.8);
    }
    // Every page, then the result dialog; returns the score shown.
    void finish(int wrongOnFirstPage = 0) {
        for (std::size_t page = 0; page < view().pages().size(); ++page) {
            // The wrong answers go to the first page only, so finish(1) leaves exactly one
            // question wrong in the whole practice.
            answerPage(page == 0 ? wrongOnFirstPage : 0);
            check();
        }
        ASSERT_NE(ui().find("practiceResult"), nullptr);
    }
    // cancelButton leads back to the study screen, while confirmButton stays here and starts the
    // review.
    void tapResult(const char* button) {
        auto* result = ui().find("practiceResult");
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(ui().tap(*result->findByName(button)));
        ui().advance(0.8);
    }

    std::vector<std::string> toastTitles() {
        // Only toasts still in the manager's tree are found, in draw order, so the cases read them
        // straight after finish().
        std::vector<std::string> titles;
        for (auto* label : nodesOf<engine::Label>(*Services::toastManager()))
            if (label->name() == "title")
                titles.push_back(label->plainText());
        return titles;
    }
    // What the server holds for the lesson (from 1).
    std::optional<std::vector<int>> serverProgress(int lesson) {
        // What was sent arrives first.
        EXPECT_TRUE(ui().pumpUntil([&] { return curl->pendingCount() == 0; }));
        // Stays empty when the server has no progress for the learner or the request fails, so
        // nullopt can be expected as a result of its own.
        std::optional<std::vector<int>> scores;
        bool done = false;
        Services::net().getUserProgress([&](engine::Result<UserProgress> reply) {
            if (reply)
                scores = reply->lessons[static_cast<std::size_t>(lesson - 1)];
            // Set on failure too, so that an error ends the wait with an empty result and not with
            // a timeout.
            done = true;
        });
        EXPECT_TRUE(ui().pumpUntil([&] { return done; }));
        return scores;
    }
    void setServerProgress(int lesson, const std::string& scores) {
        // The app's own progress requests go first, or one could land after this write.
        EXPECT_TRUE(ui().pumpUntil([&] { return curl->pendingCount() == 0; }));
        // No callback is passed here, so the write is confirmed by reading back; serverProgress()
        // first waits until no request is pending.
        Services::net().setUserProgress(lesson, scores);
        ui().advance(0.1);
        EXPECT_TRUE(ui().pumpUntil([&] { return serverProgress(lesson).has_value(); }));
    }
    int rewardsOf(int typeNo) {
        int count = 0;
        // A missing reward record counts as an empty one.
        for (const auto& record : LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{}))
            count += record.type_no == typeNo ? 1 : 0;
        return count;
    }
};

// An item of the sentence file without its chapter, which chapterItems() adds. ans is "y" for a
// right sentence and "n" for a wrong one; type 1 asks for the right sentence, type 3 for the wrong
// one.
json sentence(int type, const char* ex, const char* ans) {
    return json{{"type", type}, {"ex", ex}, {"ans", ans}, {"cor", ""}, {"code", 1}, {"img", ""}};
}

// The pages are summed before dividing: 8 of 9 is 88.8 and gives 88, and 3 + 2 + 1 right of 6 + 4
// + 2 gives 50. No questions at all gives 0, without a division by zero.
TEST(PracticeScore, TheFractionIsCutOff) {
    struct Case {
        std::vector<int> questions;
        std::vector<int> right;
        int score;
    };
    for (const auto& c : {Case{{9}, {8}, 88}, Case{{9}, {7}, 77}, Case{{5, 4, 3}, {5, 4, 3}, 100},
                          Case{{5, 4, 3}, {0, 0, 0}, 0}, Case{{6, 4, 2}, {3, 2, 1}, 50}, Case{{}, {}, 0}}) {
        EXPECT_EQ(PracticeView::scoreOf(c.questions, c.right), c.score);
    }
}

TEST_F(Practice, FirstFullMarksGrantsThreeRewardsAndALaterOneGrantsOne) {
    start();
    open(1, 1);
    ASSERT_EQ(view().pages().size(), 3u);
    EXPECT_EQ(view().titleText(), PracticeType0::TITLE);
    // With no wrong answers asked for, this is full marks on all three pages.
    finish();
    EXPECT_NE(ui().findByText("100 점"), nullptr);
    EXPECT_NE(ui().findByText(PracticeView::RESULT_TITLE), nullptr);
    EXPECT_EQ(toastTitles(), (std::vector<std::string>{"Lesson 1 - 1 연습 문제 완료 (20G)",
                                                       "Lesson 1 - 1 연습 문제 만점 (200G)",
                                                       "Lesson 1 - 1 학습 완료 (100G)"}));
    // The three toasts add up: 20 + 200 + 100 = 320.
    EXPECT_EQ(LocalSaveData::gold(), 320);
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), 100);
    // One number for each chapter of the lesson, where -1 marks a chapter not practised yet.
    EXPECT_EQ(serverProgress(1), (std::vector<int>{100, -1, -1, -1, -1, -1, -1, -1}));
    tapResult("cancelButton");
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);

    open(1, 1);
    finish();
    EXPECT_EQ(toastTitles(), (std::vector<std::string>{"Lesson 1 - 1 연습 문제 완료 (20G)"}));
    // The second run adds the 20 for completing and nothing more: 320 + 20.
    EXPECT_EQ(LocalSaveData::gold(), 340);
    // Type 2 is granted on every completed practice, here twice; types 1 and 3 are the two granted
    // only on the first run.
    EXPECT_EQ(rewardsOf(2), 2);
    EXPECT_EQ(rewardsOf(3), 1);
    EXPECT_EQ(rewardsOf(1), 1);
}

TEST_F(Practice, LowerScoreLaterChangesNoProgressAndSendsNothing) {
    start();
    open(1, 2);
    finish(1);
    // The question answered wrong is kept for review.
    const auto kept = LocalSaveData::reviewItems().value_or(std::vector<ReviewItem>{});
    ASSERT_EQ(kept.size(), 1u);
    // Lesson and chapter count from 1 in the reference and the last number from 0, so this is the
    // first sentence question, the one finish(1) answered wrong.
    EXPECT_EQ(kept[0].ref, (ReviewRef{ReviewRef::SENTENCES, 1, 2, 0}));
    const int first = LocalSaveData::progressEntry(0, 1);
    // A range and not an exact score, since the number of questions comes from the built content.
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 100);
    tapResult("cancelButton");
    // Another device's progress on the server shows whether anything is sent.
    setServerProgress(1, "-1,7,-1,-1,-1,-1,-1,-1");

    open(1, 2);
    finish(3);
    // The precondition of what follows: three wrong answers must really score lower than one did.
    EXPECT_LT(PracticeView::scoreOf(view().totalQuizNums(), view().totalScoreNums()), first);
    // Completing is rewarded even when the score does not improve.
    EXPECT_EQ(toastTitles(), (std::vector<std::string>{"Lesson 1 - 2 연습 문제 완료 (20G)"}));
    EXPECT_EQ(LocalSaveData::progressEntry(0, 1), first);
    EXPECT_EQ(serverProgress(1), (std::vector<int>{-1, 7, -1, -1, -1, -1, -1, -1}));
}

TEST_F(Practice, AFirstRunOfNoPointsCountsTheChapterAsPractised) {
    // The question asks for a right sentence, but its only option is a wrong one, so no choice
    // scores and even finish() without wrong answers ends at 0.
    chapterItems("practice0", 2, 3, json::array({sentence(1, "틀린 문장이에요.", "n")}));
    withoutChapter("practice1", 2, 3);
    withoutChapter("practice2", 2, 3);
    start();
    open(2, 3);
    ASSERT_EQ(view().pages().size(), 1u);
    finish();
    EXPECT_NE(ui().findByText("0 점"), nullptr);
    // 0 and not -1: a practice without a point still marks the chapter as practised, which also
    // grants the chapter's reward.
    EXPECT_EQ(LocalSaveData::progressEntry(1, 2), 0);
    EXPECT_EQ(toastTitles(), (std::vector<std::string>{"Lesson 2 - 3 연습 문제 완료 (20G)",
                                                       "Lesson 2 - 3 학습 완료 (100G)"}));
    // 20 for completing and 100 for the chapter; the 200 for full marks is missing.
    EXPECT_EQ(LocalSaveData::gold(), 120);
    EXPECT_EQ(serverProgress(2), (std::vector<int>{-1, -1, 0, -1, -1, -1, -1}));
}

TEST_F(Practice, ProgressRestoredAsTextIsComparedByValue) {
    // Five one-option questions, of which three are answered right: 60 points.
    chapterItems("practice0", 3, 2,
                 json::array({sentence(1, "a", "y"), sentence(3, "b", "n"), sentence(1, "c", "y"),
                              sentence(3, "d", "y"), sentence(1, "e", "n")}));
    withoutChapter("practice1", 3, 2);
    withoutChapter("practice2", 3, 2);
    // As a restore from the server stores them: texts of numbers.
    std::vector<ProgressLesson> progress;
    for (const auto& lesson : AppSettings::DEF_PROGRESS_STUDY()) {
        ProgressLesson entries;
        for (int entry : lesson)
            entries.emplace_back(std::to_string(entry));
        progress.push_back(entries);
    }
    // The chapter under test holds the text "50", so the new 60 has to be compared as a number to
    // count as higher.
    progress[2][1] = engine::Value(std::string("50"));
    // Stored before start(), which then leaves it alone and does not write the default.
    ASSERT_TRUE(LocalSaveData::setProgressStudy(progress));
    start();
    open(3, 2);
    auto& page = dynamic_cast<PracticeType0&>(*view().pages()[0]);
    for (auto* question : page.questions()) {
        // Scrolls the option into view first, because a tap acts at a place on the stage and would
        // miss a row outside the visible part.
        ASSERT_TRUE(reveal(ui(), page, question->option(0)));
        ASSERT_TRUE(ui().tap(question->option(0)));
    }
    ui().advance(0.3);
    check();
    EXPECT_NE(ui().findByText("60 점"), nullptr);
    EXPECT_EQ(LocalSaveData::progressEntry(2, 1), 60);
    // The entries restored as text reach the server as plain numbers, with only this chapter
    // changed.
    EXPECT_EQ(serverProgress(3), (std::vector<int>{-1, 60, -1, -1, -1, -1, -1, -1}));
}

TEST_F(Practice, TwoKindsGiveTwoPagesAndReviewCoversBoth) {
    // Without word blocks, the pages are sentence choice and fill-in, so the second page is of the
    // third kind.
    withoutChapter("practice1", 1, 3);
    start();
    open(1, 3);
    ASSERT_EQ(view().pages().size(), 2u);
    EXPECT_NE(dynamic_cast<PracticeType2*>(view().pages()[1]), nullptr);
    EXPECT_EQ(view().totalQuizNums().size(), 2u);
    auto* indicator = dynamic_cast<engine::PageIndicator*>(ui().find("pageIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->pageCount(), 2);
    // Pages off screen are hidden, not merely moved aside.
    EXPECT_FALSE(view().pages()[1]->isVisible()) << "only the current page is drawn";

    answerPage();
    check();
    EXPECT_EQ(view().currentPage(), 1);
    EXPECT_EQ(indicator->selectedIndex(), 1);
    EXPECT_EQ(view().titleText(), PracticeType2::TITLE);
    EXPECT_FALSE(view().pages()[0]->isVisible());
    // One wrong answer on the second page, to have a wrong mark to look for in the review.
    answerPage(1);
    check();
    const int questions = view().totalQuizNums()[0] + view().totalQuizNums()[1];
    EXPECT_EQ(view().totalScoreNums()[1], view().totalQuizNums()[1] - 1);
    // The same cut-off as in scoreOf(): with 11 questions and one wrong, 1000 / 11 would show 90.
    EXPECT_NE(ui().findByText(std::to_string((questions - 1) * 100 / questions) + " 점"), nullptr);

    tapResult("confirmButton");
    EXPECT_TRUE(view().isInReview());
    EXPECT_EQ(view().currentPage(), 0);
    EXPECT_FALSE(view().checkButton().isVisible());
    for (auto* page : view().pages()) {
        EXPECT_TRUE(page->isInReview());
        // In review every question carries its mark, those answered right as well.
        for (auto* item : page->column().items())
            EXPECT_TRUE(item->isMarkShown());
    }
    // Swiping is on now; the marks say which went wrong, and no answer can change.
    const engine::Vec2 middle{320, 600};
    // A drag of 400 to the left, enough to turn to the next page.
    ui().drag(middle, {middle.x - 400, middle.y}, engine::Seconds{0.3});
    ui().advance(1.0);
    EXPECT_EQ(view().currentPage(), 1);
    auto& fillIn = dynamic_cast<PracticeType2&>(*view().pages()[1]);
    EXPECT_FALSE(fillIn.questions()[0]->resultIsRight());
    // tap() reports false because the row no longer takes touches.
    EXPECT_FALSE(ui().tap(fillIn.questions()[0]->row(0)));
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);
}

TEST_F(Practice, BackBeforeTheResultLeavesNoTrace) {
    start();
    open(1, 4);
    answerPage();
    check();
    // The second page is answered but not checked, so the practice is left one step before its
    // result.
    answerPage();
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);
    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_TRUE(LocalSaveData::rewardStatus()->empty());
    EXPECT_EQ(LocalSaveData::progressEntry(0, 3), -1);
    // Not even the finished first page was sent: the server has no progress at all for this
    // learner.
    EXPECT_EQ(serverProgress(1), std::nullopt);

    open(1, 4);
    // Once more, from the untouched first page and with the button on the screen instead of the
    // system's back.
    ASSERT_TRUE(ui().tap(*ui().find("backButton")));
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);
}

TEST_F(Practice, AChapterWithoutItemsShowsNoPageAndOnlyGoesBack) {
    for (const char* file : FILES)
        withoutChapter(file, 5, 8);
    start();
    open(5, 8);
    EXPECT_TRUE(view().pages().empty());
    // Long enough that a check button coming up late would be noticed.
    ui().advance(2.0);
    EXPECT_FALSE(view().isCheckButtonUp());
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);
}

TEST_F(Practice, SentenceChoiceRunsMarksAndReporting) {
    // Seven kind-1 items make questions of three, three and one option; then a kind-3 question
    // whose items are all right sentences, which nothing can answer right.
    json items = json::array();
    // Only the first item is a right sentence, so only the first of the three questions made from
    // these seven has a right answer.
    for (int i = 0; i < 7; ++i)
        items.push_back(sentence(1, i == 0 ? "옳은 {문장}이에요." : "틀린 문장이에요.", i == 0 ? "y" : "n"));
    items.push_back(sentence(3, "옳아요.", "y"));
    items.push_back(sentence(3, "이것도 옳아요.", "y"));
    items.push_back(
        json{{"ch", "4"}, {"type", 4}, {"ex", "저는 {학생}이에요."}, {"ans", "y"}, {"code", "x"}});
    chapterItems("practice0", 2, 4, items);
    withoutChapter("practice1", 2, 4);
    withoutChapter("practice2", 2, 4);
    start();
    open(2, 4);
    auto& page = dynamic_cast<PracticeType0&>(*view().pages().at(0));
    ASSERT_EQ(page.questions().size(), 5u) << "the item whose ch is the text \"4\" belongs to chapter 4";
    std::vector<std::size_t> options;
    for (auto* question : page.questions())
        options.push_back(question->optionCount());
    // Seven items fill questions of three until one is left over, the two type-3 items share a
    // question, and the type-4 item stands alone.
    EXPECT_EQ(options, (std::vector<std::size_t>{3, 3, 1, 2, 1}));
    EXPECT_NE(ui().findByText("다음 중 틀린 문장은?"), nullptr);
    // The part in braces becomes the gap, and the text around it stays as written.
    EXPECT_NE(ui().findByText("저는 (                    )이에요."), nullptr);

    // Nothing is reported until every question has a choice.
    for (std::size_t i = 0; i + 1 < page.questions().size(); ++i)
        ASSERT_TRUE(answer(ui(), page, *page.questions()[i], i == 3 ? Answer::Wrong : Answer::Right));
    ui().advance(0.3);
    // Four of the five questions have a choice, which is not enough.
    EXPECT_FALSE(view().isCheckButtonUp());
    ASSERT_TRUE(answer(ui(), page, *page.questions()[4], Answer::Right));
    ui().advance(0.3);
    EXPECT_TRUE(view().isCheckButtonUp());
    // Only questions 1 and 5 can be right: 2 and 3 hold wrong sentences only, and the fourth asks
    // for a wrong sentence among right ones.
    EXPECT_EQ(view().totalScoreNums()[0], 2);
    EXPECT_EQ(view().totalQuizNums()[0], 5);
    EXPECT_FALSE(page.questions()[2]->resultIsRight()) << "a one-option question still counts";

    // A choice moves but is never taken back; every change reports the new count.
    auto& first = *page.questions()[0];
    ASSERT_TRUE(answer(ui(), page, first, Answer::Wrong));
    ui().advance(0.3);
    // The count drops from 2 to 1 while the button stays up, because the page is still fully
    // answered.
    EXPECT_EQ(view().totalScoreNums()[0], 1);
    EXPECT_TRUE(view().isCheckButtonUp());
    const int chosen = first.choice();
    // A tap on the option already chosen must neither clear nor change it.
    ASSERT_TRUE(ui().tap(first.option(static_cast<std::size_t>(chosen))));
    EXPECT_EQ(first.choice(), chosen);
    EXPECT_TRUE(first.option(static_cast<std::size_t>(chosen)).isSelected());
    // The whole row is the option's touch area.
    auto& row = first.option(0);
    ASSERT_TRUE(reveal(ui(), page, row));
    // Ten units inside the right edge, away from the start of the text. tapAt() takes stage
    // coordinates, hence the conversion.
    ui().tapAt(row.localToGlobal({row.size().x - 10, row.size().y / 2}));
    ui().advance(0.2);
    EXPECT_EQ(first.choice(), 0);
}

TEST_F(Practice, WordBlocksAnswerRules) {
    // In the first item the blocks are in line a, with a second order under "alt" and an extra
    // block under "opt". In the second they are in line b, and two of them have the same text.
    chapterItems("practice1", 4, 2,
                 json::array({json{{"type", 1},
                                   {"a", "A: {내일 }{친구와 }{만나요.}"},
                                   {"b", "B: 좋아요."},
                                   {"alt", "{친구와}{내일}{ 만나요.}"},
                                   {"opt", "{친구를 }"},
                                   {"img", "1"}},
                              json{{"type", 2},
                                   {"a", "A: 날씨가 어때요?"},
                                   {"b", "B: {아주 }{아주 }{좋아요.}"},
                                   {"alt", ""},
                                   {"opt", ""},
                                   {"img", ""}}}));
    withoutChapter("practice0", 4, 2);
    withoutChapter("practice2", 4, 2);
    start();
    open(4, 2);
    auto& page = dynamic_cast<PracticeType1&>(*view().pages().at(0));
    ASSERT_EQ(page.questions().size(), 2u);
    auto& meet = *page.questions()[0];
    auto& weather = *page.questions()[1];
    EXPECT_NE(meet.findByName("picture"), nullptr);
    // Three blocks of the answer and the one from "opt".
    EXPECT_EQ(meet.blocks().size(), 4u) << "the distractor is offered too";
    EXPECT_NE(ui().findByText("다음 대화를 완성하세요.  (3개 선택)"), nullptr);

    auto blockNamed = [](BlockQuestionItem& question, const std::string& text) -> WordBlockButton& {
        // A selected block is passed over, so a text that occurs twice yields the one still free.
        for (auto* block : question.blocks())
            if (block->text() == text && !block->isSelected())
                return *block;
        ADD_FAILURE() << "no free block " << text;
        // A reference must be returned in any case; the failure has been recorded by then, so the
        // test does not pass.
        return *question.blocks().front();
    };
    // The text has to match to the letter, including the space at the end that many blocks carry.
    auto tapBlock = [&](BlockQuestionItem& question, const std::string& text) {
        auto& block = blockNamed(question, text);
        ASSERT_TRUE(reveal(ui(), page, block));
        ASSERT_TRUE(ui().tap(block));
        ui().advance(0.1);
    };

    // The other order the alternative allows, whatever its spacing.
    for (const char* text : {"친구와 ", "내일 ", "만나요."})
        tapBlock(meet, text);
    // The texts are joined in the order of the taps. The spaces differ from those in "alt", so the
    // order is what has to match.
    EXPECT_EQ(meet.answerLine(), "친구와 내일 만나요.");
    // A block beyond the answer's number is refused.
    auto& distractor = blockNamed(meet, "친구를 ");
    ASSERT_TRUE(reveal(ui(), page, distractor));
    // The tap does land on the block; it is the question that refuses it, since three of three
    // blocks are already chosen.
    ASSERT_TRUE(ui().tap(distractor));
    EXPECT_FALSE(distractor.isSelected());
    EXPECT_EQ(meet.answerLine(), "친구와 내일 만나요.");

    // Two blocks of one text are interchangeable: the second "아주" first.
    std::vector<WordBlockButton*> twins;
    for (auto* block : weather.blocks())
        if (block->text() == "아주 ")
            twins.push_back(block);
    ASSERT_EQ(twins.size(), 2u);
    // Tapped in the reverse of their order on the page, which must count as right all the same.
    for (auto* block : {twins[1], twins[0]}) {
        ASSERT_TRUE(reveal(ui(), page, *block));
        ASSERT_TRUE(ui().tap(*block));
    }
    tapBlock(weather, "좋아요.");
    ui().advance(0.3);
    EXPECT_TRUE(view().isCheckButtonUp());
    // Both questions are right: one by its alternative order, one with the twins exchanged.
    EXPECT_EQ(view().totalScoreNums()[0], 2);

    // Taking a block back makes the page incomplete: the check button goes down and takes no tap.
    auto* tomorrow = meet.blocks()[0];
    // Searched by hand, because blockNamed() finds only free blocks and this one is selected.
    for (auto* block : meet.blocks())
        if (block->text() == "내일 ")
            tomorrow = block;
    ASSERT_TRUE(reveal(ui(), page, *tomorrow));
    ASSERT_TRUE(ui().tap(*tomorrow));
    ui().advance(0.3);
    EXPECT_EQ(meet.answerLine(), "친구와 만나요.") << "the other texts keep their order";
    EXPECT_FALSE(view().isCheckButtonUp());
    // The button refuses the touch itself, so a tap during its way down cannot check an incomplete
    // page.
    EXPECT_FALSE(ui().tap(view().checkButton()));
    // A distractor in its place leaves the item wrong.
    tapBlock(meet, "친구를 ");
    ui().advance(0.3);
    EXPECT_TRUE(view().isCheckButtonUp());
    // Three blocks are chosen again, so the page is complete, but the first question is now wrong:
    // 1 of 2 gives 50.
    EXPECT_EQ(view().totalScoreNums()[0], 1);
    check();
    EXPECT_NE(ui().findByText("50 점"), nullptr);
}

TEST_F(Practice, TheAnswerLineKeepsItsRoomAndMovesToTheNextRowWhenTheRowIsFull) {
    // Three shapes of line: a short answer with text after it, a long text before the answer, and
    // an answer that is itself wider than a row.
    chapterItems(
        "practice1", 2, 5,
        json::array(
            {json{{"type", 2},
                  {"a", "A: 어땠어요?"},
                  {"b", "B: {좋았어요 }{정말.} 또 가요."},
                  {"alt", ""},
                  {"opt", ""},
                  {"img", ""}},
             json{{"type", 2},
                  {"a", "A: 어땠어요?"},
                  {"b", "B: 처음에는 조금 걱정했지만 막상 가 보니까 {생각보다 }{훨씬 }{재미있었어요.}"},
                  {"alt", ""},
                  {"opt", ""},
                  {"img", ""}},
             json{
                 {"type", 1},
                 {"a", "A: {이 가게는 }{반찬을 }{매일 아침 새로 만들 }{뿐만 아니라 }{재료도 전주에서 사요.}"},
                 {"b", "B: 그래서 맛있군요."},
                 {"alt", ""},
                 {"opt", ""},
                 {"img", ""}}}));
    withoutChapter("practice0", 2, 5);
    withoutChapter("practice2", 2, 5);
    start();
    open(2, 5);
    auto& page = dynamic_cast<PracticeType1&>(*view().pages().at(0));
    auto position = [](BlockQuestionItem& question, const char* part) {
        // All parts are read below the same answerLine node, so their positions can be compared
        // directly.
        return question.findByName("answerLine")->findByName(part)->position();
    };
    // The trailing text stands where the whole answer will end, before and while blocks are chosen.
    auto& fits = *page.questions()[0];
    // Taken before any block is chosen, as the place the trailing text must keep.
    const engine::Vec2 suffixAt = position(fits, "suffix");
    EXPECT_EQ(position(fits, "answer").y, position(fits, "prefix").y) << "one row";
    ASSERT_TRUE(answer(ui(), page, fits, Answer::Right));
    EXPECT_EQ(position(fits, "suffix"), suffixAt);

    // A leading text that leaves no room for the answer sends it to the next row.
    auto& crowded = *page.questions()[1];
    // A larger y is lower on the screen: the answer starts on a row below the leading text, at
    // that row's left edge.
    EXPECT_GT(position(crowded, "answer").y, position(crowded, "prefix").y);
    EXPECT_EQ(position(crowded, "answer").x, 0.0f);

    // An answer longer than a row is underlined on every row it will take, before and after choosing.
    auto& wide = *page.questions()[2];
    auto rows = [&wide] {
        // One child for each underlined row.
        return wide.findByName("answerLine")->findByName("underlines")->children().size();
    };
    EXPECT_GE(rows(), 2u);
    ASSERT_TRUE(answer(ui(), page, wide, Answer::Right));
    EXPECT_GE(rows(), 2u);
}

TEST_F(Practice, FillInOptionsExactMatchTagsAndClosingTheList) {
    // Each part in braces is a blank and its right answer, and "#" separates the options. The last
    // two differ only by a space, which the matching has to notice.
    chapterItems("practice2", 5, 3,
                 json::array({json{{"a", "A : 꽃{처럼} 예뻐요.\n남: 저는 의사{가 되고} 싶어요.\n여: 좋네요."},
                                   {"ex", "#처럼#같이#가 되고#가되고"},
                                   {"img", ""}}}));
    withoutChapter("practice0", 5, 3);
    withoutChapter("practice1", 5, 3);
    start();
    open(5, 3);
    auto& page = dynamic_cast<PracticeType2&>(*view().pages().at(0));
    auto& item = *page.questions().at(0);
    // Both blanks belong to one item, so the page has two blanks but a single question to score.
    ASSERT_EQ(item.blankCount(), 2);
    EXPECT_NE(ui().findByText("A : 꽃[" + BLANK + "] 예뻐요."), nullptr) << "\"A : \" is no tag";
    EXPECT_EQ(item.row(0).findByName("badge"), nullptr);
    // The second line starts with a real speaker tag, which is taken out of the text and shown as
    // a badge.
    EXPECT_NE(item.row(1).findByName("badge"), nullptr);
    EXPECT_NE(ui().findByText("저는 의사[" + BLANK + "] 싶어요."), nullptr);
    EXPECT_NE(ui().findByText("좋네요."), nullptr);

    // Every option for every blank, in authored order; a tap above the list closes it unchanged.
    for (int blank = 0; blank < 2; ++blank) {
        ASSERT_TRUE(ui().tap(item.row(blank)));
        ui().advance(0.3);
        ASSERT_TRUE(page.isOptionListOpen());
        std::vector<std::string> offered;
        for (const auto& option : page.optionList()->items())
            offered.push_back(option.label);
        EXPECT_EQ(offered, (std::vector<std::string>{"처럼", "같이", "가 되고", "가되고"}));
        // While the list is open the other row is dimmed; 1 - blank picks row 1 for blank 0 and
        // row 0 for blank 1.
        EXPECT_FLOAT_EQ(item.row(1 - blank).alpha(), 0.4f);
        ASSERT_TRUE(ui().tap(*page.optionCover()));
        ui().advance(0.3);
        EXPECT_FALSE(page.isOptionListOpen());
        EXPECT_FLOAT_EQ(item.row(1 - blank).alpha(), 1.0f);
    }
    EXPECT_EQ(item.statusAnswered(), (std::vector<std::string>{"", ""}));
    // Two although nothing has been filled in: this counts the blanks to answer, not the answers
    // given.
    EXPECT_EQ(page.countForAnswered(), 2);

    // Nothing is reported until the last blank is filled; an option that differs by a space is wrong.
    ASSERT_TRUE(fill(ui(), page, item, 0, Answer::Right));
    EXPECT_FALSE(view().isCheckButtonUp());
    EXPECT_NE(ui().findByText("A : 꽃[처럼] 예뻐요."), nullptr);
    ASSERT_TRUE(fill(ui(), page, item, 1, Answer::Wrong));
    ui().advance(0.3);
    EXPECT_TRUE(view().isCheckButtonUp());
    // One blank of two is right, and that earns nothing: the item scores only as a whole.
    EXPECT_EQ(view().totalScoreNums()[0], 0) << "\"처럼\" for the second blank";
    // Changing an answer reports again; the page never becomes incomplete.
    ASSERT_TRUE(ui().tap(item.row(1)));
    ui().advance(0.3);
    auto& list = *page.optionList();
    // Index 3 is "가되고", the spelling without the space. The list is fetched after the row is
    // tapped, because it has to be open to be used.
    ASSERT_TRUE(ui().tap(*list.rendererFor(3)));
    ui().advance(0.3);
    // An answer is kept with its braces, in the form the blanks have in the content.
    EXPECT_EQ(item.statusAnswered()[1], "{가되고}");
    EXPECT_EQ(view().totalScoreNums()[0], 0) << "letter for letter";
    ASSERT_TRUE(fill(ui(), page, item, 1, Answer::Right));
    ui().advance(0.3);
    // One question, now fully right, is 1 of 1 and therefore 100.
    EXPECT_EQ(view().totalScoreNums()[0], 1);
    EXPECT_TRUE(view().isCheckButtonUp());
    check();
    EXPECT_NE(ui().findByText("100 점"), nullptr);
    // The option list goes with the screen.
    tapResult("cancelButton");
    ui().advance(0.5);
    // Looked for in the whole tree, since the list could otherwise outlive the practice screen
    // that opened it.
    EXPECT_EQ(ui().find("optionPanel"), nullptr);
}

TEST_F(Practice, DamagedItemsAreShownAndCountWrong) {
    // Line b has no part in braces, so the answer needs no block, while "opt" still offers one.
    chapterItems("practice1", 1, 8,
                 json::array({json{{"type", 2},
                                   {"a", "A: 뭐 해요?"},
                                   {"b", "B: 블록이 없는 줄이에요."},
                                   {"alt", ""},
                                   {"opt", "{하나 }"},
                                   {"img", ""}}}));
    chapterItems(
        "practice2", 1, 8,
        json::array({json{{"a", "A: 꽃{처럼} 예쁜 {같이}.\nB: 네."}, {"ex", "#처럼#같이"}, {"img", ""}}}));
    withoutChapter("practice0", 1, 8);
    start();
    open(1, 8);
    ASSERT_EQ(view().pages().size(), 2u);
    EXPECT_NE(ui().findByText("B: 블록이 없는 줄이에요."), nullptr);
    auto& blocks = dynamic_cast<PracticeType1&>(*view().pages()[0]);
    auto& offered = *blocks.questions()[0]->blocks().at(0);
    // The touch is accepted, but the number of blocks the answer needs is zero, so the selection
    // is refused at once.
    ASSERT_TRUE(ui().tap(offered));
    EXPECT_FALSE(offered.isSelected()) << "the line needs no block";
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);
}

// Every chapter of the built content, answered with the answers the content holds, scores 100:
// every item has a correct answer that the learner can reach by taps. The road to each practice is
// the real one: lesson map, chapter list, the study screen's last grammar page, its practice button.
struct EveryChapter : Practice {
    void SetUp() override {
        AppFixture::SetUp();
        useRealServices();
    }

    void startOnTheStudyRoad() {
        // Saved before startSignedIn(), which boots the app.
        ASSERT_TRUE(LocalSaveData::setAvatarTypes({1, 2, 0, 3, 1, 4, 0, 2, -1, -1, -1, -1, 3}));
        startSignedIn(Screens::Real);
    }

    void tapAndSettle(engine::Node& node, double seconds = 0.6) {
        ASSERT_TRUE(ui().tap(node)) << node.name();
        ui().advance(seconds);
    }

    // From the main menu or the chapter list of the same lesson, into the chapter's practice.
    void reachPractice(int lesson, int chapter) {
        // Only the first chapter of a lesson starts at the main menu; for the later ones the
        // chapter list is already open.
        if (activeScreen() == ViewID::MAIN_VIEW) {
            tapAndSettle(*ui().find(ViewEvent::SHOW_LESSON_LIST_VIEW), 1.0);
            tapAndSettle(*ui().find("lesson" + std::to_string(lesson)), 1.0);
        }
        ASSERT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
        auto& list = dynamic_cast<engine::ScrollContainer&>(*ui().find("chapterList"));
        auto& row = *ui().find("chapter" + std::to_string(chapter));
        // Rows further down the list lie outside the visible part and have to be scrolled in
        // before the tap.
        ASSERT_TRUE(reveal(ui(), list, row));
        tapAndSettle(row, 0.5);
        ASSERT_EQ(activeScreen(), ViewID::STUDY_VIEW);
        // The study pages need their pictures, so loading has to end before they are looked at.
        ASSERT_TRUE(ui().pumpUntil([] { return !Services::assets()->isLoading(); }));
        ui().advance(1.5);
        auto& study = dynamic_cast<StudyView&>(*Root::viewControl()->navigator().activeScreen());
        ASSERT_TRUE(study.hasPages());
        // Swipe on to the last grammar page: the practice button comes up there.
        const float y = static_cast<float>(AppSettings::height) * 0.5f;
        for (int page = 0; page < study.grammarPageCount(); ++page) {
            // A quick drag of 480 to the left at half height turns one page.
            ui().drag({560, y}, {80, y}, engine::Seconds{0.25});
            ui().advance(0.5);
        }
        ui().advance(0.3);
        tapAndSettle(*ui().find("btn_test_n"), 0.5);
        ASSERT_EQ(activeScreen(), ViewID::PRACTICE_VIEW);
    }
};

TEST_F(EveryChapter, FullMarksWithTheContentsAnswers) {
    startOnTheStudyRoad();
    // The default progress serves as the table of contents: one entry for each lesson, holding one
    // number for each chapter.
    const auto chapters = AppSettings::DEF_PROGRESS_STUDY();
    for (int lesson = 1; lesson <= static_cast<int>(chapters.size()); ++lesson) {
        for (int chapter = 1; chapter <= static_cast<int>(chapters[lesson - 1].size()); ++chapter) {
            SCOPED_TRACE("lesson " + std::to_string(lesson) + ", chapter " + std::to_string(chapter));
            reachPractice(lesson, chapter);
            ASSERT_EQ(view().pages().size(), 3u);
            finish();
            // Checked from the counts as well as from the text shown, so a mismatch tells which of
            // the two is off.
            EXPECT_EQ(PracticeView::scoreOf(view().totalQuizNums(), view().totalScoreNums()), 100);
            EXPECT_NE(ui().findByText("100 점"), nullptr);
            EXPECT_EQ(LocalSaveData::progressEntry(lesson - 1, chapter - 1), 100);
            tapResult("cancelButton");
            ASSERT_EQ(activeScreen(), ViewID::STUDY_VIEW);
            ui().back();
            ui().advance(0.8);
            // Ends each round where reachPractice() expects to begin the next one.
            ASSERT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
            EXPECT_NE(ui().findByText("100"), nullptr) << "the chapter list shows the new score";
        }
        // Read once for each lesson: by then all of its chapters must have arrived at the server
        // with 100.
        EXPECT_EQ(serverProgress(lesson), std::vector<int>(chapters[lesson - 1].size(), 100));
        // Back to the lesson map: the next lesson is open now.
        ui().back();
        ui().advance(1.0);
        // The second step back leads on to the main menu, from where reachPractice() enters the
        // next lesson.
        ui().back();
        ui().advance(1.0);
    }
    // 39 chapters, each finished once with full marks for 20 + 200 + 100, make 12480.
    EXPECT_EQ(LocalSaveData::gold(), 39 * 320);
}

} // namespace
} // namespace app::testing
