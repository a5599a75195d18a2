// Hostile and malformed input: every field validated, stored values kept verbatim, picture paths
// confined to server ids, uploads only as bounded PNGs, and the server answering throughout.
#include "tests/server/ServerFixture.h"

#include <fstream>
#include <regex>

namespace server::testing {
namespace {

using nlohmann::json;

// Each test begins with one registered learner, sign-in id fb-safety, whose server id is kept in
// _id. The tests talk to a real server process over HTTP and then read back through the same
// interface what it kept, so many refusals are checked both by status and by the absence of a
// stored effect. Bodies run once per backend, and on SQLite some also look into the data folder.
class SafetyTest : public ServerFixture {
protected:
    void SetUp() override {
        // The base step starts the server, so it has to come before registerLearner, which already
        // sends a request.
        ServerFixture::SetUp();
        // GTEST_SKIP and ASSERT leave only the function they stand in. Without this check a
        // skipped PostgreSQL run or a failed start would go on to use a client that was never
        // created.
        if (IsSkipped() || HasFatalFailure())
            return;
        _id = registerLearner("fb-safety", "안전");
        // registerLearner returns an empty string on failure. Stopping here keeps the bodies from
        // running with an empty _id, where refusals would prove nothing.
        ASSERT_FALSE(_id.empty());
    }

    // The server still answers normally and the learner's account is intact.
    void expectHealthy() {
        // The lookup goes by sign-in id and must still lead to the server id handed out in SetUp,
        // which shows that the account was neither lost nor replaced.
        const json user = postJson("/M1/getUser", {{"user_id", "fb-safety"}});
        EXPECT_EQ(user["uniq_id"], _id);
        EXPECT_TRUE(postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "15"}}).is_array());
    }

    // Server id from the registration reply: 32 lowercase hex digits, as the audit log pattern
    // below requires. It is the uniq_id of requests and the base name of the learner's picture
    // file.
    std::string _id;
};

// Nine strings of plain ASCII, so size() is also their number of characters. Three are longer than
// 16 (22, 26 and 21) and six are shorter, which decides how the name checks treat them. A new
// entry is picked up by both injection tests, and the board count below follows INJECTIONS.size().
const std::vector<std::string> INJECTIONS = {
    "'; DROP TABLE users;--", "1 OR 1=1", "\" OR \"\"=\"",         "x'); DELETE FROM posts; --", "$1", "?1",
    "%27%20OR%201=1",         "\\'",      "1; SELECT pg_sleep(5)",
};

// Sends each string through a name, a post and a sign-in id, and expects the very same text back.
// Neither refusing nor escaping it would pass, except for names over the length limit.
TEST_P(SafetyTest, InjectionInFreeTextIsStoredVerbatim) {
    for (const auto& attack : INJECTIONS) {
        SCOPED_TRACE(attack);
        // Names are at most 16 characters: the long attacks are refused, the short ones kept as text.
        auto named = post("/M1/setUserName", {{"uniq_id", _id}, {"uname", attack}});
        ASSERT_TRUE(named);
        if (attack.size() <= 16) {
            EXPECT_EQ(named->status, 200);
            EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-safety"}})["uname"], attack);
        } else {
            EXPECT_EQ(named->status, 400);
        }
        // The post is read back as the only entry of page 1 in its category, so the check also
        // relies on the newest post being listed first.
        postJson("/addContent", {{"uniq_id", _id}, {"category", "200"}, {"content", attack}});
        EXPECT_EQ(postJson("/getBoardList",
                           {{"page_no", "1"}, {"per_page", "1"}, {"category", "200"}})[0]["CONTENT"],
                  attack);
        // A sign-in id is free text too: it must find nobody, not everybody.
        EXPECT_EQ(postJson("/M1/getUser", {{"user_id", attack}}).value("uname", ""), "");
        // The same string now becomes a real sign-in id, and the lookup must find exactly this
        // account. The order matters: the check above that it finds nobody only holds before this
        // registration.
        auto registered = upload("/M1/registerUser", registrationFields(attack, "공격"), "x", makePng(4, 4));
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->status, 200);
        EXPECT_EQ(postJson("/M1/getUser", {{"user_id", attack}})["uname"], "공격");
    }
    // An ordinary write must still answer 200 after all the strings, since postJson checks the
    // status.
    postJson("/M1/setUserName", {{"uniq_id", _id}, {"uname", "안전"}});
    expectHealthy();
    // A fresh store already holds one post, and each of the nine strings added one, so 10 are
    // expected. Fewer would mean that a string deleted posts, more that one was stored twice.
    EXPECT_EQ(postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "100"}}).size(),
              INJECTIONS.size() + 1);
}

// One request to try: the path, and the single form field whose value is replaced by an injection
// string.
struct FieldCase {
    std::string path;
    std::string field;
};

// Unlike free text, these fields have a fixed format, so the strings must be refused with 400
// rather than stored. The 20 path and field pairs with 9 strings each make 180 form posts,
// followed by the registration uploads.
TEST_P(SafetyTest, InjectionInFormattedFieldsIsRefused) {
    const std::vector<FieldCase> fields = {
        {"/M1/setUserGold", "uniq_id"},      {"/M1/setUserGold", "gold"},
        {"/M1/setUserGem", "gem"},           {"/M1/setUserNation", "unation"},
        {"/M1/setUserLang", "ulang"},        {"/M1/setUserProgress", "lsnum"},
        {"/M1/setUserProgress", "progress"}, {"/M1/setUserGameData", "stagenum"},
        {"/M1/setUserGameData", "score"},    {"/M1/addRewardLog", "type_no"},
        {"/M1/addRewardLog", "info"},        {"/M1/addUserItemLog", "type"},
        {"/M1/addUserItemLog", "sub"},       {"/getBoardList", "page_no"},
        {"/getBoardList", "per_page"},       {"/getBoardList", "category"},
        {"/addContent", "category"},         {"/getReplyList", "item_no"},
        {"/M1/getUserProgress", "uniq_id"},  {"/M1/loadOtherUser", "uniq_id"},
    };
    // Holds an acceptable value for each field named above, plus content. Every request carries
    // the whole set, so a 400 cannot come from a field that was left out. A new entry in fields
    // needs its value here too, or the string would never be sent.
    const httplib::Params valid = {{"uniq_id", _id},    {"gold", "1"},          {"gem", "1"},
                                   {"unation", "1"},    {"ulang", "en"},        {"lsnum", "LS1"},
                                   {"progress", "1,2"}, {"stagenum", "STAGE1"}, {"score", "1"},
                                   {"type_no", "1"},    {"info", "1_1"},        {"type", "decoBack"},
                                   {"sub", "1"},        {"page_no", "1"},       {"per_page", "5"},
                                   {"category", "200"}, {"content", "내용"},    {"item_no", "109381"}};
    for (const auto& [path, field] : fields) {
        for (const auto& attack : INJECTIONS) {
            SCOPED_TRACE(path + " " + field + " = " + attack);
            httplib::Params form;
            // Copies the valid form and swaps in the string for the one field under test. With
            // field gold, for example, gold becomes \"1 OR 1=1\" while uniq_id and the others stay
            // valid.
            for (const auto& [name, value] : valid)
                form.emplace(name, name == field ? attack : value);
            auto result = post(path, form);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 400) << result->body;
        }
    }
    // The upload paths check their fields the same way.
    for (const std::string field : {"ulang", "unation", "avt_code", "login_mode", "uname"}) {
        for (const auto& attack : INJECTIONS) {
            if (field == "uname" && attack.size() <= 16)
                continue; // a short name is plain text
            SCOPED_TRACE("registerUser " + field + " = " + attack);
            Fields form = registrationFields("fb-injected", "이름");
            // Overwrites the value in place, so the order and number of the multipart fields stay
            // those of a normal registration. A field name that registrationFields does not
            // contain would change nothing, and the upload would then be accepted.
            for (auto& [name, value] : form) {
                if (name == field)
                    value = attack;
            }
            auto result = upload("/M1/registerUser", form, "fb-injected", makePng(4, 4));
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 400) << result->body;
        }
    }
    // All these uploads share one sign-in id, so a single lookup shows whether any of them
    // registered somebody.
    EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-injected"}}).value("uname", ""), "");
    expectHealthy();
}

TEST_P(SafetyTest, MalformedFieldsAreRefused) {
    // One character over the limit of 16 for names.
    const std::string tooLongName(17, 'a');
    std::string tooLongPost;
    // The syllable takes three bytes in UTF-8, so the text has 501 characters but 1503 bytes.
    for (int i = 0; i < 501; ++i)
        tooLongPost += "가";
    // Many values sit just past an accepted one: per_page 101, where 100 is used below, or an id
    // cut to 31 characters. Params allows repeated keys, which makes the doubled page_no possible.
    // The name with a NUL needs its explicit length 3, or it would end after the a. C3 28 is a
    // lead byte without its continuation byte, and ED A0 80 encodes a surrogate; neither is valid
    // UTF-8. The gold value of twenty nines does not fit in 64 bits.
    const std::vector<std::pair<std::string, httplib::Params>> cases = {
        {"/getBoardList", {{"page_no", "0"}, {"per_page", "15"}}},
        {"/getBoardList", {{"page_no", "1"}, {"per_page", "101"}}},
        {"/getBoardList", {{"page_no", "1"}, {"per_page", "-3"}}},
        {"/getBoardList", {{"page_no", "1"}}},
        {"/getBoardList", {{"page_no", "1"}, {"page_no", "2"}, {"per_page", "15"}}},
        {"/M1/setUserNation", {{"uniq_id", _id}, {"unation", "196"}}},
        {"/M1/setUserNation", {{"uniq_id", _id}, {"unation", "0"}}},
        {"/M1/setUserNation", {{"uniq_id", _id}, {"unation", " 5"}}},
        {"/M1/setUserLang", {{"uniq_id", _id}, {"ulang", "fr"}}},
        {"/M1/setUserName", {{"uniq_id", _id}, {"uname", tooLongName}}},
        {"/M1/setUserName", {{"uniq_id", _id}, {"uname", ""}}},
        {"/M1/setUserName", {{"uniq_id", _id}, {"uname", "a\nb"}}},
        {"/M1/setUserName", {{"uniq_id", _id}, {"uname", std::string("a\0b", 3)}}},
        {"/M1/setUserName", {{"uniq_id", _id}, {"uname", "\xC3\x28"}}},
        {"/M1/setUserName", {{"uniq_id", _id}, {"uname", "\xED\xA0\x80"}}},
        {"/M1/setUserGold", {{"uniq_id", _id}, {"gold", "-1"}}},
        {"/M1/setUserGold", {{"uniq_id", _id}, {"gold", "99999999999999999999"}}},
        {"/M1/setUserGold", {{"uniq_id", _id.substr(0, 31)}, {"gold", "1"}}},
        {"/M1/setUserGold", {{"uniq_id", "ABCDEF0123456789ABCDEF0123456789"}, {"gold", "1"}}},
        {"/M1/setUserGold", {{"gold", "1"}}},
        {"/M1/setUserProgress", {{"uniq_id", _id}, {"lsnum", "LS6"}, {"progress", "1"}}},
        {"/M1/setUserProgress", {{"uniq_id", _id}, {"lsnum", "LS1"}, {"progress", "101"}}},
        {"/M1/setUserProgress", {{"uniq_id", _id}, {"lsnum", "LS1"}, {"progress", "1,2,3,4,5,6,7,8,9"}}},
        {"/M1/setUserProgress", {{"uniq_id", _id}, {"lsnum", "LS1"}, {"progress", "1,,2"}}},
        {"/M1/setUserGameData", {{"uniq_id", _id}, {"stagenum", "STAGE0"}, {"score", "1"}}},
        {"/M1/setUserGameData", {{"uniq_id", _id}, {"stagenum", "STAGE01"}, {"score", "1"}}},
        {"/M1/addRewardLog", {{"uniq_id", _id}, {"type_no", "17"}, {"info", ""}}},
        {"/M1/addRewardLog", {{"uniq_id", _id}, {"type_no", "1"}, {"info", std::string(33, '1')}}},
        {"/M1/addUserItemLog", {{"uniq_id", _id}, {"type", "decoHat"}, {"sub", "1"}}},
        {"/M1/addUserItemLog", {{"uniq_id", _id}, {"type", "decoHead"}, {"sub", "1000"}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "200"}, {"content", tooLongPost}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "200"}, {"content", "   \n "}}},
        {"/addContent", {{"uniq_id", _id}, {"content", "카테고리 없음"}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "207"}, {"content", "없는 장"}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "99"}, {"content", "없는 과"}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "600"}, {"content", "없는 과"}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "1"}, {"content", "없는 게시판"}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "question"}, {"content", "목록 이름"}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "200"}, {"content", ""}}},
        {"/addContent", {{"uniq_id", _id}, {"category", "200"}, {"content", "벨\a소리"}}},
        {"/addReply", {{"uniq_id", _id}, {"item_no", "109381"}, {"reply", ""}}},
        {"/addReply", {{"uniq_id", _id}, {"item_no", "109381"}, {"reply", std::string(141, 'r')}}},
        {"/addReply", {{"uniq_id", _id}, {"item_no", "109381"}, {"reply", " \n "}}},
        {"/addReply", {{"uniq_id", _id}, {"item_no", "109381"}, {"reply", "escape\x1b[31m"}}},
        {"/addReply", {{"uniq_id", _id}, {"item_no", "109381"}}},
        {"/addReply", {{"uniq_id", _id}, {"item_no", "-4"}, {"reply", "음수"}}},
        {"/addReply", {{"item_no", "109381"}, {"reply", "누구?"}}},
        {"/getBoardList", {{"page_no", "1"}, {"per_page", "15"}, {"category", "questions"}}},
        {"/getReplyList", {{"item_no", "0"}}},
        {"/M1/getUser", {{"user_id", std::string(101, 'x')}}},
        {"/M1/setUserAvatar", {{"uniq_id", _id}, {"avt_code", "1,2,3"}}},
    };
    for (const auto& [path, form] : cases) {
        std::string shown;
        // Values are cut to 40 bytes so that the long post does not flood the failure message.
        for (const auto& [name, value] : form)
            shown += name + "=" + value.substr(0, 40) + " ";
        SCOPED_TRACE(path + " " + shown);
        auto result = post(path, form);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        // Parsing without exceptions gives a discarded value for a body that is not JSON, and
        // contains is false for it, so a plain text error page fails the check instead of ending
        // the test with an exception.
        EXPECT_TRUE(json::parse(result->body, nullptr, false).contains("error")) << result->body;
    }
    // A fresh store has three replies under post 109381, so any accepted addReply case above would
    // raise the count. The single post of the board serves the same purpose for addContent.
    EXPECT_EQ(postJson("/getReplyList", {{"item_no", "109381"}}).size(), 3u) << "no refused reply is stored";
    EXPECT_EQ(postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "100"}}).size(), 1u)
        << "no refused post is stored";
    // Replies to posts that do not exist, or by learners who do not, are refused and keep nothing.
    for (const auto& [who, item] :
         std::vector<std::pair<std::string, std::string>>{{_id, "109380"},
                                                          {_id, "999999999"},
                                                          {std::string(32, 'b'), "109381"},
                                                          {"localuser", "109381"}}) {
        SCOPED_TRACE(who + " -> " + item);
        auto result = post("/addReply", {{"uniq_id", who}, {"item_no", item}, {"reply", "답글"}});
        ASSERT_TRUE(result);
        // These values are well formed, but the post or the learner does not exist, so the answer
        // is 404 and not the 400 of a malformed field.
        EXPECT_EQ(result->status, 404) << result->body;
        // The existing post keeps its three replies. For an unknown post, getReplyList still
        // answers 200, with an empty list, because postJson accepts no other status.
        EXPECT_TRUE(postJson("/getReplyList", {{"item_no", item}}).size() == (item == "109381" ? 3u : 0u));
    }
    expectHealthy();
}

// Texts that show nothing, or that turn and hide the text around them, in every text field.
TEST_P(SafetyTest, InvisibleAndFormatCharactersAreRefusedInEveryTextField) {
    // Whole values that show nothing, and characters that are refused wherever they stand.
    struct Hostile {
        std::string name;
        std::string text;
        // True if the character is refused even next to visible text; such entries are also tried
        // inside a device id. The joiner is false because it is accepted between visible letters,
        // as the names at the end of the test show.
        bool anywhere;
    };
    const std::vector<Hostile> hostile = {
        {"zero-width spaces", "\u200B\u200B\u200B", true},
        {"ideographic spaces", "\u3000\u3000", false},
        {"no-break spaces", "\u00A0\u00A0", false},
        {"Hangul fillers", "\u3164\u115F\u1160", false},
        {"braille blank", "\u2800", false},
        {"variation selectors", "\uFE0F\uFE0F", false},
        {"lone joiner", "\u200D", false},
        {"right-to-left override", "abc\u202Edcba", true},
        {"isolate", "a\u2066b\u2069", true},
        {"byte order mark", "\uFEFF이름", true},
        {"soft hyphen", "이\u00ADㄹ", true},
        {"line separator", "a\u2028b", true},
        {"noncharacter", "a\uFFFE", true},
    };
    struct Field {
        std::string path;
        std::string field;
        // The remaining fields the path needs, with acceptable values, so that only the text under
        // test can be the reason for a refusal.
        httplib::Params others;
    };
    const std::vector<Field> fields = {
        {"/M1/setUserName", "uname", {{"uniq_id", _id}}},
        {"/M1/checkUname", "uname", {}},
        {"/M1/getUser", "user_id", {}},
        {"/addContent", "content", {{"uniq_id", _id}, {"category", "0"}}},
        {"/addReply", "reply", {{"uniq_id", _id}, {"item_no", "109381"}}},
    };
    for (const auto& [name, text, anywhere] : hostile) {
        for (const auto& field : fields) {
            SCOPED_TRACE(name + " in " + field.path + " " + field.field);
            // A copy, because the same field entry is used again for each of the hostile texts.
            httplib::Params form = field.others;
            form.emplace(field.field, text);
            auto result = post(field.path, form);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 400) << result->body;
        }
        SCOPED_TRACE(name + " in registerUser");
        // Registration takes its name through a multipart upload instead of a form post, so the
        // name check is tried there separately.
        Fields registration = registrationFields("fb-hidden", text);
        auto registered = upload("/M1/registerUser", registration, "fb-hidden", makePng(4, 4));
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->status, 400);
        if (!anywhere)
            continue;
        // Starts again with a visible name. If the refused name were kept, the 400 would say
        // nothing about the device id.
        registration = registrationFields("fb-hidden", "숨김");
        for (auto& [key, value] : registration) {
            if (key == "device_id")
                value = "device" + text;
        }
        auto device = upload("/M1/registerUser", registration, "fb-hidden", makePng(4, 4));
        ASSERT_TRUE(device);
        EXPECT_EQ(device->status, 400) << "inside a device id";
    }
    // Visible text with joiners inside words and emoji sequences is kept as it is.
    for (const std::string visible : {"민\u200D수", "👩\u200D💻", "Ana María", "王小明"}) {
        SCOPED_TRACE(visible);
        EXPECT_EQ(postJson("/M1/setUserName", {{"uniq_id", _id}, {"uname", visible}})["result"], "ok");
        // The name must come back unchanged: removing the joiner from the emoji sequence, for
        // example, would leave two separate emoji.
        EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-safety"}})["uname"], visible);
    }
    // Every text was also sent as a reply to this post, so a count still at three shows that none
    // was stored.
    EXPECT_EQ(postJson("/getReplyList", {{"item_no", "109381"}}).size(), 3u);
    postJson("/M1/setUserName", {{"uniq_id", _id}, {"uname", "안전"}});
    expectHealthy();
}

// Who wrote what and from where, without anything that says who the learner is.
TEST_P(SafetyTest, WritesAreAuditedWithoutPersonalData) {
    // The fixture creates _data only for SQLite, so it is null in the PostgreSQL run and must not
    // be used there.
    if (!_data)
        GTEST_SKIP() << "the audit log lives in the data folder with SQLite";
    // Two writes with known content, then one read that must leave no line in the log.
    postJson("/M1/setUserGold", {{"uniq_id", _id}, {"gold", "31"}});
    postJson("/addContent", {{"uniq_id", _id}, {"category", "0"}, {"content", "비밀스러운 글"}});
    postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "15"}});
    _client.reset();
    // The log is read only after the server has ended, so no line can still be on its way to the
    // file. This is also why the test does not finish with expectHealthy.
    ASSERT_EQ(process().stop(), 0);
    std::ifstream in(_data->path() / "audit.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // An ASSERT, because the loop below uses the line number as an index into the three expected
    // paths. The first line comes from the registration in SetUp.
    ASSERT_EQ(lines.size(), 3u) << "registration, gold, post; reads are not audited";
    // A line is the UTC time, the client address, the path, the status and the server id. The last
    // three are captured as parts 1 to 3. regex_match has to cover the whole line, so any
    // additional field would fail too.
    const std::regex line(
        R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z 127\.0\.0\.1 (\S+) (\d{3}) ([0-9a-f]{32}))");
    const std::vector<std::string> paths = {"/M1/registerUser", "/M1/setUserGold", "/addContent"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(lines[i], parts, line));
        EXPECT_EQ(parts[1], paths[i]);
        EXPECT_EQ(parts[2], "200");
        EXPECT_EQ(parts[3], _id);
        // The learner's name, the sign-in id, the start of the device id sent by
        // registrationFields and the start of the post written above.
        for (const std::string personal : {"안전", "fb-safety", "debug-mode", "비밀"})
            EXPECT_EQ(lines[i].find(personal), std::string::npos);
    }
}

// What a killed server leaves behind is swept at the next start, and only the server's user can
// read the data.
TEST_P(SafetyTest, DataIsOwnerOnlyAndCrashLeftoversAreSwept) {
    if (!_data)
        GTEST_SKIP() << "the folder of the SQLite store";
    namespace fs = std::filesystem;
    const fs::path pictures = _data->path() / "user_pic";
    // Named like the learner's own picture with a six-character suffix added, the form of a
    // picture whose writing was cut short.
    const fs::path leftover = pictures / (_id + ".png.Ab3xYz");
    const fs::path notOurs = pictures / "notes.txt";
    // Each unnamed stream is closed at the end of its statement, so both files are on disk before
    // the server is killed.
    std::ofstream(leftover) << "half a picture";
    std::ofstream(notOurs) << "kept";
    _client.reset();
    // Killed rather than stopped, so the server gets no chance to tidy up and the sweep must
    // happen at the next start. startServer reuses the stored arguments and therefore opens the
    // same folder.
    process().kill();
    startServer();
    EXPECT_FALSE(fs::exists(leftover)) << "a temporary picture survived the restart";
    EXPECT_TRUE(fs::exists(notOurs)) << "only the server's own temporary files are swept";
    // Keeps only the read, write and execute bits for owner, group and others. The folders must
    // then equal 0700 and the files 0600.
    auto mode = [](const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    EXPECT_EQ(mode(_data->path()), fs::perms::owner_all);
    EXPECT_EQ(mode(pictures), fs::perms::owner_all);
    for (const fs::path& file :
         {_data->path() / "grammar.db", _data->path() / "audit.log", pictures / (_id + ".png")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(mode(file), fs::perms::owner_read | fs::perms::owner_write);
    }
    expectHealthy();
}

TEST_P(SafetyTest, PicturePathsAcceptOnlyServerIds) {
    // Covers plain and percent-encoded parent steps, encoded NUL bytes, extra suffixes and names
    // that are not server ids. In the entry with substr(1), %2F replaces the first character of
    // the id, so the decoded name is as long as a real one but starts with a slash.
    const std::vector<std::string> paths = {
        "/Grammar/user_pic/../grammar.db",
        "/Grammar/user_pic/..%2Fgrammar.db",
        "/Grammar/user_pic/%2e%2e%2fgrammar.db",
        "/Grammar/user_pic/..%2F..%2F..%2Fetc%2Fpasswd",
        "/Grammar/user_pic/..%2F..%2F..%2Fetc%2Fpasswd%00.png",
        "/Grammar/user_pic/" + _id + ".png%00",
        "/Grammar/user_pic/" + _id + ".png/..",
        "/Grammar/user_pic/" + _id + ".png.tmp",
        "/Grammar/user_pic/%2F" + _id.substr(1) + ".png",
        "/Grammar/user_pic/grammar.db",
        "/Grammar/user_pic/localuser.png",
        "/Grammar/user_pic/" + std::string(32, 'A') + ".png",
        "/Grammar/user_pic/.png",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        auto result = _client->Get(path.c_str());
        ASSERT_TRUE(result);
        EXPECT_GE(result->status, 400);
        EXPECT_LT(result->status, 500);
        // SQLite database files start with these words, and a passwd file normally has a root:
        // entry. Finding either would show that a file outside the pictures was served, whatever
        // the status says.
        EXPECT_EQ(result->body.find("SQLite format"), std::string::npos);
        EXPECT_EQ(result->body.find("root:"), std::string::npos);
    }
    // A well-formed id without a picture must give exactly 404, while the malformed paths above
    // may give any 4xx status.
    auto missing = _client->Get(("/Grammar/user_pic/" + std::string(32, '0') + ".png").c_str());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // The learner's own picture must still be served; otherwise a route that refuses everything
    // would pass this test.
    auto own = _client->Get(("/Grammar/user_pic/" + _id + ".png").c_str());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
}

TEST_P(SafetyTest, UploadsMustBeBoundedPngs) {
    std::string badCrc = makePng(8, 8);
    // The signature takes 8 bytes and the IHDR chunk has 4 for its length, 4 for its type and 13
    // of data, so its CRC fills bytes 29 to 32. Flipping one bit of byte 30 breaks the checksum
    // and leaves the header values intact.
    badCrc[30] ^= 0x01;
    std::string trailing = makePng(8, 8) + "<?php ?>";
    const std::string jpeg = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9";
    const std::string huge = makePng(300, 300); // a real PNG, but over the picture limit
    // The limit here is 262144 bytes. If makePng ever produced a smaller file, the 413 case would
    // no longer test the size.
    ASSERT_GT(huge.size(), 256u * 1024u);
    struct UploadCase {
        std::string name;
        std::string bytes;
        // Status expected from both upload paths: 400 for unacceptable content, 413 for too many
        // bytes.
        int status;
    };
    // The last three have image data that does not fit the header. Repeated 0x5a bytes are not a
    // zlib stream, 100 bytes are far too few for 142 x 142 pixels, and the last inflates to
    // 209715200 bytes for a single pixel.
    const std::vector<UploadCase> cases = {
        {"jpeg", jpeg, 400},
        {"text", "<svg onload=alert(1)>", 400},
        {"bad CRC", badCrc, 400},
        {"truncated", makePng(8, 8).substr(0, 40), 400},
        {"bytes after IEND", trailing, 400},
        {"too wide", makePng(1025, 1), 400},
        {"over the size limit", huge, 413},
        {"random image data", pngWithImageData(142, 142, false, std::string(4096, '\x5a')), 400},
        {"image data for a smaller picture",
         pngWithImageData(142, 142, false, storedZlib(std::string(100, '\0'))), 400},
        {"1 x 1 inflating to 200 MiB", pngWithImageData(1, 1, false, deflatedZeros(200u << 20)), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own sign-in id, so the lookup below tells which refused upload
        // registered somebody.
        const std::string userId = "fb-upload-" + c.name;
        auto registered = upload("/M1/registerUser", registrationFields(userId, "사진"), userId, c.bytes);
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->status, c.status) << registered->body;
        EXPECT_EQ(postJson("/M1/getUser", {{"user_id", userId}}).value("uname", ""), "")
            << "a refused upload registers nobody";
        // The same bytes are sent as a new picture for the existing learner, because registration
        // and avatar change must apply the same rules.
        auto avatar = upload("/M1/setUserAvatar", {{"uniq_id", _id}, {"avt_code", AVATAR}, {"Filename", _id}},
                             _id, c.bytes);
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->status, c.status);
    }
    // A body beyond the request limit is refused before it is read.
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    // Goes to the client directly, since upload would report a closed connection as a test
    // failure. The picture part alone is 2097152 bytes.
    auto oversized = _client->Post("/M1/setUserAvatar",
                                   multipartBody({{"uniq_id", _id}, {"avt_code", AVATAR}}, _id,
                                                 std::string(2 * 1024 * 1024, 'x'), boundary),
                                   "multipart/form-data; boundary=" + boundary);
    if (oversized) { // the server may also just close the connection
        EXPECT_EQ(oversized->status, 413);
    }
    // The old connection may have been closed in the middle of the body, so the checks go on with
    // a new client.
    _client = process().client();
    auto own = _client->Get(("/Grammar/user_pic/" + _id + ".png").c_str());
    ASSERT_TRUE(own);
    // registerLearner stored makePng(142, 142) by default, so the served bytes can be compared
    // with a newly made copy.
    EXPECT_EQ(own->body, makePng(142, 142)) << "refused uploads leave the stored picture alone";

    const std::string replacement = makePng(142, 142, 99);
    // A valid change has to work after all the refusals. Both the picture bytes and the avatar
    // code are read back, because one request sets the two together.
    auto changed =
        upload("/M1/setUserAvatar", {{"uniq_id", _id}, {"avt_code", "1,1,1,1,1,1,1,1,-1,-1,-1,-1,-1"}}, _id,
               replacement);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(_client->Get(("/Grammar/user_pic/" + _id + ".png").c_str())->body, replacement);
    EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-safety"}})["avt_code"],
              "1,1,1,1,1,1,1,1,-1,-1,-1,-1,-1");
    expectHealthy();
}

TEST_P(SafetyTest, GarbageRequestsGetClientErrors) {
    struct RawCase {
        std::string method;
        std::string path;
        std::string body;
        // Empty means that no Content-Type header is sent at all.
        std::string contentType;
    };
    // Wrong methods, an unknown path, multipart bodies that cannot be split, broken percent
    // escapes and incomplete member paths.
    const std::vector<RawCase> cases = {
        {"GET", "/M1/getUser", "", ""},
        {"POST", "/M1/nothing", "a=b", "application/x-www-form-urlencoded"},
        {"POST", "/getBoardList", "\xFF\xFE\x00garbage", "application/x-www-form-urlencoded"},
        {"POST", "/M1/registerUser", "--x\r\nbroken", "multipart/form-data; boundary=x"},
        {"POST", "/M1/registerUser", "no boundary", "multipart/form-data"},
        {"POST", "/getReplyList", "item_no=%ZZ", "application/x-www-form-urlencoded"},
        {"POST", "/api/member/security/a/b", "", ""},
        {"POST", "/api/member/security/a%2/b/json", "", ""},
        {"GET", "/api/member/security/a/b/json", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        // Built by hand because the post helper encodes its fields properly and could not send a
        // broken body or another method.
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        request.body = c.body;
        if (!c.contentType.empty())
            request.set_header("Content-Type", c.contentType);
        auto result = _client->send(request);
        // Closing the connection without a reply is not enough here: each request must get an
        // answer, and any 4xx status will do.
        ASSERT_TRUE(result);
        EXPECT_GE(result->status, 400);
        EXPECT_LT(result->status, 500) << result->body;
    }
    expectHealthy();
}

// Runs every test above once per backend. The PostgreSQL runs are skipped in SetUp if no cluster
// could be started.
INSTANTIATE_TEST_SUITE_P(Backends, SafetyTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

} // namespace
} // namespace server::testing
