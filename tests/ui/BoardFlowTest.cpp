// The community as a learner reaches it by taps from the main menu: the hub and its sample
// learners, the boards' pages of 15 and their paging, the rows and their buttons, the write panel,
// the chapter filter and the search, the board screen's post button, and the question page of the
// study screen. On the built package, a SQLite record and the stand-in server; a second learner
// writes and reads over plain HTTP.
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TreeList.h"
#include "protocol/Boards.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/component/AuthorPicture.h"
#include "src/component/BackGroundManager.h"
#include "src/component/NationFlag.h"
#include "src/component/PictureCache.h"
#include "src/utils/DateUtils.h"
#include "src/view/BoardView.h"
#include "src/view/CommunicationView.h"
#include "src/view/StudyView.h"
#include "src/view/comm/BoardItem.h"
#include "src/view/comm/BoardListContainer.h"
#include "src/view/comm/BoardListItemRenderer.h"
#include "src/view/comm/BottomTextInputUI.h"
#include "src/view/comm/ContentDetailContainer.h"
#include "src/view/comm/PostHeader.h"
#include "src/view/comm/PostText.h"
#include "src/view/study/QuestionBoardPage.h"
#include "tests/ui/CommunitySupport.h"

namespace app::testing {
namespace {

using BoardFlow = CommunityFixture;

// The number makes each post's text unique, so a row can be found by its text and the newest post
// told from the rest. numbered(16) gives "질문 16번입니다."
std::string numbered(int k) {
    return "질문 " + std::to_string(k) + "번입니다.";
}

// Each step starts on the screen the step before it left: menu, hub, profile, hub again, menu. The
// hub therefore has to survive the visit to the profile with its scenery switched back on.
TEST_F(BoardFlow, TheHubBuildsItsLearnersLateAndItsButtonsLeadOnAndBack) {
    bootToMenu();
    openHub();
    // The learners come 0.3 s after the hub, each 0.1 s after the one before, and bounce for 0.5 s.
    ui().advance(0.7);
    // The cast doubles as a check of which screen is on top. The ASSERT after it ends the test
    // before the pointer is used.
    auto* hub = dynamic_cast<CommunicationView*>(Root::viewControl()->navigator().activeScreen());
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->hasFigures());
    // The flag pictures load as a folder in the background, so the test pumps until the folder is
    // there instead of waiting a fixed time. The short advance after it lets the figures take up
    // the loaded flags.
    auto flagsLoaded = ui().pumpUntil([] { return Services::assets()->isFolderLoaded(NationFlag::FOLDER); });
    ASSERT_TRUE(flagsLoaded) << flagsLoaded.error().message;
    ui().advance(0.1);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        auto* group = ui().find("sampleLearner" + std::to_string(k));
        ASSERT_NE(group, nullptr);
        // Names count from 1 and the table from 0, so sampleLearner1 is checked against entry 0
        // and sampleLearner4 against entry 3.
        const auto& learner = CommunicationView::SAMPLE_LEARNERS()[static_cast<std::size_t>(k - 1)];
        EXPECT_FLOAT_EQ(group->x(), learner.x);
        // The table gives the height above the bottom edge, while y runs down from the top. The
        // figures so keep their distance to the ground on a stage of any height.
        EXPECT_FLOAT_EQ(group->y(), static_cast<float>(AppSettings::height) - learner.heightAboveBottom);
        EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
        auto* flag = dynamic_cast<NationFlag*>(group->findByName("flag"));
        ASSERT_NE(flag, nullptr);
        EXPECT_TRUE(flag->isVisible()) << "nation " << k << " has a flag";
    }
    tapAndWait("btn_refresh");
    tapAndWait("btn_bookmarkList");
    EXPECT_EQ(activeScreen(), ViewID::COMMUNICATION_VIEW) << "refresh and the bookmark list do nothing";

    // The profile bar leads to the profile; coming back shows the scenery at once.
    tapAndWait("profileBarButton");
    ASSERT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
    EXPECT_FALSE(Services::bgManager()->isEnable());
    EXPECT_FALSE(Services::bgManager()->cloudLayer().isVisible());
    // Going back runs a screen change, so the active screen is read only after 0.6 s.
    ui().back();
    ui().advance(0.6);
    ASSERT_EQ(activeScreen(), ViewID::COMMUNICATION_VIEW);
    EXPECT_TRUE(Services::bgManager()->isEnable());
    EXPECT_TRUE(Services::bgManager()->cloudLayer().isVisible());
    EXPECT_TRUE(Services::bgManager()->bottomLayer().isVisible());

    tapAndWait("btn_home");
    EXPECT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    EXPECT_FALSE(Services::assets()->isFolderLoaded(NationFlag::FOLDER)) << "the flags go with the hub";
}

// The hub is built by hand and never shown by the navigator, so the test alone decides when it
// dies. It goes after 0.1 s, before the first learner is due at 0.3 s. The further 1.0 s passes
// the times of all four, 0.3 to 0.6 s, so a timer left running would fire on the destroyed hub
// here.
TEST_F(BoardFlow, AHubGoneBeforeItsLearnersCameNeverBuildsThem) {
    bootToMenu();
    auto hub = std::make_unique<CommunicationView>(*Services::ui());
    ui().advance(0.1);
    EXPECT_FALSE(hub->hasFigures());
    hub.reset();
    ui().advance(1.0);
    EXPECT_EQ(ui().find("sampleLearner1"), nullptr);
}

TEST_F(BoardFlow, PagesOf15EndAtAShortPageAndStartAgainAfterAReset) {
    bootToMenu();
    // Three chapters' boards with 14, 15 and 16 questions.
    const struct {
        // The chapter counts from 0 within the first lesson, and its board is 100 plus that
        // number: chapter 2 is board "102".
        int chapter;
        int posts;
    } cases[] = {{0, 14}, {1, 15}, {2, 16}};
    // Posts are written in rising order, so the highest number is the newest and must head the
    // list.
    for (const auto& c : cases)
        for (int k = 1; k <= c.posts; ++k)
            (void)other.post(learner, std::to_string(100 + c.chapter), numbered(k));
    openBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posts);
        chooseChapter(0, c.chapter);
        auto& list = boardList();
        EXPECT_EQ(list.category(), std::to_string(100 + c.chapter));
        EXPECT_EQ(list.itemCount(), static_cast<std::size_t>(std::min(c.posts, 15)));
        // Only a page with fewer than 15 posts proves the end. With 14 the list knows at once;
        // with 15 or 16 the first page is full and the end stays open until a second page is asked
        // for.
        EXPECT_EQ(list.isAllLoaded(), c.posts < 15);
        EXPECT_EQ(list.loadedPageCount(), 1);
        // With 15 posts the pull fetches an empty second page: the count stays 15, yet two pages
        // are loaded and the end is known. With 16 the second page brings the one post left.
        pullBeyondEnd(list.list());
        settle();
        EXPECT_EQ(list.itemCount(), static_cast<std::size_t>(c.posts));
        EXPECT_EQ(list.loadedPageCount(), c.posts < 15 ? 1 : 2) << "a short first page asks no more";
        EXPECT_TRUE(list.isAllLoaded());
        EXPECT_EQ(shownPosts().front(), numbered(c.posts)) << "the newest first";
    }
    // After the write panel, paging starts from page 1 again.
    auto& list = boardList();
    // The board is still that of the last case, with 16 posts on two pages. Finding 15 posts and
    // one page afterwards shows that closing the panel dropped the old pages and fetched the first
    // anew.
    tapAndWait("btn_writePost", 0.1);
    ui().back();
    settle();
    EXPECT_EQ(list.itemCount(), 15u);
    EXPECT_EQ(list.loadedPageCount(), 1);
    EXPECT_FALSE(list.isAllLoaded());
    EXPECT_FLOAT_EQ(list.list().scrollPosition().y, 0.0f) << "a fresh first page from its top";
    pullBeyondEnd(list.list());
    settle();
    EXPECT_EQ(list.itemCount(), 16u);
    EXPECT_EQ(list.loadedPageCount(), 2);
}

// The buttons lie inside a row that itself opens the post when tapped. The test tells the three
// touches apart: like leaves the list as it is, reply opens the post with the keyboard field
// focused, and the row opens it without focus.
TEST_F(BoardFlow, LikeOpensNothingAndTheReplyButtonOpensThePostReadyForAReply) {
    bootToMenu();
    const std::string other1 = other.registerLearner("other-one", "Mateo", 7);
    (void)other.post(other1, "100", "좋아요를 눌러 보세요.");
    openBoard();
    auto* row = rowOf("좋아요를 눌러 보세요.");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->likeButton().label(), "좋아요");
    EXPECT_EQ(row->replyButton().label(), "댓글 쓰기");
    ASSERT_TRUE(ui().tap(row->likeButton()));
    ui().advance(0.1);
    EXPECT_FALSE(boardList().isShowContentPost());
    EXPECT_FALSE(detail().isVisible());
    EXPECT_TRUE(boardList().list().isVisible());
    EXPECT_FALSE(row->post()->tapLike) << "the mark is cleared";

    ASSERT_TRUE(ui().tap(row->replyButton()));
    ui().advance(0.1);
    ASSERT_TRUE(detail().isVisible());
    EXPECT_TRUE(boardList().isShowContentPost());
    EXPECT_FALSE(ui().find("searchBar")->isVisible());
    EXPECT_TRUE(detail().replyBar().field().hasFocus());
    EXPECT_EQ(detail().replyList(), nullptr) << "a post without replies asks for none";
    EXPECT_FALSE(detail().replyCountButton().isVisible());

    ui().back();
    ui().advance(0.1);
    EXPECT_FALSE(detail().isVisible());
    EXPECT_TRUE(boardList().list().isVisible());
    EXPECT_TRUE(ui().find("searchBar")->isVisible());
    EXPECT_TRUE(boardList().writeButton().isVisible());
    // The row is looked up again because the list owns its renderers, and a pointer from before
    // the post was opened need not hold.
    row = rowOf("좋아요를 눌러 보세요.");
    ASSERT_TRUE(ui().tap(*row));
    ui().advance(0.1);
    ASSERT_TRUE(detail().isVisible());
    EXPECT_FALSE(detail().replyBar().field().hasFocus()) << "touching the post itself does not focus";
}

TEST_F(BoardFlow, RowsGrowWithTheirTextUpToFiveLinesAndShowTheirAuthor) {
    bootToMenu();
    const std::string mateo = other.registerLearner("other-mateo", "Mateo", 7);
    // Line breaks in the text fix the number of lines, so the result does not hang on the width of
    // the font's letters.
    const std::string seven = "하나\n둘\n셋\n넷\n다섯\n여섯\n일곱";
    (void)other.post(mateo, "100", "한 줄");
    (void)other.post(learner, "100", "둘째 줄까지\n이어지는 글");
    (void)other.post(mateo, "100", seven);
    openBoard();
    // A row is 270 high with one line and grows by 30 for each further line: two lines give 300.
    // Seven lines are cut to five, 270 + 4 x 30 = 390, and the row that shows the marker is
    // another 30 higher, 420.
    const struct {
        std::string text;
        float height;
        int shownLines;
        bool marker;
        bool own;
        std::string name;
    } cases[] = {
        {"한 줄", 270, 1, false, false, "Mateo"},
        {"둘째 줄까지\n이어지는 글", 300, 2, false, true, "하늘"},
        {seven, 420, 5, true, false, "Mateo"},
    };
    auto& list = boardList().list();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* row = rowOf(c.text);
        ASSERT_NE(row, nullptr);
        // The list's height for the row and the height the row really fills are checked apart. If
        // they differed, rows would overlap or leave gaps.
        EXPECT_FLOAT_EQ(list.rowHeight(row->index()), c.height);
        EXPECT_FLOAT_EQ(row->contentBounds().height, c.height);
        EXPECT_EQ(row->text().lineCount(), c.shownLines);
        EXPECT_EQ(row->moreMarker().isVisible(), c.marker);
        EXPECT_EQ(row->header().menuButton().isVisible(), c.own) << "the menu only on the learner's own";
        EXPECT_EQ(row->header().nameLabel().plainText(), c.name);
    }
    // The whole text in the open post: 7 lines, a card of 270 + 6 x 30.
    ASSERT_TRUE(ui().tap(*rowOf(seven)));
    ui().advance(0.1);
    EXPECT_FLOAT_EQ(detail().cardHeight(), 450.0f);
    EXPECT_EQ(detail().text().lineCount(), 7);
}

TEST_F(BoardFlow, TodaysPostsShowTheTimeAndOlderOnesTheDate) {
    bootToMenu();
    (void)other.post(learner, "0", "오늘 쓴 글");
    // The time is taken from the server's own record, not from the test machine's clock. The post
    // just written is the newest on the board and so stands at index 0, ahead of the welcome post.
    const std::string written = other.boardList("0").at(0).at("WRITED_DT");
    const std::int64_t at = DateUtils::dateToSecond(written);
    // The first case sets the app's clock to the very second of writing. The second adds 3 x 86400
    // seconds, three whole days, which is a different date whatever the hour of writing was.
    const struct {
        std::int64_t now;
        std::string shown;
    } cases[] = {
        {at, DateUtils::getTimeOnly(written)},
        {at + 3 * 86400, DateUtils::getDateWithSlash(written)},
    };
    // These two checks make sure the expected texts really have different forms; otherwise the
    // loop could pass without telling time from date.
    ASSERT_EQ(cases[0].shown.size(), 5u) << "HH:mm";
    ASSERT_NE(cases[1].shown.find('/'), std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The clock is set before the board opens, since the rows are made with the date text of
        // that moment.
        calendar.setNow(c.now);
        openBoard(false);
        auto* row = rowOf("오늘 쓴 글");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->header().dateLabel().plainText(), c.shown);
        // Back to the hub and home to the menu, because openBoard starts from the menu on the next
        // turn.
        tapAndWait("btn_back");
        tapAndWait("btn_home");
    }
}

TEST_F(BoardFlow, TheWritePanelOpensEmptyAndItsFieldMakesRoomForTheKeyboard) {
    bootToMenu();
    openBoard(false);
    const auto height = static_cast<float>(AppSettings::height);
    // The second visit is the real test of "empty": the first one leaves 500 letters behind, and
    // neither the field nor the cached text may still hold them.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        tapAndWait("btn_writePost", 0.1);
        EXPECT_TRUE(boardList().isWritingPost());
        EXPECT_FALSE(boardList().list().isVisible());
        EXPECT_TRUE(ui().find("btn_topCheck")->isVisible());
        EXPECT_FALSE(ui().find("btn_search")->isVisible());
        auto* field = boardList().writeField();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(CacheData::recentContentText, "");
        // The field's height is measured from the top of the list area, so that offset is needed
        // in stage coordinates before any size can be compared.
        const float listTop = boardList().localToGlobal({0, 0}).y;
        EXPECT_FLOAT_EQ(field->size().y, height - listTop - BoardListContainer::WRITE_FIELD_BOTTOM);
        ASSERT_TRUE(ui().tap(*field));
        // The field starts at listTop, so a height of height / 2 - listTop puts its lower edge
        // exactly at the middle of the stage.
        EXPECT_FLOAT_EQ(field->size().y, height / 2 - listTop) << "the keyboard's half is left free";
        // One letter more than the limit: the 501st is dropped, and the cached copy follows the
        // field, not the keys typed.
        ui().type(std::string(501, 'a'));
        EXPECT_EQ(field->length(), 500u);
        EXPECT_EQ(CacheData::recentContentText, std::string(500, 'a'));
        ui().tapAt({320, height - 30}); // below the field: the keyboard goes
        EXPECT_FALSE(field->hasFocus());
        EXPECT_FLOAT_EQ(field->size().y, height - listTop - BoardListContainer::WRITE_FIELD_BOTTOM);
        ui().back();
        settle();
        EXPECT_FALSE(boardList().isWritingPost());
        EXPECT_TRUE(boardList().list().isVisible());
        EXPECT_FALSE(ui().find("btn_topCheck")->isVisible());
    }
}

TEST_F(BoardFlow, TheFilterTreeDimsTheBoardBehindItsVeilAndListsTheChosenChapter) {
    bootToMenu();
    (void)other.post(learner, "202", "2-3장 질문");
    (void)other.post(learner, "100", "1-1장 질문");
    openBoard();
    EXPECT_EQ(boardList().category(), "question") << "every question at first";
    // The "question" board gathers the posts of all chapters. The 1-1 post was written last and so
    // comes first, which also shows that the order is by time and not by chapter.
    EXPECT_EQ(shownPosts(), (std::vector<std::string>{"1-1장 질문", "2-3장 질문"}));

    auto& view = board();
    auto* veil = ui().find("veil");
    auto* search = dynamic_cast<engine::Button*>(ui().find("btn_search"));
    // The wait is kept at 0.1 s on purpose, to catch the veil in the middle of its fade. A longer
    // wait would make the next checks fail.
    tapAndWait("btn_boardFilter", 0.1);
    EXPECT_TRUE(view.isTreeShown());
    EXPECT_LT(veil->alpha(), BoardView::VEIL_ALPHA);
    ui().tapAt({320, static_cast<float>(AppSettings::height) - 20}); // the veil, still fading in
    EXPECT_TRUE(view.isTreeShown()) << "the veil takes no touch before it is up";
    // Together with the 0.1 s above, 0.4 s have passed since the tap, enough for the veil to reach
    // its full alpha and start taking touches.
    ui().advance(0.3);
    EXPECT_FLOAT_EQ(veil->alpha(), BoardView::VEIL_ALPHA);
    EXPECT_FLOAT_EQ(boardList().alpha(), BoardView::DIMMED_LIST_ALPHA);
    EXPECT_FALSE(search->isEnabled());
    EXPECT_FLOAT_EQ(search->alpha(), BoardView::DIMMED_SEARCH_ALPHA);
    // A lesson row only opens its chapters.
    auto& tree = view.tree();
    // The tree's first level has one entry ahead of the lessons, so location {2} is the second
    // lesson. The row number is asked from the tree, as it shifts when lessons open and close.
    ASSERT_TRUE(ui().tap(*tree.rendererFor(*tree.rowOf({2}))));
    EXPECT_TRUE(view.isTreeShown());
    EXPECT_TRUE(tree.isExpanded({2}));
    EXPECT_FALSE(tree.selectedLocation().has_value());
    ui().tapAt({320, static_cast<float>(AppSettings::height) - 20}); // below the tree
    ui().advance(0.35);
    EXPECT_FALSE(view.isTreeShown());
    EXPECT_FALSE(veil->isVisible());
    EXPECT_FALSE(tree.isExpanded({2})) << "closing folds every lesson";
    EXPECT_FLOAT_EQ(boardList().alpha(), 1.0f);
    EXPECT_TRUE(search->isEnabled());

    // Both arguments count from 0, while the label counts from 1: lesson 1 and chapter 2 show as
    // "Lesson 2-3". The board number is 100 x (1 + 1) + 2 = 202.
    chooseChapter(1, 2);
    EXPECT_EQ(view.filterLabel(), "Lesson 2-3");
    EXPECT_EQ(dynamic_cast<engine::Button*>(ui().find("btn_boardFilter"))->label(), "Lesson 2-3");
    EXPECT_FALSE(view.isTreeShown());
    EXPECT_EQ(boardList().category(), "202");
    EXPECT_EQ(shownPosts(), std::vector<std::string>{"2-3장 질문"});
    chooseChapter(0, 0);
    EXPECT_EQ(shownPosts(), std::vector<std::string>{"1-1장 질문"});
}

TEST_F(BoardFlow, TheSearchFiltersTheLoadedPostsByTextAndAuthor) {
    bootToMenu();
    const std::string mateo = other.registerLearner("other-mateo", "Mateo", 7);
    (void)other.post(mateo, "0", "부산 여행 이야기");
    (void)other.post(learner, "0", "제주도 사진");
    openBoard(false);
    auto& filter = dynamic_cast<engine::Button&>(*ui().find("btn_boardFilter"));
    auto& field = dynamic_cast<engine::TextInput&>(*ui().find("searchField"));
    EXPECT_FALSE(field.isEnabled());
    tapAndWait("btn_search", 0.1);
    EXPECT_TRUE(field.hasFocus());
    EXPECT_FALSE(filter.isEnabled());
    EXPECT_EQ(filter.label(), "");
    // The small "mateo" must find "Mateo", so case does not count. "하늘" stands in no post and
    // matches by author alone. The empty text brings back the whole board, with the welcome post
    // as the oldest.
    const struct {
        const char* typed;
        std::vector<std::string> shown;
    } cases[] = {
        {"부산", {"부산 여행 이야기"}},
        {"mateo", {"부산 여행 이야기"}},
        {"하늘", {"제주도 사진"}},
        {"",
         {"제주도 사진", "부산 여행 이야기",
          "문법 앱에 오신 것을 환영합니다! 궁금한 점이나 하고 싶은 말을 여기에 "
          "남겨 주세요."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The list is read straight after the text is set, with no pumping between. The filter
        // therefore has to work at once on the posts already loaded, without asking the server.
        field.setText(c.typed);
        EXPECT_EQ(shownPosts(), c.shown);
    }
    // This relies on the last case having left the field empty. Keep the empty text last when
    // adding cases, or the filter's label will not be the one expected here.
    tapAndWait("btn_search", 0.1);
    EXPECT_FALSE(field.isEnabled());
    EXPECT_EQ(filter.label(), "전체") << "an empty search gives the filter its label back";
}

TEST_F(BoardFlow, ThePostButtonSendsToTheChosenBoardAndAsksForAChapterFirst) {
    bootToMenu();
    // No chapter is chosen yet, so the board shown is the collection of all questions, which
    // cannot take a post itself.
    openBoard();
    tapAndWait("btn_writePost", 0.1);
    ASSERT_TRUE(ui().tap("writeField"));
    ui().type("어느 챕터 질문인가요?");
    tapAndWait("btn_topCheck", 0.1);
    EXPECT_TRUE(isNoticeShowing(Services::SYS_TXT()["INFO_CHOOSE_CHAPTER"]));
    closeNotices();
    EXPECT_TRUE(boardList().isWritingPost()) << "nothing sent: the text waits";
    EXPECT_TRUE(other.boardList("question").empty());
    // The panel is closed first because the filter is reached from the list, not from the writing
    // state.
    ui().back();
    settle();

    chooseChapter(3, 4);
    tapAndWait("btn_writePost", 0.1);
    ASSERT_TRUE(ui().tap("writeField"));
    ui().type("4-5장 질문입니다");
    // No time is added here; settle waits for the sending and the reload of the list that follows.
    tapAndWait("btn_topCheck", 0.0);
    settle();
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_FALSE(boardList().isWritingPost());
    EXPECT_FALSE(ui().find("btn_topCheck")->isVisible());
    EXPECT_TRUE(ui().find("btn_search")->isVisible());
    EXPECT_EQ(shownPosts(), std::vector<std::string>{"4-5장 질문입니다"});
    // The post is read back over plain HTTP from the board number the protocol gives, so the check
    // does not depend on what the app shows.
    auto stored = other.boardList(std::to_string(protocol::questionBoard(3, 4)));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.at(0).at("UNIQ_ID"), learner);
}

TEST_F(BoardFlow, AQuestionOnChapterTwoThreesPageIsListedThereAndUnderItsFilterOnly) {
    setProgress({std::vector<int>(8, 100)});
    bootToMenu();
    openChapter(1, 2);
    StudyView* study = this->study();
    // The question page comes after all grammar pages, and their number depends on the chapter, so
    // the count of swipes is taken from the screen.
    swipe(study->grammarPageCount() + 1);
    auto* page = dynamic_cast<QuestionBoardPage*>(study->questionPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->category(), "202");
    settle();
    tapAndWait("btn_writePost", 0.1);
    ASSERT_TRUE(ui().tap("writeField"));
    ui().type("2-3장에서 질문해요");
    tapAndWait("btn_topCheck", 0.0);
    settle();
    ASSERT_EQ(page->list().itemCount(), 1u);
    EXPECT_FALSE(page->list().isWritingPost());
    EXPECT_EQ(page->list().list().items().front().label, "2-3장에서 질문해요");

    // Three steps back lead from the question page to the main menu, each with time for its screen
    // change.
    for (int i = 0; i < 3; ++i) {
        ui().back();
        ui().advance(0.8);
    }
    ASSERT_EQ(activeScreen(), ViewID::MAIN_VIEW);
    openBoard();
    chooseChapter(1, 2);
    EXPECT_EQ(shownPosts(), std::vector<std::string>{"2-3장에서 질문해요"});
    chooseChapter(0, 0);
    EXPECT_TRUE(shownPosts().empty());
    EXPECT_TRUE(ui().find("emptyNotice")->isVisible()) << "an empty board says so";
}

TEST_F(BoardFlow, MarkupTypedByALearnerShowsAsTyped) {
    bootToMenu();
    const std::string markup = "<b>굵게</b> <font color='#FF0000'>빨강</font> <u>밑줄</u><br>끝";
    (void)other.post(learner, "0", markup);
    openBoard(false);
    auto* row = rowOf(markup);
    ASSERT_NE(row, nullptr);
    // This comparison decides the matter: an applied tag would be missing from the plain text.
    EXPECT_EQ(row->text().plainText(), markup) << "every tag is shown, none applied";
    EXPECT_EQ(row->text().lineCount(), 2) << "wrapped as plain text, no <br> break";
    ASSERT_TRUE(ui().tap(*row));
    ui().advance(0.1);
    EXPECT_EQ(detail().text().plainText(), markup);
}

// Items whose nation code the server gave oddly still show, without a flag.
TEST_F(BoardFlow, ACodeOutsideTheNationsShowsTheRowWithoutAFlag) {
    bootToMenu();
    openBoard(false);
    // The flags must be loaded first. Otherwise the row with the valid code 162 would have no flag
    // either, and the cases could not be told apart.
    ASSERT_TRUE(ui().pumpUntil([] { return Services::assets()->isFolderLoaded(NationFlag::FOLDER); }));
    // The row is built alone, without a list. The cache and the text format are declared before
    // it, so they outlive it.
    PictureCache pictures;
    auto format = BoardListItemRenderer::textFormat(Services::ui()->styles);
    BoardListItemRenderer row(*Services::ui(), pictures, format);
    // The same row is used for every code, as a list reuses its rows. The valid 162 comes first,
    // so each later code must hide a flag that was showing and move the name back.
    for (int code : {162, 0, -1, 196, 999}) {
        SCOPED_TRACE(code);
        // The row is given the item's address. The item lives for one turn only, and the next turn
        // hands over a new one before the row is read again.
        BoardItem item;
        item.content = "글";
        item.uname = "Ana";
        item.unation = code;
        row.setItem({item.content, &item}, 0, 640);
        EXPECT_EQ(row.header().flag().isVisible(), code == 162);
        EXPECT_EQ(row.header().nameLabel().plainText(), "Ana");
        const float nameX = row.header().nameLabel().x();
        EXPECT_EQ(nameX > row.header().flag().x() + PostHeader::FLAG_WIDTH, code == 162)
            << "without a flag the name takes its place";
    }
}

} // namespace
} // namespace app::testing
