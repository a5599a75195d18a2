// The reply parsers on bodies the server might send: what a record needs, what a list leaves
// out, and the messages a caller gets.
#include "src/net/Replies.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The error message of a parse, or "ok".
template <typename Record>
std::string outcome(const engine::Result<Record>& result) {
    // Success is all that is looked at, never the value, so a user reply that parses to no account
    // also counts as "ok" here; callers that care must test for it first.
    return result ? "ok" : result.error().message;
}

// Parsing a user has three outcomes: an error, a success holding no record, and a success holding
// one. That is why the result is checked before the optional inside it, and why the record is
// reached through two dereferences.
TEST(Replies, UserRecordNeedsEveryKeyOnceTheAccountExists) {
    const std::string full = R"({"uname":"민수","unation":"36","ulang":"zh","gold":1250,"gem":30,
        "avt_code":"0,1,2","uniq_id":"u1","reward":[{"type_no":"2","info":5,"log_dt":"2026-03-01 10:00:00"},
        {"type_no":99,"info":""},{"info":"x"}],"item":[{"type":"decoHead","sub":"4"},{"type":"decoBg"}]})";
    auto user = Replies::user(full);
    ASSERT_TRUE(user) << user.error().message;
    ASSERT_TRUE(user->has_value());
    const UserRecord& record = **user;
    EXPECT_EQ(record.uname, "민수");
    EXPECT_EQ(record.unation, 36) << "a nation code may come as its text";
    EXPECT_EQ(record.gold, 1250);
    // Of the three entries sent, the first stays, with the text "2" turned into the number 2 and
    // the number 5 into the text "5". The entry with type 99 and the one without a type_no are
    // dropped, and neither fails the reply.
    EXPECT_EQ(record.reward, (std::vector<RewardLogEntry>{{2, "5", "2026-03-01 10:00:00"}}))
        << "log entries of an unknown kind or without one are left out";
    // The same leniency holds for items: the sub "4" becomes 4, and decoBg, which has no sub, is
    // dropped.
    EXPECT_EQ(record.item, (std::vector<ItemLogEntry>{{"decoHead", 4}}));

    struct Case {
        std::string body;
        std::string want; // "ok", "none" (no account) or the error
    };
    // An empty or absent uname means no account, and then no other key is asked for. With a name
    // present, a key that is missing or unreadable fails the whole reply, and the message names
    // that key. The sixth body, the complete one, is used again below by its index, so new cases
    // belong after it.
    const std::vector<Case> cases = {
        {R"({"uname":""})", "none"},
        {R"({"result":"ok"})", "none"},
        {R"({"uname":"민수","unation":36,"ulang":"zh","gem":30,"avt_code":"0","uniq_id":"u1"})",
         "getUser: 'gold' is missing or not a whole number"},
        {R"({"uname":"민수","unation":36,"ulang":"zh","gold":"lots","gem":30,"avt_code":"0","uniq_id":"u1"})",
         "getUser: 'gold' is missing or not a whole number"},
        {R"({"uname":"민수","unation":36,"ulang":"zh","gold":1,"gem":30,"avt_code":"0"})",
         "getUser: 'uniq_id' is missing or not a text"},
        {R"({"uname":"민수","unation":36,"ulang":"zh","gold":1,"gem":3,"avt_code":"0","uniq_id":"u"})", "ok"},
        {"", "getUser: empty reply"},
        {"<html>", "getUser: the reply is not JSON"},
        {"[]", "getUser: the reply is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto parsed = Replies::user(c.body);
        // The success test must come first, since an error has no optional to look into. Without
        // the "none" branch, a reply with no account would come out as "ok".
        EXPECT_EQ(parsed && !parsed->has_value() ? "none" : outcome(parsed), c.want);
    }
    // Without the lists, the save record's lists stay as they are.
    auto bare = Replies::user(cases[5].body);
    // Both lists are optional, so a caller can tell a reply that left them out from one that sent
    // them empty.
    EXPECT_FALSE((*bare)->reward.has_value());
    EXPECT_FALSE((*bare)->item.has_value());
}

// A lesson's scores are taken whole or the reply fails; no partly read lesson gets through. The
// text "0" is the one exception to the score format and leaves that lesson unset.
TEST(Replies, ProgressTakesWholeLessonsOfTheRightLengthOnly) {
    // Eight scores for lesson 1, against seven for lesson 2: the expected length depends on the
    // lesson. The values include both ends of the range, -1 and 100.
    const std::string lesson1 = "100,80,-1,-1,-1,-1,-1,-1";
    // Varies LS2 alone and keeps the other four lessons valid, so a failure can come from nothing
    // but the text passed in.
    auto withLesson2 = [&](const std::string& lesson2) {
        return R"({"LS1":")" + lesson1 + R"(","LS2":")" + lesson2 + R"(","LS3":"0","LS4":"0","LS5":"0"})";
    };
    auto progress = Replies::progress(withLesson2("0"));
    ASSERT_TRUE(progress) << progress.error().message;
    EXPECT_EQ(progress->lessons[0], (std::vector<int>{100, 80, -1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(progress->lessons[1]) << "\"0\": the server holds nothing for the lesson";

    const std::string shape = "getUserProgress: 'LS2' is not 7 scores from -1 to 100 joined by commas";
    struct Case {
        std::string body;
        std::string want;
    };
    // The LS2 bodies step just outside the rule: six and eight scores around the required seven,
    // 101 just above the top, an empty place between two commas, and a trailing space, which is
    // not trimmed. In the last body LS1 is the number 0, which does not stand in for the text "0".
    const std::vector<Case> cases = {
        {withLesson2("1,2,3,4,5,6,7"), "ok"},
        {withLesson2("1,2,3,4,5,6"), shape}, // lesson 2 has seven chapters
        {withLesson2("1,2,3,4,5,6,7,8"), shape},
        {withLesson2("1,2,3,4,5,6,101"), shape},
        {withLesson2("1,2,3,,5,6,7"), shape},
        {withLesson2("1,2,3,4,5,6,7 "), shape},
        {R"({"LS1":"0","LS2":"0","LS3":"0","LS4":"0"})", "getUserProgress: 'LS5' is missing or not a text"},
        {R"({"LS1":0,"LS2":"0","LS3":"0","LS4":"0","LS5":"0"})",
         "getUserProgress: 'LS1' is missing or not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(outcome(Replies::progress(c.body)), c.want);
    }
}

TEST(Replies, GameDataNeedsEveryStagesCount) {
    std::string body = "{";
    // The counts run 1, 2, 0 and repeat, so neighbouring stages differ and a shifted or swapped
    // stage would show. The std::string in the middle is needed: adding two plain literals would
    // not compile.
    for (int stage = 1; stage <= 10; ++stage)
        body += (stage > 1 ? "," : "") + std::string("\"STAGE") + std::to_string(stage) +
                "\":" + std::to_string(stage % 3);
    body += "}";
    auto game = Replies::gameData(body);
    ASSERT_TRUE(game) << game.error().message;
    EXPECT_EQ(game->clearCounts, (std::array<int, 10>{1, 2, 0, 1, 2, 0, 1, 2, 0, 1}));
    // A negative count gets the same message as a missing one. Stages are checked in order: here
    // STAGE1 is named although the other nine are absent, and once it is valid the next body fails
    // at STAGE2.
    EXPECT_EQ(outcome(Replies::gameData(R"({"STAGE1":-1})")),
              "getUserGameData: 'STAGE1' is missing or not a clear count");
    EXPECT_EQ(outcome(Replies::gameData(R"({"STAGE1":1})")),
              "getUserGameData: 'STAGE2' is missing or not a clear count");
}

// Unlike the user record, a list survives bad rows: they are skipped and the rest is returned. An
// error is kept for a body that is no list at all.
TEST(Replies, ListsLeaveOutTheRowsTheAppCannotShow) {
    const std::string post = R"({"ITEM_NO":109381,"RNUM":1,"CONTENT":"처럼은?","UNAME":"민수","UNATION":"x",
        "UNIQ_ID":"u1","WRITED_DT":"2026-03-01 10:00:00","REPLY_CNT":"3"})";
    // Four elements go in: a full post, an object lacking most keys, a text and a number. The
    // first alone comes out, so the elements need not even be objects.
    auto posts = Replies::posts("[" + post + R"(,{"ITEM_NO":7,"CONTENT":"no author"},"junk",7])");
    ASSERT_TRUE(posts) << posts.error().message;
    // Stops the test here if the list is empty, because front() below needs an element.
    ASSERT_EQ(posts->size(), 1u);
    const Post& first = posts->front();
    EXPECT_EQ(first.itemNo, 109381);
    // Types are bent to fit the field: the number 1 becomes the text "1", and further down the
    // reply count "3" becomes the number 3.
    EXPECT_EQ(first.rnum, "1");
    EXPECT_EQ(first.unation, 0) << "an unreadable nation shows no flag";
    EXPECT_EQ(first.replyCount, 3);
    EXPECT_EQ(outcome(Replies::posts("[]")), "ok");
    EXPECT_EQ(Replies::posts("null").value().size(), 0u) << "a null board is an empty one";
    EXPECT_EQ(outcome(Replies::posts("{}")), "getBoardList: the reply is not a list");

    // The second reply has its post number and text but no name, author id or date, so it is left
    // out.
    auto replies = Replies::replies(
        R"([{"ITEM_NO":5,"REPLY":"네","UNAME":"하나","UNATION":1,"REPLY_UNIQ_ID":"u2","REPLY_DT":"2026-03-01 10:00:00"},
            {"ITEM_NO":5,"REPLY":"빈 이름"}])");
    ASSERT_TRUE(replies);
    ASSERT_EQ(replies->size(), 1u);
    EXPECT_EQ(replies->front().replyUniqId, "u2");
}

TEST(Replies, RegistrationAndPortalAnswers) {
    // The sub comes as a number this time, where the user record above had it as text; both give
    // an integer.
    auto registration = Replies::registration(R"({"uniq_id":"abc","item":[{"type":"decoBack","sub":1}]})");
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->uniqId, "abc");
    EXPECT_FALSE(registration->reward) << "a new account brings no logs to replace the device's";
    EXPECT_EQ(registration->item, (std::vector<ItemLogEntry>{{"decoBack", 1}}));
    // An empty id is told apart from a missing one. A server error body has no id either, so it
    // surfaces as the missing key and not with the server's own words.
    EXPECT_EQ(outcome(Replies::registration(R"({"uniq_id":""})")), "registerUser: 'uniq_id' is empty");
    EXPECT_EQ(outcome(Replies::registration(R"({"error":"busy"})")),
              "registerUser: 'uniq_id' is missing or not a text");

    struct Case {
        std::string body;
        std::string want;
    };
    // A refusal is still a successful parse: a code other than 0, or no code, gives accepted ==
    // false. Errors are left for bodies that cannot be read as JSON. The code 0 counts as a number
    // or as text.
    const std::vector<Case> cases = {
        {R"({"resultCode":0})", "accepted"}, {R"({"resultCode":"0"})", "accepted"},
        {R"({"resultCode":1})", "refused"},  {R"({"message":"?"})", "refused"},
        {"", "portal login: empty reply"},   {"ok", "portal login: the reply is not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto login = Replies::portalLogin(c.body);
        EXPECT_EQ(login ? (login->accepted ? "accepted" : "refused") : login.error().message, c.want);
    }

    // The count may also be a number or its text. The result key is not needed, and an error body
    // is reported as a missing count, without the server's message.
    const std::vector<Case> counts = {
        {R"({"result":"ok","REPLY_CNT":4})", "4"},
        {R"({"REPLY_CNT":"12"})", "12"},
        {R"({"result":"ok"})", "addReply: 'REPLY_CNT' is missing or not a whole number"},
        {R"({"error":"item_no: no such post"})", "addReply: 'REPLY_CNT' is missing or not a whole number"},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.body);
        auto count = Replies::replyCount(c.body);
        EXPECT_EQ(count ? std::to_string(count->count) : count.error().message, c.want);
    }
}

} // namespace
} // namespace app
