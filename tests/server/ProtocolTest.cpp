// Every path of the protocol through a real server: reply keys, value forms, ordering and paging.
#include "tests/server/ServerFixture.h"

#include <cctype>
#include <regex>
#include <set>

namespace server::testing {
namespace {

using nlohmann::json;

// Used with regex_match, which must cover the whole text: "2024-01-31T09:05:00" passes, while a
// fraction of a second or a trailing "Z" does not.
const std::regex DATE_TIME{R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})"};

// Comparing the whole set of names makes a test fail on an extra key as well as on a missing one.
std::set<std::string> keysOf(const json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// Percent-encodes everything outside the unreserved characters, as the app does for a path segment.
std::string encodeSegment(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // The unsigned value is needed twice: isalnum is undefined for a negative char, and the
        // shift below must give an index from 0 to 15. "@" (0x40) becomes %40, and the three bytes
        // of "한" become %ED%95%9C.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0x0F]);
        }
    }
    return out;
}

// The tests are parameterised by storage backend, so each one below is run once for every value in
// the list at the end.
class ProtocolTest : public ServerFixture {};

// Writes one of everything for a new account, then reads it back in a single getUser reply, as a
// device restoring the account would.
TEST_P(ProtocolTest, RegisteredLearnerIsRestoredWithEveryRecord) {
    const std::string picture = makePng(142, 142, 7);
    const std::string id = registerLearner("google-1234", "김민수", picture);
    ASSERT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;

    // The order matters for the logs: the two rewards and the two items are expected back in the
    // order they are written here.
    const std::vector<std::pair<std::string, httplib::Params>> writes = {
        {"/M1/setUserGold", {{"uniq_id", id}, {"gold", "1250"}}},
        {"/M1/setUserGem", {{"uniq_id", id}, {"gem", "30"}}},
        {"/M1/setUserNation", {{"uniq_id", id}, {"unation", "36"}}},
        {"/M1/setUserLang", {{"uniq_id", id}, {"ulang", "zh"}}},
        {"/M1/setUserName", {{"uniq_id", id}, {"uname", "민수_2"}}},
        {"/M1/addRewardLog", {{"uniq_id", id}, {"type_no", "2"}, {"info", "2_3"}}},
        {"/M1/addRewardLog", {{"uniq_id", id}, {"type_no", "13"}, {"info", ""}}},
        {"/M1/addUserItemLog", {{"uniq_id", id}, {"type", "decoHead"}, {"sub", "4"}}},
        {"/M1/addUserItemLog", {{"uniq_id", id}, {"type", "decoBg"}, {"sub", "0"}}},
    };
    for (const auto& [path, fields] : writes) {
        SCOPED_TRACE(path);
        // Compares the whole object, so a reply with anything besides the result fails.
        EXPECT_EQ(postJson(path, fields), json({{"result", "ok"}}));
    }

    const json user = postJson("/M1/getUser", {{"user_id", "google-1234"}});
    EXPECT_EQ(keysOf(user), (std::set<std::string>{"uname", "unation", "ulang", "gold", "gem", "avt_code",
                                                   "uniq_id", "reward", "item"}));
    EXPECT_EQ(user["uname"], "민수_2");
    // Numbers are posted as text but must come back as JSON numbers; a reply of "36" would not
    // equal 36.
    EXPECT_EQ(user["unation"], 36);
    EXPECT_EQ(user["ulang"], "zh");
    EXPECT_EQ(user["gold"], 1250);
    EXPECT_EQ(user["gem"], 30);
    EXPECT_EQ(user["avt_code"], AVATAR);
    EXPECT_EQ(user["uniq_id"], id);
    ASSERT_EQ(user["reward"].size(), 2u);
    EXPECT_EQ(user["reward"][0]["type_no"], 2);
    EXPECT_EQ(user["reward"][0]["info"], "2_3");
    EXPECT_EQ(user["reward"][1]["type_no"], 13);
    // An empty info is a valid value and must come back as an empty string, not as null or a
    // missing key.
    EXPECT_EQ(user["reward"][1]["info"], "");
    for (const auto& entry : user["reward"]) {
        EXPECT_EQ(keysOf(entry), (std::set<std::string>{"type_no", "info", "log_dt"}));
        EXPECT_TRUE(std::regex_match(entry["log_dt"].get<std::string>(), DATE_TIME)) << entry;
    }
    EXPECT_EQ(user["item"], json::parse(R"([{"type":"decoHead","sub":4},{"type":"decoBg","sub":0}])"));
    // The separate log requests must give the same entries as getUser, down to the time stamps.
    EXPECT_EQ(postJson("/M1/getRewardLog", {{"uniq_id", id}}), user["reward"]);
    EXPECT_EQ(postJson("/M1/getUserItemLog", {{"uniq_id", id}}), user["item"]);

    auto served = _client->Get(("/Grammar/user_pic/" + id + ".png").c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(served->body, picture) << "the picture must come back byte for byte, without the upload's CRLF";
}

TEST_P(ProtocolTest, UnknownSignInIdHasNoAccount) {
    const json user = postJson("/M1/getUser", {{"user_id", "facebook-never-seen"}});
    // The default "missing" tells an absent key from an empty name: only a reply that has uname,
    // and has it empty, passes.
    EXPECT_EQ(user.value("uname", "missing"), "");
}

// Covers three registrations after the first: the same id again, a different id, and the same id
// under another login mode.
TEST_P(ProtocolTest, SecondRegistrationKeepsTheIdAndHandsBackTheLogs) {
    const std::string id = registerLearner("orvel-kim", "철수");
    // Gives the account one log entry, so that the second registration has something to hand back.
    EXPECT_EQ(postJson("/M1/addRewardLog", {{"uniq_id", id}, {"type_no", "1"}, {"info", "1_1"}})["result"],
              "ok");

    auto again =
        upload("/M1/registerUser", registrationFields("orvel-kim", "철수2"), "orvel-kim", makePng(142, 142));
    ASSERT_TRUE(again);
    const json reply = json::parse(again->body);
    EXPECT_EQ(reply["uniq_id"], id);
    ASSERT_TRUE(reply.contains("reward"));
    // The single entry is the one written before the second registration, so registering again
    // neither cleared the log nor added to it.
    EXPECT_EQ(reply["reward"].size(), 1u);
    EXPECT_TRUE(reply["item"].is_array());
    // The name is the part that does change: the second registration replaces it.
    EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "orvel-kim"}})["uname"], "철수2");

    const json fresh = json::parse(
        upload("/M1/registerUser", registrationFields("orvel-lee", "영희"), "orvel-lee", makePng(142, 142))
            ->body);
    EXPECT_NE(fresh["uniq_id"], id);
    EXPECT_FALSE(fresh.contains("reward")) << "a new account must not wipe the device's own records";

    // The same sign-in id through another provider is someone else's id: refused, nothing changed.
    Fields otherProvider = registrationFields("orvel-kim", "남의것");
    // Only login_mode is altered, so the refusal below can come from nothing but the provider.
    for (auto& [name, value] : otherProvider) {
        if (name == "login_mode")
            value = "facebook";
    }
    auto takeover = upload("/M1/registerUser", otherProvider, "orvel-kim", makePng(142, 142, 3));
    ASSERT_TRUE(takeover);
    EXPECT_EQ(takeover->status, 409) << takeover->body;
    // The refused upload carried its own name and a picture made with another argument. Both the
    // name and the picture of the last accepted registration must still be served.
    EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "orvel-kim"}})["uname"], "철수2");
    EXPECT_EQ(_client->Get(("/Grammar/user_pic/" + id + ".png").c_str())->body, makePng(142, 142));
}

TEST_P(ProtocolTest, ProgressAndGameDataAlwaysCarryEveryKey) {
    const std::string id = registerLearner("fb-progress", "학생");
    // Nothing has been written yet, so these are the defaults: the text "0" for each lesson and
    // the number 0 for each stage.
    const json emptyProgress = postJson("/M1/getUserProgress", {{"uniq_id", id}});
    EXPECT_EQ(emptyProgress, json({{"LS1", "0"}, {"LS2", "0"}, {"LS3", "0"}, {"LS4", "0"}, {"LS5", "0"}}));
    const json emptyGame = postJson("/M1/getUserGameData", {{"uniq_id", id}});
    // The count together with the ten names checked in the loop proves that the reply has exactly
    // STAGE1 to STAGE10.
    ASSERT_EQ(emptyGame.size(), 10u);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(emptyGame["STAGE" + std::to_string(n)], 0);

    // LS2 is written twice, and the second text must replace the first, not be added to it.
    postJson("/M1/setUserProgress",
             {{"uniq_id", id}, {"lsnum", "LS2"}, {"progress", "100,80,-1,-1,-1,-1,-1"}});
    postJson("/M1/setUserProgress",
             {{"uniq_id", id}, {"lsnum", "LS2"}, {"progress", "100,90,-1,-1,-1,-1,-1"}});
    postJson("/M1/setUserProgress", {{"uniq_id", id}, {"lsnum", "LS5"}, {"progress", "0,0,0,0,0,0,0,0"}});
    // STAGE10 and STAGE1 share a prefix, so different scores, 3 and 12, would show one being
    // stored or read as the other.
    postJson("/M1/setUserGameData", {{"uniq_id", id}, {"stagenum", "STAGE10"}, {"score", "3"}});
    postJson("/M1/setUserGameData", {{"uniq_id", id}, {"stagenum", "STAGE1"}, {"score", "12"}});

    const json progress = postJson("/M1/getUserProgress", {{"uniq_id", id}});
    EXPECT_EQ(progress, json({{"LS1", "0"},
                              {"LS2", "100,90,-1,-1,-1,-1,-1"},
                              {"LS3", "0"},
                              {"LS4", "0"},
                              {"LS5", "0,0,0,0,0,0,0,0"}}));
    const json game = postJson("/M1/getUserGameData", {{"uniq_id", id}});
    EXPECT_EQ(game["STAGE1"], 12);
    EXPECT_EQ(game["STAGE10"], 3);
    // A stage without a score is still listed, with 0, after others have been written.
    EXPECT_EQ(game["STAGE5"], 0);
}

TEST_P(ProtocolTest, BoardListsNewestFirstByPageAndCategory) {
    const std::string author = registerLearner("fb-author", "작가");
    std::vector<std::int64_t> questionPosts;
    for (int i = 0; i < 20; ++i) {
        // Every fourth post goes to 101: i = 0, 4, 8, 12 and 16. That leaves 15 posts on 200,
        // enough for one full page of ten and a second one of five.
        const std::string category = i % 4 == 0 ? "101" : "200";
        const json added =
            postJson("/addContent",
                     {{"uniq_id", author}, {"category", category}, {"content", "질문 " + std::to_string(i)}});
        if (category == "200")
            questionPosts.push_back(added["ITEM_NO"].get<std::int64_t>());
    }
    ASSERT_EQ(questionPosts.size(), 15u);
    // The numbers are kept in posting order, so the front is the lowest; if it is above the seeded
    // number, the later ones should be too.
    EXPECT_GT(questionPosts.front(), 109381) << "new posts are numbered after the seeded one";

    const json page1 = postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "10"}, {"category", "200"}});
    const json page2 = postJson("/getBoardList", {{"page_no", "2"}, {"per_page", "10"}, {"category", "200"}});
    ASSERT_EQ(page1.size(), 10u);
    ASSERT_EQ(page2.size(), 5u);
    std::vector<std::int64_t> listed;
    // The row number runs on across pages and is sent as text: the first page has "1" to "10" and
    // the second begins with "11".
    int row = 0;
    for (const json& page : {page1, page2}) {
        for (const auto& post : page) {
            EXPECT_EQ(keysOf(post), (std::set<std::string>{"ITEM_NO", "RNUM", "CONTENT", "UNAME", "UNATION",
                                                           "UNIQ_ID", "WRITED_DT", "REPLY_CNT"}));
            EXPECT_TRUE(post["ITEM_NO"].is_number_integer());
            EXPECT_EQ(post["RNUM"], std::to_string(++row));
            EXPECT_EQ(post["UNAME"], "작가");
            EXPECT_EQ(post["UNATION"], 162);
            EXPECT_EQ(post["UNIQ_ID"], author);
            EXPECT_EQ(post["REPLY_CNT"], 0);
            EXPECT_TRUE(std::regex_match(post["WRITED_DT"].get<std::string>(), DATE_TIME));
            listed.push_back(post["ITEM_NO"].get<std::int64_t>());
        }
    }
    // Newest first means the posting order reversed. Comparing the full list also catches a post
    // repeated or skipped where the pages meet.
    EXPECT_EQ(listed, std::vector<std::int64_t>(questionPosts.rbegin(), questionPosts.rend()));
    EXPECT_EQ(page1[0]["CONTENT"], "질문 19");

    // A page past the end is an empty list, not an error.
    EXPECT_TRUE(
        postJson("/getBoardList", {{"page_no", "3"}, {"per_page", "10"}, {"category", "200"}}).empty());
    // No category (absent, empty or the text null) lists every board, the seeded post included.
    for (const httplib::Params& fields :
         std::vector<httplib::Params>{{{"page_no", "1"}, {"per_page", "100"}},
                                      {{"page_no", "1"}, {"per_page", "100"}, {"category", ""}},
                                      {{"page_no", "1"}, {"per_page", "100"}, {"category", "null"}}}) {
        const json all = postJson("/getBoardList", fields);
        // The 20 posts made above and the seeded one make 21. The seeded post comes last because
        // the listing is newest first.
        ASSERT_EQ(all.size(), 21u);
        EXPECT_EQ(all.back()["ITEM_NO"], 109381);
        EXPECT_EQ(all.back()["REPLY_CNT"], 3);
    }
}

TEST_P(ProtocolTest, QuestionListingHoldsEveryChapterBoardAndNotTheFreeBoard) {
    const std::string author = registerLearner("fb-boards", "질문자");
    // Chapter posts and free posts alternate, so a listing that mixed up the two kinds would show
    // it in its order or its length.
    const std::vector<std::pair<std::string, std::string>> posts = {
        {"100", "1-1 질문"}, {"0", "자유 글"}, {"203", "2-4 질문"}, {"507", "5-8 질문"}, {"0", "또 자유 글"}};
    for (const auto& [category, content] : posts) {
        SCOPED_TRACE(category);
        EXPECT_EQ(postJson("/addContent", {{"uniq_id", author}, {"category", category}, {"content", content}})
                      .value("result", ""),
                  "ok");
    }
    // Returns the texts of one listing in the order served, with a page size well above the number
    // of posts made here.
    auto contents = [&](const std::string& category) {
        std::vector<std::string> listed;
        for (const auto& post :
             postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "100"}, {"category", category}}))
            listed.push_back(post["CONTENT"]);
        return listed;
    };
    // "question" is not a board of its own: it gathers 100, 203 and 507, newest first, and leaves
    // out both posts on 0.
    EXPECT_EQ(contents("question"), (std::vector<std::string>{"5-8 질문", "2-4 질문", "1-1 질문"}));
    EXPECT_EQ(contents("203"), std::vector<std::string>{"2-4 질문"});
    EXPECT_TRUE(contents("100").size() == 1 && contents("101").empty()) << "a chapter's own board only";
    // The free board holds the seeded message post besides the two new ones.
    const auto free = contents("0");
    // The third entry is the seeded post, which is older than the two new ones and so comes after
    // them.
    ASSERT_EQ(free.size(), 3u);
    EXPECT_EQ(free[0], "또 자유 글");
    EXPECT_EQ(free[1], "자유 글");
    // Row numbers follow the listing, not the board a post sits on.
    const json questions =
        postJson("/getBoardList", {{"page_no", "2"}, {"per_page", "2"}, {"category", "question"}});
    // Three questions at two per page leave one on the second page, and its row number is "3" even
    // though it is the only post on its board.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0]["RNUM"], "3");
}

// Two learners reply in turn to one post, and the count is checked in each answer, in the reply
// list and in the board listing.
TEST_P(ProtocolTest, RepliesAreAddedInOrderAndCounted) {
    const std::string author = registerLearner("fb-poster", "글쓴이");
    const std::string replier = registerLearner("fb-replier", "답글");
    const auto itemNo =
        postJson("/addContent",
                 {{"uniq_id", author}, {"category", "304"}, {"content", "질문 있어요"}})["ITEM_NO"]
            .get<std::int64_t>();
    const std::string longest(140, 'r');
    // The texts cover a line break and a reply of 140 characters, and the author's own reply is
    // counted like the others.
    const std::vector<std::pair<std::string, std::string>> replies = {
        {replier, "첫 답글"}, {author, "고마워요!\n두 줄"}, {replier, longest}};
    std::int64_t expected = 0;
    for (const auto& [who, text] : replies) {
        const json added =
            postJson("/addReply", {{"uniq_id", who}, {"item_no", std::to_string(itemNo)}, {"reply", text}});
        // expected goes up before the comparison, so the three answers must carry 1, 2 and 3, each
        // including the reply just added.
        EXPECT_EQ(added, json({{"result", "ok"}, {"REPLY_CNT", ++expected}}));
    }
    const json listed = postJson("/getReplyList", {{"item_no", std::to_string(itemNo)}});
    ASSERT_EQ(listed.size(), replies.size());
    // Replies are listed oldest first, the opposite of the board, so the index matches the posting
    // order.
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(listed[i]["REPLY"], replies[i].second);
        EXPECT_EQ(listed[i]["REPLY_UNIQ_ID"], replies[i].first);
        EXPECT_EQ(listed[i]["ITEM_NO"], itemNo);
    }
    EXPECT_EQ(listed[0]["UNAME"], "답글");
    const json board = postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "1"}, {"category", "304"}});
    // The board keeps the count as well; the post is the only one in this category, so one row is
    // enough to find it.
    EXPECT_EQ(board[0]["REPLY_CNT"], 3);
    // The message post takes replies like any other.
    EXPECT_EQ(postJson("/addReply",
                       {{"uniq_id", replier}, {"item_no", "109381"}, {"reply", "안녕하세요"}})["REPLY_CNT"],
              4);
}

// The seeded replies must have the same shape as those written by learners, including an author id
// of 32 hexadecimal digits.
TEST_P(ProtocolTest, SeededMessagePostHasReplies) {
    const json replies = postJson("/getReplyList", {{"item_no", "109381"}});
    ASSERT_GE(replies.size(), 3u);
    for (const auto& reply : replies) {
        EXPECT_EQ(keysOf(reply), (std::set<std::string>{"ITEM_NO", "REPLY", "UNAME", "UNATION",
                                                        "REPLY_UNIQ_ID", "REPLY_DT"}));
        EXPECT_EQ(reply["ITEM_NO"], 109381);
        EXPECT_FALSE(reply["REPLY"].get<std::string>().empty());
        EXPECT_TRUE(std::regex_match(reply["REPLY_UNIQ_ID"].get<std::string>(), std::regex("[0-9a-f]{32}")));
        EXPECT_TRUE(std::regex_match(reply["REPLY_DT"].get<std::string>(), DATE_TIME));
    }
    // An item number without replies gives an empty list rather than an error.
    EXPECT_TRUE(postJson("/getReplyList", {{"item_no", "5"}}).empty());
}

// Sends text at the longest lengths used here and with characters that encoding steps tend to
// damage, then compares it exactly.
TEST_P(ProtocolTest, KoreanAndOtherTextRoundTripsExactly) {
    // The 16 syllables take 48 bytes in UTF-8, so a limit of 16 counted in bytes would refuse or
    // cut this name.
    const std::string name = "가나다라마바사아자차카타파하힣한"; // 16 syllables: the longest name
    const std::string id = registerLearner("fb-korean", name);
    EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-korean"}})["uname"], name);

    // Quotes could upset an SQL statement, "%" and "+" have a meaning in form encoding, the emoji
    // needs four bytes in UTF-8, and both "\n" and "\r\n" must survive unchanged.
    const std::string content = "안녕하세요!\n'-(으)ㄹ 수 있다' & \"따옴표\" 100% + 漢字 ñ 😀\r\n끝";
    postJson("/addContent", {{"uniq_id", id}, {"category", "100"}, {"content", content}});
    // 500 syllables make 1500 bytes, which again tells a limit in characters from one in bytes.
    std::string longest;
    for (int i = 0; i < 500; ++i)
        longest += "한";
    postJson("/addContent", {{"uniq_id", id}, {"category", "100"}, {"content", longest}});
    const json board = postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "2"}, {"category", "100"}});
    ASSERT_EQ(board.size(), 2u);
    // The long text was posted last, so it is listed first.
    EXPECT_EQ(board[0]["CONTENT"], longest);
    EXPECT_EQ(board[1]["CONTENT"], content);
}

TEST_P(ProtocolTest, UnknownAndOfflineLearners) {
    // The id has the right length and characters, so 404 means that the learner is unknown, not
    // that the id is malformed.
    const std::string stranger(32, 'a');
    for (const char* path : {"/M1/setUserGold", "/M1/getUserProgress", "/M1/getUserGameData"}) {
        auto result = post(path, {{"uniq_id", stranger}, {"gold", "5"}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << path;
    }
    // The offline learner's records live only on the device: writes are answered, nothing is kept.
    EXPECT_EQ(postJson("/M1/addUserItemLog",
                       {{"uniq_id", "localuser"}, {"type", "decoFace"}, {"sub", "2"}})["result"],
              "ok");
    // Reads for the offline learner give the same defaults as for a new account, and the item
    // written just above must not appear in the log.
    EXPECT_EQ(postJson("/M1/getUserProgress", {{"uniq_id", "localuser"}})["LS3"], "0");
    EXPECT_TRUE(postJson("/M1/getUserItemLog", {{"uniq_id", "localuser"}}).empty());
    // The new variable hides the fixture's method of the same name from its own initialiser on,
    // hence the explicit this.
    auto post =
        this->post("/addContent", {{"uniq_id", "localuser"}, {"category", "200"}, {"content", "안녕하세요"}});
    ASSERT_TRUE(post);
    // Unlike the item log, the board refuses the offline learner, since a post there would need an
    // author the server knows.
    EXPECT_EQ(post->status, 404);
}

TEST_P(ProtocolTest, OtherLearnersAndNameCheckShowOnlyPublicFields) {
    const std::string me = registerLearner("fb-me", "나나");
    const std::string other = registerLearner("fb-other", "너너");
    // Gives the other learner a private value, which must not show up in the listing below.
    postJson("/M1/setUserGold", {{"uniq_id", other}, {"gold", "999"}});
    const json others = postJson("/M1/loadOtherUser", {{"uniq_id", me}});
    ASSERT_FALSE(others.empty());
    EXPECT_EQ(others[0]["uniq_id"], other);
    for (const auto& learner : others) {
        // The exact set of keys is the privacy check: a gold, reward or item field added to this
        // reply would fail here.
        EXPECT_EQ(keysOf(learner), (std::set<std::string>{"uniq_id", "uname", "unation", "avt_code"}));
        EXPECT_NE(learner["uniq_id"], me);
    }
    // Only a learner the server knows may list the others.
    for (const std::string stranger : {std::string(32, 'c'), std::string("localuser")}) {
        auto refused = post("/M1/loadOtherUser", {{"uniq_id", stranger}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 404) << stranger;
    }
    // A name is unavailable once a registered learner has it, whoever asks, as the request carries
    // no id.
    EXPECT_EQ(postJson("/M1/checkUname", {{"uname", "너너"}})["available"], false);
    EXPECT_EQ(postJson("/M1/checkUname", {{"uname", "새이름"}})["available"], true);
}

TEST_P(ProtocolTest, PortalLoginChecksTheHashedPassword) {
    // The password has characters that would end or split a path segment if sent as they are ("/",
    // "?", "#"), a bare "%", and Korean letters.
    const std::string password = "p@ss/w?rd#%한글";
    // The account is added by a separate run of the server's command while the server keeps
    // running; the password is passed apart from the arguments.
    const auto added = runServerCommand(
        {"add-portal-user", "student@example.com", storeArgs()[0], storeArgs()[1]}, password + "\n");
    ASSERT_EQ(added.status, 0) << added.out;
    // The running server sees the new account at once.
    auto login = [&](const std::string& id, const std::string& pass) {
        const std::string path =
            "/api/member/security/" + encodeSegment(id) + "/" + encodeSegment(pass) + "/json";
        auto result = _client->Post(path.c_str());
        EXPECT_TRUE(result);
        // Without a reply the pair is 0 and a null value, so the checks below fail instead of
        // reading an empty result.
        return result ? std::make_pair(result->status, json::parse(result->body, nullptr, false))
                      : std::make_pair(0, json());
    };
    auto [status, accepted] = login("student@example.com", password);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(accepted["resultCode"], 0);
    // A wrong password and an unknown account both give 1, so the code does not tell which of the
    // two was wrong.
    EXPECT_EQ(login("student@example.com", "p@ss").second["resultCode"], 1);
    EXPECT_EQ(login("nobody@example.com", password).second["resultCode"], 1);

    // The client is dropped and the server stopped before the log is read, so the log covers the
    // whole run. A stop status other than 0 fails the test.
    _client.reset();
    ASSERT_EQ(process().stop(), 0);
    const std::string log = process().log();
    // Finding the login path first shows that the request was logged at all; otherwise an empty
    // log would pass the search for secrets.
    EXPECT_NE(log.find("/api/member/security/"), std::string::npos) << "the login is logged, its path is not";
    // Looks for the password as typed and as encoded, and for a piece of each form, so that a log
    // line holding only part of it is caught too.
    for (const std::string& secret :
         {password, encodeSegment(password), std::string("w?rd"), std::string("p%40ss")})
        EXPECT_EQ(log.find(secret), std::string::npos) << "password in the log: " << log;
}

// backendName supplies the suffix of each test's name, so a failure shows which storage it came
// from.
INSTANTIATE_TEST_SUITE_P(Backends, ProtocolTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

} // namespace
} // namespace server::testing
