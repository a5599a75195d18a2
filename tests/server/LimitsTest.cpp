// Rates and sizes the protocol cannot bound by itself: lookups, registrations and logins per
// client address, log writes per learner, password guesses per account, and the logs a reply
// carries however many a learner has written.
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

#include <ctime>
#include <functional>
#include <set>

#include <sqlite3.h>

namespace server::testing {
namespace {

using nlohmann::json;

class LimitsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        _id = registerLearner("fb-limits", "한도");
        ASSERT_FALSE(_id.empty());
    }

    static std::string formPost(const std::string& path, const std::string& body) {
        return "POST " + path +
               " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    // `count` requests pipelined on one connection from `from`; the statuses in order, and how
    // many of the refusals said when to come back.
    std::pair<std::vector<int>, int> burst(const std::string& from, int count,
                                           const std::function<std::string(int)>& request) {
        auto connection = RawConnection::open(process().port(), from);
        EXPECT_NE(connection, nullptr);
        if (!connection)
            return {};
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes += request(i);
        connection->send(bytes + "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        const std::string answers = connection->readUntilClosed(std::chrono::seconds(30));
        std::vector<int> statuses = statusesIn(answers);
        if (!statuses.empty())
            statuses.pop_back(); // the health check that closed the connection
        int toldWhen = 0;
        for (std::size_t at = answers.find("Retry-After: "); at != std::string::npos;
             at = answers.find("Retry-After: ", at + 1))
            ++toldWhen;
        return {statuses, toldWhen};
    }

    std::string _id;
};

TEST_P(LimitsTest, BurstsBeyondTheirRateAreRefusedWithRetryAfter) {
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    struct Case {
        std::string name;
        int allowed; // the burst the rate lets through at once
        std::function<std::string(int)> request;
    };
    const std::vector<Case> cases = {
        {"getUser per address", 60,
         [](int i) {
             return formPost("/M1/getUser", "user_id=fb-probe-" + std::to_string(i));
         }},
        {"loadOtherUser per address", 60,
         [&](int) {
             return formPost("/M1/loadOtherUser", "uniq_id=" + _id);
         }},
        {"registerUser per address", 60,
         [&](int i) {
             const std::string userId = "fb-many-" + std::to_string(i);
             const std::string body =
                 multipartBody(registrationFields(userId, "다수"), userId, makePng(4, 4), boundary);
             return "POST /M1/registerUser HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
                    "boundary=" +
                    boundary + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
         }},
        {"reward log writes per learner", 60,
         [&](int i) {
             return formPost("/M1/addRewardLog",
                             "uniq_id=" + _id + "&type_no=2&info=1_" + std::to_string(i % 8));
         }},
        {"portal logins per address", 20,
         [](int i) {
             return "POST /api/member/security/nobody" + std::to_string(i) +
                    "/pw/json HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
         }},
    };
    int from = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [statuses, toldWhen] =
            burst("127.0.0." + std::to_string(from++), c.allowed + 10, c.request);
        ASSERT_EQ(statuses.size(), static_cast<std::size_t>(c.allowed + 10));
        const auto served = std::count(statuses.begin(), statuses.end(), 200);
        const auto refused = std::count(statuses.begin(), statuses.end(), 429);
        EXPECT_GE(served, c.allowed);
        EXPECT_LE(served, c.allowed + 2) << "the rate refills a token or two while the burst runs at most";
        EXPECT_EQ(served + refused, c.allowed + 10);
        EXPECT_EQ(toldWhen, refused);
    }
    // Another learner's log writes and another address's lookups are their own.
    const std::string other = registerLearner("fb-limits-other", "다른");
    EXPECT_EQ(postJson("/M1/addRewardLog", {{"uniq_id", other}, {"type_no", "2"}, {"info", "1_1"}})["result"],
              "ok");
    EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-limits"}})["uniq_id"], _id);
}

TEST_P(LimitsTest, RepeatedWrongPasswordsLockTheAccountForAWhile) {
    const auto added =
        runServerCommand({"add-portal-user", "kim", storeArgs()[0], storeArgs()[1]}, "right-password\n");
    ASSERT_EQ(added.status, 0);
    auto login = [&](const std::string& from, const std::string& password) {
        auto connection = RawConnection::open(process().port(), from);
        connection->send("POST /api/member/security/kim/" + password +
                         "/json HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        const auto answers = responsesIn(connection->readUntilClosed(std::chrono::seconds(10)));
        return answers.empty() ? RawResponse{} : answers.front();
    };
    // Five guesses from five addresses: each answered as a wrong password.
    for (int i = 0; i < 5; ++i) {
        const RawResponse answer = login("127.0.0." + std::to_string(60 + i), "guess" + std::to_string(i));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(json::parse(answer.body, nullptr, false).value("resultCode", -1), 1);
    }
    // Now even the right password waits, from anywhere.
    const RawResponse locked = login("127.0.0.70", "right-password");
    EXPECT_EQ(locked.status, 429) << locked.body;
    // Another account is not affected.
    runServerCommand({"add-portal-user", "lee", storeArgs()[0], storeArgs()[1]}, "other-password\n");
    auto client = process().client();
    auto other = client->Post("/api/member/security/lee/other-password/json");
    ASSERT_TRUE(other);
    EXPECT_EQ(json::parse(other->body, nullptr, false).value("resultCode", -1), 0);
}

// The logs a learner record carries: every reward of the kinds granted once (the first of each
// kind and info), the rewards of the other kinds from the last eight days (the newest thousand),
// and each item once, whatever the database holds.
TEST_P(LimitsTest, LogRepliesCarryOnlyWhatTheAppCanUse) {
    if (!_data)
        GTEST_SKIP() << "writes the SQLite file directly";
    postJson("/M1/addRewardLog", {{"uniq_id", _id}, {"type_no", "1"}, {"info", "1_1"}});
    for (int i = 0; i < 3; ++i)
        postJson("/M1/addUserItemLog", {{"uniq_id", _id}, {"type", "decoHead"}, {"sub", "4"}});
    postJson("/M1/addUserItemLog", {{"uniq_id", _id}, {"type", "decoBg"}, {"sub", "2"}});
    // Twenty thousand rows written behind the server's back, as years of heavy use would leave.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((_data->path() / "grammar.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    const std::int64_t now = std::time(nullptr);
    std::string sql = "BEGIN;";
    for (int i = 0; i < 20000; ++i) {
        const bool old = i < 10000;
        const int kind = i % 10 == 0 ? 1 : 14; // kind 1 is granted once per chapter, kind 14 daily
        sql += "INSERT INTO reward_log (uniq_id, type_no, info, logged_at) VALUES ('" + _id + "', " +
               std::to_string(kind) + ", '" + std::to_string(kind == 1 ? i % 39 : i) + "', " +
               std::to_string(old ? now - 30 * 86400 : now - 3600) + ");";
    }
    sql += "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    const json user = postJson("/M1/getUser", {{"user_id", "fb-limits"}});
    const json& rewards = user["reward"];
    int once = 0;
    int recent = 0;
    std::set<std::string> onceInfos;
    for (const auto& entry : rewards) {
        if (entry["type_no"] == 1) {
            ++once;
            onceInfos.insert(entry["info"].get<std::string>());
        } else {
            ++recent;
        }
    }
    EXPECT_EQ(once, 40) << "the first kind-1 reward of each chapter, however old";
    EXPECT_EQ(onceInfos.size(), 40u);
    EXPECT_EQ(recent, 1000) << "the newest thousand daily rewards, none a month old";
    EXPECT_EQ(rewards.front()["info"], "1_1") << "the log keeps its order";
    EXPECT_LT(user.dump().size(), 100u * 1024u);
    EXPECT_EQ(user["item"], json::parse(R"([{"type":"decoHead","sub":4},{"type":"decoBg","sub":2}])"));
    EXPECT_EQ(postJson("/M1/getRewardLog", {{"uniq_id", _id}}), rewards);
}

INSTANTIATE_TEST_SUITE_P(Backends, LimitsTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

} // namespace
} // namespace server::testing
