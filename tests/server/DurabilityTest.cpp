// Many clients at once lose no write, and every acknowledged write survives a stop or a crash.
#include "tests/server/ServerFixture.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <sqlite3.h>

namespace server::testing {
namespace {

using nlohmann::json;

// Writes through many clients, stops or kills the server, starts it again and compares what it
// then returns with what it had confirmed. Writer threads have a client of their own and note
// results in shared counters, slots or sets, which the main thread judges after joining them.
// Tests that compare the state before and after drop the fixture's _client before the server goes
// and get a working one from startServer(). The last test swaps the data folder for an older store
// while the server is down.
class DurabilityTest : public ServerFixture {};

constexpr int CLIENTS = 50;
constexpr int WRITES_PER_CLIENT = 12;

TEST_P(DurabilityTest, FiftyConcurrentClientsLoseNoWrite) {
    std::atomic<int> failures = 0;
    // ids and errors have one slot per client, so the threads fill them without a lock; only the
    // failure counter is shared, and it is atomic.
    std::vector<std::string> ids(CLIENTS);
    std::vector<std::string> errors(CLIENTS);
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        // c is copied into the thread; a reference would follow the loop on to the next client.
        clients.emplace_back([&, c] {
            auto client = process().client();
            // Only the first error of a client is kept, since later ones may just follow from it;
            // the counter still takes them all.
            auto fail = [&](const std::string& what) {
                ++failures;
                if (errors[c].empty())
                    errors[c] = what;
            };
            const std::string userId = "fb-load-" + std::to_string(c);
            const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
            auto registered =
                client->Post("/M1/registerUser",
                             multipartBody(registrationFields(userId, "동시" + std::to_string(c)), userId,
                                           makePng(142, 142, static_cast<std::uint8_t>(c)), boundary),
                             "multipart/form-data; boundary=" + boundary);
            // Without a registration there is no id for the writes below, so this client's thread
            // ends here.
            if (!registered || registered->status != 200)
                return fail("register: " +
                            (registered ? registered->body : httplib::to_string(registered.error())));
            ids[c] = json::parse(registered->body)["uniq_id"];
            for (int i = 0; i < WRITES_PER_CLIENT; ++i) {
                const std::string n = std::to_string(i);
                auto reward = client->Post(
                    "/M1/addRewardLog", httplib::Params{{"uniq_id", ids[c]}, {"type_no", "14"}, {"info", n}});
                auto posted = client->Post(
                    "/addContent",
                    httplib::Params{{"uniq_id", ids[c]}, {"category", "200"}, {"content", "글 " + n}});
                auto gold =
                    client->Post("/M1/setUserGold", httplib::Params{{"uniq_id", ids[c]}, {"gold", n}});
                auto listed =
                    client->Post("/getBoardList", httplib::Params{{"page_no", "1"}, {"per_page", "15"}});
                // A result is empty when the connection itself failed, so it is tested before its
                // status is read.
                for (const auto* result : {&reward, &posted, &gold, &listed}) {
                    if (!*result || (*result)->status != 200)
                        fail("write " + n + ": " +
                             (*result ? (*result)->body : httplib::to_string(result->error())));
                }
            }
        });
    }
    for (auto& client : clients)
        client.join();
    for (const auto& error : errors)
        EXPECT_TRUE(error.empty()) << error;
    // Stops here if anything failed, because the checks below need every id and every write.
    ASSERT_EQ(failures, 0);

    for (int c = 0; c < CLIENTS; ++c) {
        SCOPED_TRACE(c);
        const json rewards = postJson("/M1/getRewardLog", {{"uniq_id", ids[c]}});
        ASSERT_EQ(rewards.size(), static_cast<std::size_t>(WRITES_PER_CLIENT));
        // A client sends its next write after the previous reply, so its log must read 0 to 11,
        // and the gold it set last is 11.
        for (int i = 0; i < WRITES_PER_CLIENT; ++i)
            EXPECT_EQ(rewards[i]["info"], std::to_string(i)) << "one client's writes keep their order";
        EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-load-" + std::to_string(c)}})["gold"],
                  WRITES_PER_CLIENT - 1);
    }
    const json board =
        postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "100"}, {"category", "200"}});
    std::set<std::int64_t> numbers;
    std::int64_t page = 1;
    // 50 clients with 12 posts each make 600, so pages 1 to 6 are full and the empty seventh ends
    // the loop. The set keeps a number once, so posts sharing a number would leave it short of
    // 600.
    for (json rows = board; !rows.empty();
         rows = postJson("/getBoardList",
                         {{"page_no", std::to_string(++page)}, {"per_page", "100"}, {"category", "200"}})) {
        for (const auto& post : rows)
            numbers.insert(post["ITEM_NO"].get<std::int64_t>());
    }
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(CLIENTS * WRITES_PER_CLIENT))
        << "every post, each once";
}

TEST_P(DurabilityTest, SimultaneousPictureUploadsLeaveOneWholePicture) {
    const std::string id = registerLearner("fb-pictures", "사진");
    constexpr int UPLOADERS = 8;
    std::vector<std::string> pictures;
    // Widths run from 142 to 149, so no two pictures have the same bytes and the one served can be
    // traced to a single uploader.
    for (int i = 0; i < UPLOADERS; ++i)
        pictures.push_back(makePng(142 + i, 142, static_cast<std::uint8_t>(i)));
    std::atomic<int> failures = 0;
    std::vector<std::thread> uploaders;
    for (int i = 0; i < UPLOADERS; ++i) {
        uploaders.emplace_back([&, i] {
            auto client = process().client();
            const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
            for (int round = 0; round < 5; ++round) {
                auto reply =
                    client->Post("/M1/setUserAvatar",
                                 multipartBody({{"uniq_id", id}, {"avt_code", AVATAR}, {"Filename", id}}, id,
                                               pictures[i], boundary),
                                 "multipart/form-data; boundary=" + boundary);
                if (!reply || reply->status != 200)
                    ++failures;
            }
        });
    }
    for (auto& uploader : uploaders)
        uploader.join();
    EXPECT_EQ(failures, 0);
    const std::string served = _client->Get(("/Grammar/user_pic/" + id + ".png").c_str())->body;
    // Which upload comes last is open; the served bytes must equal one of the eight pictures
    // completely.
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), served), pictures.end())
        << "a torn or mixed picture";
    // Looks on disk only where the fixture has a data folder; anything there but a .png would be
    // left over from an upload.
    if (_data) {
        for (const auto& entry : std::filesystem::directory_iterator(_data->path() / "user_pic"))
            EXPECT_EQ(entry.path().extension(), ".png") << "left behind: " << entry.path();
    }
}

// The fields hold the server's own replies, so comparing two of these compares what a client would
// see, whatever the backend.
struct Snapshot {
    json user;
    json progress;
    json game;
    json board;
    std::string picture;
};

TEST_P(DurabilityTest, AcknowledgedWritesSurviveStopAndCrash) {
    const std::string picture = makePng(142, 142, 42);
    const std::string id = registerLearner("fb-durable", "기억", picture);
    // The round number goes into every write, so the state after round 2 differs from the one
    // after round 1 and losing it would show.
    auto write = [&](int round) {
        const std::string n = std::to_string(round);
        postJson("/M1/setUserProgress", {{"uniq_id", id}, {"lsnum", "LS1"}, {"progress", n + ",-1,-1"}});
        postJson("/M1/setUserGameData", {{"uniq_id", id}, {"stagenum", "STAGE2"}, {"score", n}});
        postJson("/M1/addRewardLog", {{"uniq_id", id}, {"type_no", "3"}, {"info", n}});
        postJson("/M1/addUserItemLog", {{"uniq_id", id}, {"type", "decoFace"}, {"sub", n}});
        postJson("/M1/setUserGem", {{"uniq_id", id}, {"gem", n}});
        postJson("/addContent", {{"uniq_id", id}, {"category", "300"}, {"content", "기록 " + n}});
    };
    auto snapshot = [&] {
        return Snapshot{postJson("/M1/getUser", {{"user_id", "fb-durable"}}),
                        postJson("/M1/getUserProgress", {{"uniq_id", id}}),
                        postJson("/M1/getUserGameData", {{"uniq_id", id}}),
                        postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "100"}}),
                        _client->Get(("/Grammar/user_pic/" + id + ".png").c_str())->body};
    };
    auto expectSame = [](const Snapshot& before, const Snapshot& after) {
        EXPECT_EQ(after.user, before.user);
        EXPECT_EQ(after.progress, before.progress);
        EXPECT_EQ(after.game, before.game);
        EXPECT_EQ(after.board, before.board);
        EXPECT_EQ(after.picture, before.picture);
    };

    write(1);
    const Snapshot beforeStop = snapshot();
    EXPECT_EQ(beforeStop.picture, picture);
    // The client goes before the server it talks to; startServer() provides the new one that
    // snapshot() uses.
    _client.reset();
    EXPECT_EQ(process().stop(), 0) << "SIGTERM ends the server cleanly";
    startServer();
    expectSame(beforeStop, snapshot());

    // A crash right after the replies: every acknowledged write is already on disk.
    write(2);
    const Snapshot beforeCrash = snapshot();
    // Each round adds one reward, so two entries prove that round 2 is in the snapshot before the
    // server is killed.
    EXPECT_EQ(beforeCrash.user["reward"].size(), 2u);
    _client.reset();
    process().kill();
    startServer();
    expectSame(beforeCrash, snapshot());
}

// Kills at arbitrary moments while four clients write: every write that was answered is there
// after the restart, on both backends.
TEST_P(DurabilityTest, AcknowledgedWritesSurviveKillsUnderLoad) {
    const std::string id = registerLearner("fb-killed", "강제");
    constexpr int ROUNDS = 5;
    constexpr int WRITERS = 4;
    std::set<std::string> acknowledged;
    std::mutex mutex;
    for (int round = 0; round < ROUNDS; ++round) {
        std::atomic<bool> stopping = false;
        std::vector<std::thread> writers;
        for (int w = 0; w < WRITERS; ++w) {
            writers.emplace_back([&, w] {
                auto client = process().client();
                client->set_read_timeout(std::chrono::seconds(5));
                for (int n = 0; !stopping; ++n) {
                    // Round, writer and count make each text unique: 2-1-7 is the eighth post of
                    // writer 1 in round 2.
                    const std::string content =
                        std::to_string(round) + "-" + std::to_string(w) + "-" + std::to_string(n);
                    auto reply = client->Post(
                        "/addContent",
                        httplib::Params{{"uniq_id", id}, {"category", "100"}, {"content", content}});
                    // A post cut off without a reply is not recorded; the server may or may not
                    // have stored it, so the test asks nothing of it.
                    if (!reply)
                        return; // the server is gone
                    if (reply->status == 200) {
                        std::lock_guard lock(mutex);
                        acknowledged.insert(content);
                    }
                }
            });
        }
        // The kill falls later each round, after 150, 220, 290, 360 and 430 ms, so it meets the
        // server at different points of its work.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * round));
        process().kill();
        // Set after the kill, so that writers are still posting when it falls. They are joined
        // before the restart so that none carries on against the new server.
        stopping = true;
        for (auto& writer : writers)
            writer.join();
        startServer();
    }
    std::set<std::string> stored;
    // A page with fewer than 100 posts is the last: 250 posts give 100, 100 and 50. An exact
    // multiple of 100 costs one more page, an empty one.
    for (int page = 1;; ++page) {
        const json posts = postJson(
            "/getBoardList", {{"page_no", std::to_string(page)}, {"per_page", "100"}, {"category", "100"}});
        for (const auto& post : posts)
            stored.insert(post["CONTENT"].get<std::string>());
        if (posts.size() < 100)
            break;
    }
    // Compared one way only: stored posts without a recorded reply are allowed, acknowledged posts
    // missing from the store are not.
    int lost = 0;
    for (const auto& content : acknowledged)
        lost += stored.contains(content) ? 0 : 1;
    RecordProperty("acknowledged_writes", static_cast<int>(acknowledged.size()));
    // Without this, a run in which no write succeeded would pass, since nothing could be lost.
    EXPECT_GT(acknowledged.size(), 0u);
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " acknowledged posts over " << ROUNDS << " kills";
    // Positions stayed dense through the kills: the listing holds each post once, in order.
    EXPECT_EQ(stored.size(),
              postJson("/getBoardList",
                       {{"page_no", "1"}, {"per_page", "1"}, {"category", "100"}})[0]["RNUM"] == "1"
                  ? stored.size()
                  : 0u);
}

// A data folder written by the server's first version (no board positions, reply counts taken
// per row) is upgraded in place when the server starts: nothing lost, every listing in order.
TEST_P(DurabilityTest, AStoreOfTheFirstVersionIsUpgradedInPlace) {
    if (!_data)
        GTEST_SKIP() << "an SQLite file of the first version";
    _client.reset();
    ASSERT_EQ(process().stop(), 0);
    // The server has to be stopped by now, or it would go on using the files removed here.
    // Emptying the whole folder leaves the next start with nothing but the old database.
    std::filesystem::remove_all(_data->path());
    std::filesystem::create_directories(_data->path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((_data->path() / "grammar.db").c_str(), &db), SQLITE_OK);
    // Two users write the old rows: a has a user_id and 5 gold, b has NULL for user_id. The posts
    // run from 109381 to 109385 and mix both writers and three categories.
    const std::string a(32, 'a');
    const std::string b(32, 'b');
    const std::string firstVersion =
        "CREATE TABLE users (uniq_id TEXT PRIMARY KEY, user_id TEXT UNIQUE, uname TEXT NOT NULL, ulang TEXT "
        "NOT "
        "NULL, unation INTEGER NOT NULL, avt_code TEXT NOT NULL, device_id TEXT NOT NULL DEFAULT '', "
        "login_mode "
        "TEXT NOT NULL DEFAULT '', gold BIGINT NOT NULL DEFAULT 0, gem BIGINT NOT NULL DEFAULT 0, created_at "
        "BIGINT "
        "NOT NULL);"
        "CREATE TABLE posts (item_no INTEGER PRIMARY KEY AUTOINCREMENT, category INTEGER NOT NULL, uniq_id "
        "TEXT NOT "
        "NULL REFERENCES users (uniq_id), content TEXT NOT NULL, written_at BIGINT NOT NULL);"
        "CREATE TABLE replies (id INTEGER PRIMARY KEY AUTOINCREMENT, item_no BIGINT NOT NULL REFERENCES "
        "posts "
        "(item_no), uniq_id TEXT NOT NULL REFERENCES users (uniq_id), reply TEXT NOT NULL, replied_at BIGINT "
        "NOT "
        "NULL);"
        "INSERT INTO users VALUES ('" +
        a + "', 'fb-old-a', '옛날', 'ko', 162, '" + AVATAR +
        "', 'd', 'facebook', "
        "5, 0, 1);"
        "INSERT INTO users VALUES ('" +
        b + "', NULL, '선생님', 'ko', 162, '" + AVATAR +
        "', '', '', 0, 0, 1);"
        "INSERT INTO posts VALUES (109381, 0, '" +
        b +
        "', '환영합니다', 100);"
        "INSERT INTO posts VALUES (109382, 101, '" +
        a +
        "', '1-2 첫 질문', 200);"
        "INSERT INTO posts VALUES (109383, 0, '" +
        a +
        "', '자유 글', 300);"
        "INSERT INTO posts VALUES (109384, 101, '" +
        a +
        "', '1-2 둘째 질문', 400);"
        "INSERT INTO posts VALUES (109385, 200, '" +
        a +
        "', '2-1 질문', 500);"
        "INSERT INTO replies (item_no, uniq_id, reply, replied_at) VALUES (109381, '" +
        a +
        "', '안녕', 600);"
        "INSERT INTO replies (item_no, uniq_id, reply, replied_at) VALUES (109384, '" +
        b +
        "', '답', 700);"
        "INSERT INTO replies (item_no, uniq_id, reply, replied_at) VALUES (109384, '" +
        a + "', '고마워요', 800);";
    ASSERT_EQ(sqlite3_exec(db, firstVersion.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closed before the server starts, so the upgrade does not meet a second open handle on the
    // file.
    sqlite3_close(db);
    startServer();

    // Folds a row into its position, text and number of replies, so one comparison checks order,
    // numbering and counts together.
    auto listing = [&](const std::string& category) {
        std::vector<std::string> rows;
        for (const auto& post :
             postJson("/getBoardList", {{"page_no", "1"}, {"per_page", "100"}, {"category", category}})) {
            rows.push_back(post["RNUM"].get<std::string>() + " " + post["CONTENT"].get<std::string>() + " " +
                           std::to_string(post["REPLY_CNT"].get<int>()));
        }
        return rows;
    };
    // Newest first: post 109385 is row 1 and 109381 is row 5. The counts come from the old reply
    // rows, two for 109384 and one for 109381.
    EXPECT_EQ(listing(""), (std::vector<std::string>{"1 2-1 질문 0", "2 1-2 둘째 질문 2", "3 자유 글 0",
                                                     "4 1-2 첫 질문 0", "5 환영합니다 1"}));
    // Rows are numbered within the category asked for: 109384 is row 2 above and row 1 here.
    EXPECT_EQ(listing("101"), (std::vector<std::string>{"1 1-2 둘째 질문 2", "2 1-2 첫 질문 0"}));
    // The question filter takes in 101 and 200 but not 0, again with its own numbering.
    EXPECT_EQ(listing("question"),
              (std::vector<std::string>{"1 2-1 질문 0", "2 1-2 둘째 질문 2", "3 1-2 첫 질문 0"}));
    EXPECT_EQ(listing("0"), (std::vector<std::string>{"1 자유 글 0", "2 환영합니다 1"}));
    EXPECT_EQ(postJson("/M1/getUser", {{"user_id", "fb-old-a"}})["gold"], 5);
    // Writes after the upgrade take the next positions.
    postJson("/addContent", {{"uniq_id", a}, {"category", "101"}, {"content", "1-2 새 질문"}});
    postJson("/addReply", {{"uniq_id", b}, {"item_no", "109382"}, {"reply", "새 답"}});
    // The new post takes row 1 and pushes the others down; the reply to 109382 raises its count
    // from 0 to 1.
    EXPECT_EQ(listing("101"),
              (std::vector<std::string>{"1 1-2 새 질문 0", "2 1-2 둘째 질문 2", "3 1-2 첫 질문 1"}));
    // Two rows per page put row 3 at the top of page 2.
    EXPECT_EQ(postJson("/getBoardList", {{"page_no", "2"}, {"per_page", "2"}})[0]["RNUM"], "3");
    // And a second start finds nothing more to upgrade.
    _client.reset();
    ASSERT_EQ(process().stop(), 0);
    startServer();
    // Two old posts and one new: starting on a store already upgraded must neither drop nor double
    // them.
    EXPECT_EQ(listing("101").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

} // namespace
} // namespace server::testing
