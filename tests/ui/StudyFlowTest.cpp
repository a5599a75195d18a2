// The study screens as a learner reaches them, by taps from the main menu: the lesson map's locks
// and counts, the chapter list's scores and lesson reward (confirmed by the stand-in server), and
// the study screen's loading, pages, practice button, back rules and question post. The app runs
// on the built installation folder, the SQLite save record and the stand-in server on loopback.
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/content/ContentMarkup.h"
#include "src/net/NetManager.h"
#include "src/utils/SoundManager.h"
#include "src/view/LessonListView.h"
#include "src/view/StudyView.h"
#include "src/view/study/GrammarPage.h"
#include "src/view/study/StudyPages.h"
#include "tests/ui/StudySupport.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace app::testing {
namespace {

const std::vector<int> UNTOUCHED(8, -1);

struct StudyFlow : StudyScreenFixture {
    // The match is by prefix, so an atlas whose stored name carries more text after ATLAS_NAME
    // counts as well. The tests use the answer both ways: true while a chapter is open or practice
    // is on top of it, false once the learner has left.
    [[nodiscard]] bool hasStudyAtlas() const {
        for (const auto& name : Services::assets()->atlasNames())
            if (name.starts_with(StudyView::ATLAS_NAME))
                return true;
        return false;
    }

    // On the question board: once its first page is in, opens the write panel and its field.
    void startWritingQuestion() {
        auto loaded = ui().pumpUntil([this] { return !ui().stage().isTouchBlocked(); });
        ASSERT_TRUE(loaded) << loaded.error().message;
        ASSERT_TRUE(ui().tap("btn_writePost"));
        ASSERT_TRUE(ui().tap("writeField"));
    }

    // Both halves are needed. The text is looked for on the whole stage, not just inside the
    // dialog, so the open pop-up is what tells a notice from the same words on a screen.
    [[nodiscard]] bool isDialogShowing(const std::string& text) {
        return Services::popUps()->isAnyOpen() && ui().findByText(text) != nullptr;
    }
};

TEST_F(StudyFlow, AFreshLearnerHasOnlyTheFirstLessonOpenAndNothingCounted) {
    bootToMenu();
    tapAndSettle(ViewEvent::SHOW_LESSON_LIST_VIEW, ViewID::LESSON_LIST_VIEW);
    // The second lesson has seven chapters and the others eight. These totals add up to the 39
    // chapters that the walk through the whole course counts at its end.
    const char* counts[] = {"0 / 8", "0 / 7", "0 / 8", "0 / 8", "0 / 8"};
    for (int lesson = 0; lesson < 5; ++lesson) {
        SCOPED_TRACE(lesson);
        const std::string n = std::to_string(lesson + 1);
        EXPECT_EQ(labelOf("lessonProgress" + n + "Text"), counts[lesson]);
        EXPECT_EQ(labelOf("lessonName" + n + "Text"), n + ". " + LanguagePack::CITY_NAME()[lesson]);
        auto* button = dynamic_cast<engine::Button*>(ui().find("lesson" + n));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), lesson == 0);
    }
    EXPECT_FALSE(ui().tap("lesson2")) << "a locked lesson takes no touch";
    // Half a second is the time tapAndSettle gives a real screen change, so a wrongly accepted tap
    // would have left the map by now.
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::LESSON_LIST_VIEW);
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
}

TEST_F(StudyFlow, SevenOfEightKeepTheNextLessonShutAndTheRewardDisabled) {
    // The last chapter never practised; a score of 0 counts as practised.
    setProgress({{80, 0, 100, 70, 60, 50, 90, -1}});
    bootToMenu();
    tapAndSettle(ViewEvent::SHOW_LESSON_LIST_VIEW, ViewID::LESSON_LIST_VIEW);
    // Seven of the eight scores are 0 or more and count; the -1 in the last place does not.
    // Counting scores above zero would give 6 here.
    EXPECT_EQ(labelOf("lessonProgress1Text"), "7 / 8");
    EXPECT_FALSE(dynamic_cast<engine::Button&>(*ui().find("lesson2")).isEnabled());
    tapAndSettle("lesson1", ViewID::CHAPTER_LIST_VIEW);

    auto* second = ui().find("chapter2");
    ASSERT_NE(second, nullptr);
    auto* score = dynamic_cast<engine::Label*>(second->findByName("score"));
    ASSERT_NE(score, nullptr);
    // Row names count from 1, so "chapter2" holds the score at index 1, the 0. It must be drawn as
    // a score, while the -1 of chapter 8 draws no badge.
    EXPECT_EQ(score->plainText(), "0");
    EXPECT_EQ(ui().find("chapter8")->findByName("scoreBadge"), nullptr) << "never practised: no badge";
    auto* reward = dynamic_cast<engine::Button*>(ui().find("rewardButton"));
    ASSERT_NE(reward, nullptr);
    // The button is there but disabled while a chapter is missing. That differs from a reward
    // already received, where no button is built.
    EXPECT_FALSE(reward->isEnabled());
    EXPECT_EQ(reward->label(), "서울 아이템 획득");
}

TEST_F(StudyFlow, AReceivedLessonRewardLeavesNoButton) {
    setProgress({std::vector<int>(8, 100)});
    // The saved record carries the same values the granting test looks for: kind 4 and item 5 of
    // "decoBreast". It is written before the chapter list opens, because the list decides about
    // the button from what is saved.
    ASSERT_TRUE(LocalSaveData::setRewardStatus({RewardRecord{4, "decoBreast", 5, "", 1'700'000'000}}));
    bootToMenu();
    openChapterList(0);
    EXPECT_EQ(ui().find("rewardButton"), nullptr);
}

TEST_F(StudyFlow, TheLessonRewardWaitsForTheServerAndCanBeTriedAgain) {
    setProgress({std::vector<int>(8, 100)});
    bootToMenu();
    openChapterList(0);
    // Reads the save record afresh on each call, so it sees what was stored and not what the
    // screen shows. A failed read counts as no rewards.
    auto countKind = [] {
        int found = 0;
        for (const auto& record : LocalSaveData::rewardStatus().value_or(std::vector<RewardRecord>{}))
            found += record.type_no == 4 ? 1 : 0;
        return found;
    };
    // The list is moved to its end so that the reward button is within reach of a tap, and the
    // short advance lets the new position take effect before the first one.
    auto& list = dynamic_cast<engine::ScrollContainer&>(*ui().find("chapterList"));
    list.setScrollPosition(list.maxScrollPosition());
    ui().advance(0.1);

    // The server is down: the notice, nothing recorded, and the button answers again.
    stopServer();
    ASSERT_TRUE(ui().tap("rewardButton"));
    const std::string notice = Services::SYS_TXT()["INFO_CONN"];
    // The failure comes back in its own time, so the test waits for the notice itself instead of
    // advancing by a fixed amount.
    auto failed = ui().pumpUntil([&] { return isDialogShowing(notice); });
    ASSERT_TRUE(failed) << failed.error().message;
    EXPECT_EQ(countKind(), 0);
    EXPECT_FALSE(Services::itemManager()->hasItem("decoBreast", 5));
    // The notice is closed and given time to go before the second try, which taps the very same
    // button.
    ASSERT_TRUE(ui().tap("confirmButton"));
    ui().advance(0.6);

    // Up again: confirmed, the item is the learner's, and the button floats away.
    restartServer();
    ASSERT_TRUE(ui().tap("rewardButton"));
    // The wait ends as soon as the reward is in the save record, and the item is checked right
    // after it. The item therefore has to be the learner's by the time the record can be read.
    auto granted = ui().pumpUntil([&] { return countKind() == 1; });
    ASSERT_TRUE(granted) << granted.error().message;
    EXPECT_TRUE(Services::itemManager()->hasItem("decoBreast", 5));
    EXPECT_NE(ui().findByText("Lesson 1 학습 완료"), nullptr) << "the toast names the reward";
    ui().advance(0.6);
    // In this visit the button still exists and is merely hidden, so find() must return it. A
    // later visit builds none.
    EXPECT_FALSE(ui().find("rewardButton")->isVisible());
}

TEST_F(StudyFlow, TheGoalStaysTheLeastLoadingTimeAndLoadingHasNoBackOperation) {
    bootToMenu();
    openChapterList(0);
    tapChapter(2);
    EXPECT_NE(ui().find("goalCover"), nullptr);
    EXPECT_EQ(labelOf("goalTitle"), SubTitles::title(0, 2));
    // The name is noted while the goal still covers the screen, before any page exists. Leaving
    // the chapter empties it again.
    EXPECT_EQ(CacheData::curLoadedGrmAtlasName, std::optional<std::string>(StudyView::ATLAS_NAME));
    // The folder has loaded long before the least loading time is over.
    waitForChapterFolder();
    EXPECT_TRUE(hasStudyAtlas());
    // tapChapter has already used 0.5 s, so this makes at least 1.0 s since the tap. The back
    // attempt below brings it to 1.1 s, still under the 1.2 s minimum, and the 0.2 s after that
    // crosses it.
    ui().advance(0.5);
    EXPECT_FALSE(study()->hasPages());
    // Either flag is enough to hide the button, since it can keep its own visibility while the bar
    // around it is hidden.
    EXPECT_FALSE(ui().find("btn_back")->isVisible() && ui().find("topBar")->isVisible());
    ui().back();
    ui().advance(0.1);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW) << "no back operation while loading";
    ui().advance(0.2); // 1.2 s and a little since the tap
    ASSERT_TRUE(study()->hasPages());
    ui().advance(0.3);
    EXPECT_EQ(ui().find("goalCover"), nullptr) << "the goal fades out and goes";
}

// Page 0 is the conversation, pages 1 to n are the grammar points and page n + 1 is the question
// board. grammarPage() counts from 0, so grammarPage(0) is page 1. With n = 3 the swipes below
// lead from 0 to 1, to 3, back to 1 and on to 4.
TEST_F(StudyFlow, ThePracticeButtonComesAtTheLastGrammarPageAndFadesTowardsTheBoard) {
    bootToMenu();
    openChapter(0, 0);
    StudyView& view = *study();
    const int n = view.grammarPageCount();
    // With a single grammar point the first page would also be the last, and the button would
    // already be up where the test expects it below the stage.
    ASSERT_GE(n, 2);
    auto& practice = dynamic_cast<engine::Button&>(*ui().find("btn_test_n"));
    const float stageHeight = static_cast<float>(AppSettings::height);
    // The resting place of the button's top edge: the stage height less the gap under the button
    // and the button's own height. y grows downwards, so a y of stageHeight or more is out of
    // sight.
    const float upY = stageHeight - StudyView::PRACTICE_BOTTOM_GAP - practice.size().y;

    swipe(1);
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(labelOf("studyTitle"), view.grammarPage(0)->titleText());
    EXPECT_GE(practice.y(), stageHeight) << "still below the stage before the last grammar page";
    EXPECT_TRUE(view.grammarPage(0)->isDrawSubContent() || view.grammarPage(0)->entry().sub_desc.empty());

    swipe(n - 1);
    ui().advance(0.3);
    EXPECT_FLOAT_EQ(practice.y(), upY);
    EXPECT_FLOAT_EQ(practice.alpha(), 1.0f);
    swipe(-(n - 1));
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_FLOAT_EQ(practice.y(), upY) << "it stays for the rest of the visit";
    EXPECT_FLOAT_EQ(practice.alpha(), 1.0f);

    // The last grammar page, next to the board, has been visited by now, yet the board must not
    // have asked for its posts. Loading starts when the learner arrives there.
    EXPECT_FALSE(view.questionPage()->isStartedLoad());
    swipe(n);
    EXPECT_EQ(view.currentPage(), n + 1);
    EXPECT_FLOAT_EQ(practice.alpha(), 0.0f);
    EXPECT_TRUE(view.questionPage()->isVisible());
    EXPECT_TRUE(view.questionPage()->isStartedLoad());
    // On the board the title goes back to the chapter's own, after showing the grammar point's
    // title on the grammar pages.
    EXPECT_EQ(labelOf("studyTitle"), SubTitles::title(0, 0));
}

TEST_F(StudyFlow, SwipingToAGrammarPageStopsTheVoiceAndItsBarsPlayTheirClips) {
    bootToMenu();
    openChapter(0, 2);
    // The clip is started directly, without a tap on the conversation, so what is tested is that
    // the swipe silences whatever is playing.
    SoundManager::play("conv/Ls1/ch3/d0");
    ASSERT_TRUE(audio->currentClip());
    swipe(2);
    EXPECT_FALSE(audio->currentClip()) << "the conversation's line stops";
    GrammarPage& page = *study()->grammarPage(1);
    ASSERT_GE(page.exampleBars().size(), 1u);
    ASSERT_TRUE(ui().tap(*page.exampleBars()[0]));
    ASSERT_TRUE(audio->currentClip());
    // The path counts lesson, chapter and grammar point from 1 and the example from 0. Lesson 0,
    // chapter 2, grammarPage(1) and bar 0 therefore give ls1/ch3/2/ex0.
    EXPECT_EQ(audio->currentClip()->lexically_relative(installFolder() / "sound"),
              std::filesystem::path("grm/ls1/ch3/2/ex0.mp3"));
    EXPECT_TRUE(std::filesystem::exists(*audio->currentClip())) << "the package has the recording";
}

TEST_F(StudyFlow, BackFollowsThePageAndReleasesTheChapterPictures) {
    bootToMenu();
    openChapter(0, 1);
    ASSERT_TRUE(hasStudyAtlas());
    // From a grammar page the screen closes at once.
    swipe(1);
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
    EXPECT_FALSE(hasStudyAtlas());
    EXPECT_FALSE(CacheData::curLoadedGrmAtlasName.has_value());

    // From the conversation the page plays its exit first.
    tapChapter(1);
    // The first visit released the pictures, so the same chapter has to load again, and the
    // minimum loading time runs anew before there are pages to leave.
    waitForChapterFolder();
    ui().advance(1.3);
    ASSERT_TRUE(study()->hasPages());
    ASSERT_TRUE(ui().tap("btn_back"));
    // Checked straight after the tap, with no further time passed: the screen must still be there,
    // because its exit is only starting.
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);
    ui().advance(0.8);
    EXPECT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
    EXPECT_FALSE(hasStudyAtlas());
}

TEST_F(StudyFlow, TheBoardTakesTheBackKeyFirst) {
    // A full first lesson is what unlocks the second one, which openChapter(1, 0) has to tap.
    setProgress({std::vector<int>(8, 100)});
    bootToMenu();
    openChapter(1, 0);
    swipe(study()->grammarPageCount() + 1);
    startWritingQuestion();
    ui().advance(0.1);
    ASSERT_TRUE(ui().find("btn_topCheck")->isVisible()) << "writing shows the post button";
    // The first back closes the write panel and goes no further; the second, with nothing left to
    // close, leaves the chapter.
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW) << "the board closed its panel";
    EXPECT_FALSE(ui().find("btn_topCheck")->isVisible());
    ui().back();
    ui().advance(0.5);
    EXPECT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
}

TEST_F(StudyFlow, AQuestionIsPostedUnderItsChapterOnlyWhenLongerThanThreeCharacters) {
    setProgress({std::vector<int>(8, 100)});
    bootToMenu();
    // A registered learner: the board names the author.
    std::optional<std::string> id;
    // The avatar text holds the same numbers as the saved code from AVATAR(). The reply writes to
    // the local id by reference, so the test waits for it before going on, and UNIQ_ID is set
    // before the board is opened.
    Services::net().registerUser("desktop-test", "하늘", "ko", 1, "1,2,0,3,1,4,0,2,-1,-1,-1,-1,3", "google",
                                 [&](engine::Result<Registration> reply) {
                                     ASSERT_TRUE(reply) << reply.error().message;
                                     id = reply->uniqId;
                                 });
    ASSERT_TRUE(ui().pumpUntil([&] { return id.has_value(); }));
    NetManager::UNIQ_ID = *id;

    openChapter(1, 0);
    swipe(study()->grammarPageCount() + 1);
    startWritingQuestion();
    // Three Hangul syllables are nine bytes in UTF-8. The limit has to count characters, or this
    // text would pass as longer than three.
    ui().type("질문이");
    ASSERT_EQ(CacheData::recentContentText, "질문이");
    ASSERT_TRUE(ui().tap("btn_topCheck"));
    ui().advance(0.2);
    EXPECT_TRUE(ui().find("btn_topCheck")->isVisible()) << "three characters send nothing";

    ASSERT_TRUE(ui().tap("writeField"));
    // Typing adds to what is in the field. The refused post must have kept the first three
    // characters, and this one makes four, the shortest text that is sent.
    ui().type("요");
    ASSERT_EQ(CacheData::recentContentText, "질문이요");
    ASSERT_TRUE(ui().tap("btn_topCheck"));
    EXPECT_FALSE(ui().find("btn_topCheck")->isVisible());
    std::optional<std::vector<Post>> posts;
    ASSERT_TRUE(ui().stage().isTouchBlocked()) << "the spinner blocks touches while the post is on its way";
    auto sent = ui().pumpUntil([&] { return !ui().stage().isTouchBlocked(); });
    ASSERT_TRUE(sent) << sent.error().message;
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    // The posts are fetched from the server again instead of being read off the screen, so the
    // test proves what was stored and under which category.
    Services::net().getBoardList(StudyView::questionCategory(1, 0), 1, 15,
                                 [&](engine::Result<std::vector<Post>> reply) {
                                     ASSERT_TRUE(reply) << reply.error().message;
                                     posts = *reply;
                                 });
    ASSERT_TRUE(ui().pumpUntil([&] { return posts.has_value(); }));
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    // Exactly one post also proves that the earlier try with three characters never reached the
    // server.
    ASSERT_EQ(posts->size(), 1u);
    EXPECT_EQ(posts->front().content, "질문이요");
    // The fixed value pins the category itself. Without it, posting and fetching through the same
    // function would agree even if its result changed.
    EXPECT_EQ(StudyView::questionCategory(1, 0), "200");
}

TEST_F(StudyFlow, BackFromPracticeRebuildsWithoutLoadingOrEntrance) {
    bootToMenu();
    openChapter(0, 0);
    swipe(study()->grammarPageCount());
    ui().advance(0.3);
    ASSERT_TRUE(ui().tap("btn_test_n"));
    ui().advance(0.5);
    ASSERT_EQ(activeScreen(), ViewID::PRACTICE_VIEW);
    EXPECT_TRUE(hasStudyAtlas()) << "leaving for practice releases nothing";
    ui().back();
    // Far less than the 1.2 s minimum loading time, so pages that exist now can't have come
    // through the normal loading route.
    ui().advance(0.05);
    ASSERT_EQ(activeScreen(), ViewID::STUDY_VIEW);
    EXPECT_TRUE(study()->hasPages()) << "built at once";
    EXPECT_EQ(ui().find("goalCover"), nullptr);
    EXPECT_FALSE(Services::assets()->isLoading());
    // The flag must be used up by this return. Left set, it would make the next ordinary opening
    // of a chapter look like a return from practice.
    EXPECT_FALSE(CacheData::popFromSubView);
    ui().advance(0.5);
    ui().back();
    ui().advance(0.8);
    EXPECT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
    EXPECT_FALSE(hasStudyAtlas());
}

// Every chapter of the course opens, draws each grammar point's description and every example bar
// of its entry, and gives its pictures back on leaving.
TEST_F(StudyFlow, EveryChapterDrawsItsGrammarPagesAndReleasesItsFolder) {
    bootToMenu();
    // All scores are filled in so that no lesson is locked. Writing them after the boot works
    // because the lesson map is opened afterwards.
    setProgress({std::vector<int>(8, 100), std::vector<int>(7, 100), std::vector<int>(8, 100),
                 std::vector<int>(8, 100), std::vector<int>(8, 100)});
    tapAndSettle(ViewEvent::SHOW_LESSON_LIST_VIEW, ViewID::LESSON_LIST_VIEW);
    int opened = 0;
    for (int lesson = 0; lesson < 5; ++lesson) {
        tapAndSettle("lesson" + std::to_string(lesson + 1), ViewID::CHAPTER_LIST_VIEW);
        const int chapters = static_cast<int>(SubTitles::data()[static_cast<std::size_t>(lesson)].size());
        for (int chapter = 0; chapter < chapters; ++chapter) {
            SCOPED_TRACE("lesson " + std::to_string(lesson + 1) + " chapter " + std::to_string(chapter + 1));
            tapChapter(chapter);
            waitForChapterFolder();
            ui().advance(1.3);
            StudyView* view = study();
            ASSERT_TRUE(view && view->hasPages());
            ++opened;
            ASSERT_GE(view->grammarPageCount(), 2);
            for (int k = 0; k < view->grammarPageCount(); ++k) {
                // The loop starts on the conversation, so one swipe per turn puts grammarPage(k)
                // on screen as page k + 1.
                swipe(1);
                GrammarPage& page = *view->grammarPage(k);
                const GrammarEntry& entry = page.entry();
                auto* description = dynamic_cast<engine::Label*>(page.findByName("grammarDescription"));
                ASSERT_NE(description, nullptr);
                EXPECT_FALSE(description->plainText().empty());
                EXPECT_GT(description->textHeight(), 0.0f);
                // The bars are the main examples plus those of the sub description. Without a sub
                // description its examples are not drawn, even if the entry has some.
                std::size_t expected = ContentMarkup::splitItems(entry.ex).size();
                if (!entry.sub_desc.empty())
                    expected += ContentMarkup::splitItems(entry.sub_ex).size();
                EXPECT_EQ(page.exampleBars().size(), expected);
                EXPECT_EQ(page.isDrawSubContent(), !entry.sub_desc.empty());
                for (std::size_t bar = 0; bar < page.exampleBars().size(); ++bar) {
                    auto* text = page.findByName("exampleText" + std::to_string(bar));
                    ASSERT_NE(text, nullptr);
                    // A bar must be at least 20 higher than its text, so longer examples stretch
                    // it. The 0.01 absorbs float rounding.
                    EXPECT_GE(page.exampleBars()[bar]->size().y, text->height() + 20.0f - 0.01f);
                }
            }
            ui().back();
            ui().advance(0.6);
            ASSERT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
            EXPECT_FALSE(hasStudyAtlas());
        }
        ui().back();
        ui().advance(0.5);
        ASSERT_EQ(activeScreen(), ViewID::LESSON_LIST_VIEW);
    }
    // 8 + 7 + 8 + 8 + 8. This catches a loop that ended early or a chapter table that shrank.
    EXPECT_EQ(opened, 39);
}

TEST(LessonMap, IsCentredInATallerBandAndScaledDownIntoALowerOne) {
    struct Case {
        const char* device;
        float stageHeight;
        LessonListView::MapPlacement want;
    };
    // The band runs from 125 below the top to 40 above the bottom.
    const Case cases[] = {
        {"phone", 1138, {0, 125 + (1138 - 165 - 954) / 2.0f, 1}},
        {"tall", 1280, {0, 125 + (1280 - 165 - 954) / 2.0f, 1}},
        {"exact", 954 + 165, {0, 125, 1}},
        {"tablet", 854, {(640 - 640 * (689 / 954.0f)) / 2, 125, 689 / 954.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const auto placed = LessonListView::placeMap(640, c.stageHeight, 640);
        EXPECT_FLOAT_EQ(placed.x, c.want.x);
        EXPECT_FLOAT_EQ(placed.y, c.want.y);
        EXPECT_FLOAT_EQ(placed.scale, c.want.scale);
    }
}

// A chapter whose folder is missing from the installation: the pages are built all the same, with
// the pictures there are and every text in place.
struct StudyWithoutPictures : AppFixture {};

TEST_F(StudyWithoutPictures, AChapterFolderThatFailsToLoadStillGivesThePages) {
    nlohmann::json grammar = nlohmann::json::array();
    for (const char* title : {"처럼", "-이/가 되다"}) {
        grammar.push_back({{"ch", 1},
                           {"title", title},
                           {"desc", "<b>설명</f>이에요."},
                           {"ex", "#하나#X둘"},
                           {"ex_end", "$노트"},
                           {"ref", ""},
                           {"acc", "no_such_picture"},
                           {"sub_desc", ""},
                           {"sub_ex", ""},
                           {"sub_ex_end", ""},
                           {"sub_ref", ""},
                           {"sub_acc", ""}});
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // app boots and reads it.
    std::ofstream(install.path / "json" / "grammar_1.json") << grammar.dump();
    bootSignedInOnPlaceholders();
    // The study screen alone is real; the others are placeholders, whose buttons are tapped below
    // by event name. That keeps the test free of the real lesson and chapter lists.
    Root::viewControl()->setScreenFactory([](const std::string& id) -> std::unique_ptr<engine::Screen> {
        if (id == ViewID::STUDY_VIEW)
            return std::make_unique<StudyView>(*Services::ui());
        if (id == ViewID::INTRO_VIEW)
            return nullptr;
        return ViewControl::makePlaceholder(*Services::ui(), id);
    });
    for (const char* event :
         {ViewEvent::SHOW_LESSON_LIST_VIEW, ViewEvent::SHOW_CHAPTER_LIST_VIEW, ViewEvent::SHOW_STUDY_VIEW}) {
        ASSERT_TRUE(ui().tap(event)) << event;
        ui().advance(0.5);
    }
    ASSERT_EQ(activeScreen(), ViewID::STUDY_VIEW);
    // A failed load also ends the loading state, so this wait finishes without the pictures. With
    // the 0.5 s from the last tap, the 1.0 s below passes the minimum loading time.
    auto loaded = ui().pumpUntil([] { return !Services::assets()->isLoading(); });
    ASSERT_TRUE(loaded) << loaded.error().message;
    ui().advance(1.0);
    auto* view = dynamic_cast<StudyView*>(Root::viewControl()->navigator().activeScreen());
    ASSERT_TRUE(view && view->hasPages());
    ASSERT_EQ(view->grammarPageCount(), 2);
    for (int k = 0; k < 2; ++k) {
        GrammarPage& page = *view->grammarPage(k);
        auto* description = dynamic_cast<engine::Label*>(page.findByName("grammarDescription"));
        ASSERT_NE(description, nullptr);
        // The opening and closing tags in the text don't match, and both must still be gone from
        // what is shown.
        EXPECT_EQ(description->plainText(), "설명이에요.");
        // "#하나#X둘" splits into two examples, and the empty sub description adds none.
        EXPECT_EQ(page.exampleBars().size(), 2u);
    }
    ui().back();
    ui().advance(0.8);
    EXPECT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
}

} // namespace
} // namespace app::testing
