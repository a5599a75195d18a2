// An open post and the messages, through the real touch path: the card, the replies loaded only
// when there are some and only the open post's, the reply bar that grows upward and sends, the
// messages every learner shares, and each request with the server down. A second learner reads
// over plain HTTP what the app sent.
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/TextInput.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/TitleBar.h"
#include "src/view/BoardView.h"
#include "src/view/MessageView.h"
#include "src/view/comm/BoardItem.h"
#include "src/view/comm/BoardListContainer.h"
#include "src/view/comm/BoardListItemRenderer.h"
#include "src/view/comm/BottomTextInputUI.h"
#include "src/view/comm/ContentDetailContainer.h"
#include "src/view/comm/MessageListItemRenderer.h"
#include "src/view/comm/PostHeader.h"
#include "src/view/comm/ReplyListItemRenderer.h"
#include "tests/ui/CommunitySupport.h"

namespace app::testing {
namespace {

// Adds a second learner, Mateo, to the community fixture and the steps the tests share: opening a
// post, reading its replies, and reaching the messages. The helpers use ASSERT macros, so a failed
// one returns only from the helper and the test body goes on after it.
struct PostDetail : CommunityFixture {
    void SetUp() override {
        CommunityFixture::SetUp();
        // A skip or fatal failure inside the base SetUp() returns only from that function, so it
        // is tested here before anything is booted or registered.
        if (IsSkipped() || HasFatalFailure())
            return;
        bootToMenu();
        mateo = other.registerLearner("other-mateo", "Mateo", 7);
    }

    // DoNotWait is for a post opened while the server is down: its replies cannot arrive, and
    // waiting for them would fail the test after ten seconds.
    enum class Replies { Wait, DoNotWait };

    // Opens the post with that text from the board it is on.
    void openPost(const std::string& content, Replies replies = Replies::Wait) {
        auto* row = rowOf(content);
        ASSERT_NE(row, nullptr) << content;
        ASSERT_TRUE(ui().tap(*row));
        ui().advance(0.1);
        ASSERT_TRUE(detail().isVisible());
        // A post whose count is 0 has nothing to wait for; polling for a non-empty list would run
        // to the time limit.
        if (replies == Replies::Wait && detail().item().reply_cnt > 0) {
            auto loaded = ui().pumpUntil([this] { return !detail().replies().empty(); }, engine::Seconds{10});
            ASSERT_TRUE(loaded) << loaded.error().message;
        }
    }

    // The texts alone, in the order the detail holds them, so that one comparison covers content,
    // order and count.
    [[nodiscard]] std::vector<std::string> shownReplies() {
        std::vector<std::string> shown;
        for (const auto& reply : detail().replies())
            shown.push_back(reply.reply);
        return shown;
    }

    // The profile screen leads to the messages once its latest posts have arrived.
    void openProfilePosts() {
        tapAndWait("profileBarButton");
        auto shown = ui().pumpUntil([this] {
            // The button may not exist yet or may still be hidden, so both are tested on every
            // pass of the pump.
            auto* more = ui().find(ViewEvent::SHOW_MESSAGE_VIEW);
            return more && more->isVisible();
        });
        ASSERT_TRUE(shown) << shown.error().message;
    }

    void openMessages() {
        openHub();
        openProfilePosts();
        tapAndWait(ViewEvent::SHOW_MESSAGE_VIEW);
        ASSERT_EQ(activeScreen(), ViewID::MESSAGE_VIEW);
    }

    // Casting to a reference throws std::bad_cast when another screen is active, so this is called
    // only once the messages are open.
    [[nodiscard]] MessageView& messages() {
        return dynamic_cast<MessageView&>(*Root::viewControl()->navigator().activeScreen());
    }

    void waitForMessages(std::size_t count) {
        // The count must match exactly: a list that goes past the expected number fails just as
        // one that stays short does.
        auto loaded =
            ui().pumpUntil([&] { return messages().messages().size() == count; }, engine::Seconds{10});
        ASSERT_TRUE(loaded) << loaded.error().message;
        ui().advance(0.05);
    }

    std::string mateo;
};

TEST_F(PostDetail, TheCardAndItsRepliesSitAsLaidDownAndOnlyTheOpenPostsRepliesShow) {
    const auto first = other.post(mateo, "0", "첫 번째 글");
    // The learner's own reply is row 0 and Mateo's row 1, so the checks on the menu button below
    // cover both cases on one card.
    other.reply(learner, first, "제 답글");
    other.reply(mateo, first, "두 번째 답글\n두 줄");
    const auto second = other.post(learner, "0", "두 번째 글");
    // Belongs to the other post: it must not appear under the first one, and must be the only
    // reply under the second.
    other.reply(mateo, second, "다른 글의 답글");
    openBoard(false);

    openPost("첫 번째 글");
    auto& card = detail();
    EXPECT_FLOAT_EQ(card.cardHeight(), 270.0f);
    EXPECT_FLOAT_EQ(card.likeButton().y(), 270.0f - 80.0f);
    EXPECT_FLOAT_EQ(card.replyCountButton().y(), card.likeButton().y());
    EXPECT_FLOAT_EQ(card.replyCountButton().x(), card.likeButton().x() + card.likeButton().size().x + 15.0f);
    EXPECT_TRUE(card.replyCountButton().isVisible());
    EXPECT_EQ(card.replyCountButton().label(), "댓글 2");
    EXPECT_EQ(shownReplies(), (std::vector<std::string>{"제 답글", "두 번째 답글\n두 줄"}));
    engine::List* list = card.replyList();
    ASSERT_NE(list, nullptr);
    // The list starts 10 above the card's lower edge, at 260, and is detailHeight - 270 tall, so
    // it ends 10 above the bottom of the detail.
    EXPECT_FLOAT_EQ(list->y(), 270.0f - 10.0f);
    const float detailHeight = static_cast<float>(AppSettings::height) - TitleBar::HEIGHT;
    EXPECT_FLOAT_EQ(list->viewSize().y, detailHeight - 270.0f);
    EXPECT_LT(card.childIndex(*list), card.childIndex(card.card())) << "the list lies beneath the card";
    EXPECT_FLOAT_EQ(list->rowTop(0), 15.0f);
    EXPECT_FLOAT_EQ(list->rowHeight(0), 190.0f);
    EXPECT_FLOAT_EQ(list->rowHeight(1), 216.0f) << "190 + 1 x 26";
    // Row 1 starts at 15 + 190 + 4 = 209: the top margin, the first row and the gap between rows.
    EXPECT_FLOAT_EQ(list->rowTop(1), 15.0f + 190.0f + 4.0f);
    // With the second row of 216 and 102 of room after it, the content comes to 527.
    EXPECT_FLOAT_EQ(list->contentSize().y, 15.0f + 190.0f + 4.0f + 216.0f + 102.0f);
    auto* mine = dynamic_cast<ReplyListItemRenderer*>(list->rendererFor(0));
    auto* theirs = dynamic_cast<ReplyListItemRenderer*>(list->rendererFor(1));
    ASSERT_TRUE(mine && theirs);
    EXPECT_TRUE(mine->header().menuButton().isVisible()) << "the learner's own reply";
    EXPECT_FALSE(theirs->header().menuButton().isVisible());
    EXPECT_FLOAT_EQ(mine->x(), (640.0f - ReplyListItemRenderer::WIDTH) / 2) << "replies centred";

    ui().back();
    ui().advance(0.1);
    // Closing drops the list, so list, mine and theirs must not be used from here on. The detail
    // itself stays, which is why card can still be read.
    EXPECT_EQ(card.replyList(), nullptr);
    EXPECT_TRUE(card.replies().empty());
    openPost("두 번째 글");
    EXPECT_EQ(shownReplies(), std::vector<std::string>{"다른 글의 답글"});
    EXPECT_EQ(card.replyCountButton().label(), "댓글 1");
}

// A post of the longest length leaves no room for replies under a fixed card: it scrolls with them.
TEST_F(PostDetail, APostTallerThanTheDetailScrollsWithItsReplies) {
    std::string longest;
    // Using k % 10 keeps the number to one digit, so all 25 lines have the same length.
    for (int k = 0; k < 25; ++k)
        longest += "긴 질문의 " + std::to_string(k % 10) + "번째 줄입니다.\n";
    // Drops the last line break, which would otherwise leave an empty 26th line. It is a single
    // byte, so no Korean character is cut.
    longest.resize(longest.size() - 1);
    const auto item = other.post(mateo, "0", longest);
    other.reply(learner, item, "끝까지 읽었어요");
    openBoard(false);
    openPost(longest);
    auto& card = detail();
    const float detailHeight = static_cast<float>(AppSettings::height) - TitleBar::HEIGHT;
    // The precondition of the whole case: the card reaches past the top of the reply bar. Were the
    // text shorter, the checks below would be testing the other layout.
    ASSERT_GT(card.cardHeight(), detailHeight - BottomTextInputUI::HEIGHT);
    engine::List* list = card.replyList();
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->y(), 0.0f);
    EXPECT_FLOAT_EQ(list->viewSize().y, detailHeight);
    EXPECT_EQ(card.card().parent(), &list->content()) << "the card scrolls with the replies";
    // This gives cardHeight + 5, the same offset as under a short card, where the list at 260 plus
    // the margin of 15 puts the first row at 275 for a card of 270.
    EXPECT_FLOAT_EQ(list->rowTop(0), card.cardHeight() - 10.0f + 15.0f);
    list->setScrollPosition(list->maxScrollPosition());
    ui().advance(0.05);
    ASSERT_NE(list->rendererFor(0), nullptr) << "the reply can be scrolled into view";
    ui().back();
    ui().advance(0.1);
    EXPECT_EQ(card.card().parent(), &card) << "closed, the card is the detail's own again";
}

TEST_F(PostDetail, AReplySentFromTheBarIsStoredSeenByOthersAndCounted) {
    const auto item = other.post(mateo, "0", "답글을 기다려요");
    openBoard(false);
    openPost("답글을 기다려요");
    auto& bar = detail().replyBar();
    // One empty text and one of spaces and a line break: both count as having no word.
    for (const char* blank : {"", "  \n "}) {
        bar.field().setText(blank);
        tapAndWait("btn_send", 0.1);
        EXPECT_FALSE(ui().stage().isTouchBlocked()) << "a bar without a word sends nothing";
    }

    ASSERT_TRUE(ui().tap(bar.field()));
    // The letter takes one byte, so size() below counts characters; with Korean text it would
    // count three bytes for each.
    ui().type(std::string(141, 'a'));
    EXPECT_EQ(bar.getText().size(), 140u) << "the 141st character is refused";
    bar.field().setText("제가 답해 볼게요", engine::Notify::Yes);
    // The caret moved back, the field left and touched again: the caret is at the end.
    ui().key(engine::Key::Left);
    ui().key(engine::Key::Left);
    // Two steps back from the end. Without this check, the later one could pass on a caret that
    // had never moved.
    ASSERT_EQ(bar.field().caretIndex(), bar.field().length() - 2);
    // A point outside the bar, to take the focus away from the field.
    ui().tapAt({320, 400});
    ASSERT_FALSE(bar.field().hasFocus());
    ASSERT_TRUE(ui().tap(bar.field()));
    EXPECT_EQ(bar.field().caretIndex(), bar.field().length());
    tapAndWait("btn_send", 0.0);
    settle();
    // The replies are polled separately because the new one shows only when the list has been
    // loaded again after the send.
    auto reloaded = ui().pumpUntil([this] { return detail().replies().size() == 1; }, engine::Seconds{10});
    ASSERT_TRUE(reloaded) << reloaded.error().message;
    EXPECT_EQ(bar.getText(), "");
    EXPECT_EQ(bar.extraLines(), 0);
    EXPECT_EQ(detail().replyCountButton().label(), "댓글 1");

    // Read back as the second learner, which shows that the reply reached the server and is not
    // just drawn locally.
    auto seen = other.replies(item);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.at(0).at("REPLY"), "제가 답해 볼게요");
    EXPECT_EQ(seen.at(0).at("UNAME"), "하늘");
    EXPECT_EQ(seen.at(0).at("REPLY_UNIQ_ID"), learner);

    ui().back();
    ui().advance(0.1);
    // The row is looked up after the detail has closed, to see that the board's own count went
    // from 0 to 1 as well.
    auto* row = rowOf("답글을 기다려요");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->replyButton().label(), "댓글 1") << "the list counts it too";
}

TEST_F(PostDetail, TheReplyBarGrowsUpwardByFiveLinesAtMostAndResetsWhenClosed) {
    (void)other.post(mateo, "0", "긴 답글");
    openBoard(false);
    openPost("긴 답글");
    auto& bar = detail().replyBar();
    const float barY = bar.y();
    // The extra lines are the line breaks, up to five: three lines give 2, and eight lines, with
    // seven breaks, still give 5.
    const struct {
        std::string text;
        int extra;
    } cases[] = {
        {"한 줄", 0},
        {"1\n2\n3", 2},
        {"1\n2\n3\n4\n5\n6\n7\n8", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        bar.field().setText(c.text);
        // Each extra line adds 28. At five lines that is 140: the field is 203 tall at -125 and
        // the background 232 tall at -140, so their lower edges stay at 78 and 92.
        const float extra = 28.0f * static_cast<float>(c.extra);
        EXPECT_EQ(bar.extraLines(), c.extra);
        EXPECT_FLOAT_EQ(bar.field().size().y, 63.0f + extra);
        EXPECT_FLOAT_EQ(bar.field().y(), 15.0f - extra);
        EXPECT_FLOAT_EQ(bar.background().size().y, 92.0f + extra);
        EXPECT_FLOAT_EQ(bar.background().y(), -extra);
        EXPECT_FLOAT_EQ(bar.y(), barY) << "the bottom stays put";
    }
    ui().back();
    ui().advance(0.1);
    // The last case left the bar at its full five extra lines, so closing has both text and growth
    // to undo.
    EXPECT_EQ(bar.getText(), "");
    EXPECT_FLOAT_EQ(bar.field().size().y, 63.0f);
    EXPECT_FLOAT_EQ(bar.field().y(), 15.0f);
    EXPECT_FLOAT_EQ(bar.background().size().y, 92.0f);
}

TEST_F(PostDetail, EveryLearnerReadsTheSameMessagesAndCanAddOne) {
    openMessages();
    waitForMessages(3);
    EXPECT_EQ(dynamic_cast<engine::Label&>(*ui().find("learnerName")).plainText(), "하늘");
    // The messages are stored as the replies of one post, MESSAGE_POST, so the second learner
    // reads and writes them through the ordinary reply calls.
    auto seeded = other.replies(MessageView::MESSAGE_POST);
    ASSERT_EQ(seeded.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(messages().messages()[k].reply, seeded.at(k).at("REPLY").get<std::string>());

    // Mateo writes from elsewhere; the learner answers from the bar.
    other.reply(mateo, MessageView::MESSAGE_POST, "첫째 줄\n둘째 줄\n셋째 줄");
    auto& bar = messages().replyBar();
    ASSERT_TRUE(ui().tap(bar.field()));
    ui().type("반가워요");
    tapAndWait("btn_send", 0.0);
    settle();
    // Three seeded messages, Mateo's and the learner's own make five; Mateo's at index 3 was sent
    // first and has to come before the learner's at index 4.
    waitForMessages(5);
    EXPECT_EQ(bar.getText(), "");
    auto& list = messages().list();
    EXPECT_EQ(list.items()[3].label, "첫째 줄\n둘째 줄\n셋째 줄");
    // Two more lines add 60 to the 102 of a one-line message, which is 30 a line.
    EXPECT_FLOAT_EQ(list.rowHeight(3), 162.0f) << "three lines";
    EXPECT_FLOAT_EQ(list.rowHeight(4), 102.0f) << "one line";
    EXPECT_FLOAT_EQ(list.rowTop(0), 15.0f);
    EXPECT_FLOAT_EQ(list.rowTop(1), 15.0f + list.rowHeight(0) + 4.0f);
    auto seen = other.replies(MessageView::MESSAGE_POST);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.at(4).at("REPLY"), "반가워요");
    EXPECT_EQ(seen.at(4).at("REPLY_UNIQ_ID"), learner);
    auto* last = dynamic_cast<MessageListItemRenderer*>(list.rendererFor(4));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->nameLabel().plainText(), "하늘");

    tapAndWait("btn_back");
    EXPECT_EQ(activeScreen(), ViewID::PROFILE_VIEW);
}

// With the server down, each request says so and leaves nothing stuck; what was typed stays.
TEST_F(PostDetail, EachRequestWithTheServerDownIsToldAndKeepsWhatWasTyped) {
    (void)other.post(mateo, "0", "서버 시험");
    const auto withReply = other.post(mateo, "0", "답글 있는 글");
    other.reply(mateo, withReply, "답글");
    // Every failure below is recognised by this one text; closeNotices() between the steps keeps
    // an earlier notice from satisfying a later check.
    const std::string notice = Services::SYS_TXT()["INFO_CONN"];

    // The first page.
    stopServer();
    openBoard(false);
    EXPECT_TRUE(isNoticeShowing(notice));
    EXPECT_FALSE(ui().stage().isTouchBlocked());
    EXPECT_EQ(boardList().itemCount(), 0u);
    EXPECT_FALSE(boardList().writeButton().isVisible());
    closeNotices();
    // The next pull beyond the end asks for the same page again.
    restartServer();
    pullBeyondEnd(boardList().list());
    settle();
    EXPECT_EQ(boardList().itemCount(), 3u);
    // Still one page: the failed request did not count as loaded, so the pull fetched page one and
    // not page two.
    EXPECT_EQ(boardList().loadedPageCount(), 1);

    // A post's replies: the post stays shown.
    stopServer();
    // The post has one reply, so the default would wait for it in vain. The card itself comes from
    // the row already on the board.
    openPost("답글 있는 글", Replies::DoNotWait);
    auto told = ui().pumpUntil([&] { return isNoticeShowing(notice); }, engine::Seconds{10});
    ASSERT_TRUE(told) << told.error().message;
    EXPECT_TRUE(detail().isVisible());
    closeNotices();

    // A reply: the text stays in the bar.
    ASSERT_TRUE(ui().tap(detail().replyBar().field()));
    ui().type("보내지지 않을 답글");
    tapAndWait("btn_send", 0.0);
    settle();
    EXPECT_TRUE(isNoticeShowing(notice));
    EXPECT_EQ(detail().replyBar().getText(), "보내지지 않을 답글");
    closeNotices();
    ui().back();
    ui().advance(0.1);

    // A post: the panel stays open with the text.
    restartServer();
    // The server is up again first, so that the question board can load before the post is
    // written.
    tapAndWait("btn_back");
    ASSERT_EQ(activeScreen(), ViewID::COMMUNICATION_VIEW);
    tapAndWait("btn_boardQuestion");
    settle();
    chooseChapter(0, 0);
    tapAndWait("btn_writePost", 0.1);
    ASSERT_TRUE(ui().tap("writeField"));
    ui().type("보내지지 않을 질문");
    // Stopped only after the text is typed, so that sending the post is the request that fails.
    stopServer();
    tapAndWait("btn_topCheck", 0.0);
    settle();
    EXPECT_TRUE(isNoticeShowing(notice));
    EXPECT_TRUE(boardList().isWritingPost());
    EXPECT_EQ(boardList().writeField()->text(), "보내지지 않을 질문");
    closeNotices();

    // The messages.
    ui().back();
    settle();
    // The server is still down on the way back, so notices are closed once more before the next
    // tap.
    closeNotices();
    tapAndWait("btn_back");
    // The profile lists the posts while the server is up; the messages then find it down.
    restartServer();
    openProfilePosts();
    stopServer();
    tapAndWait(ViewEvent::SHOW_MESSAGE_VIEW);
    told = ui().pumpUntil([&] { return isNoticeShowing(notice); }, engine::Seconds{10});
    ASSERT_TRUE(told) << told.error().message;
    // The screen opens all the same and stays empty, with the notice as the only sign of the
    // failure.
    EXPECT_TRUE(messages().messages().empty());
}

} // namespace
} // namespace app::testing
