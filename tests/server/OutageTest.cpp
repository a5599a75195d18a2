// The database going away under load: PostgreSQL stopped and started again, and an SQLite file
// locked by another program. Requests meanwhile get 503 with Retry-After (never 500, never a
// hang), serving resumes by itself, and no acknowledged write is lost.
#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerFixture.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <sqlite3.h>

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Writers posting as fast as they are answered; every post the server acknowledged is kept.
class PostingLoad {
public:
    // Each writer thread has its own client and loops until stop. The threads hold references to
    // this object and to the server, so the server must outlive the load.
    PostingLoad(ServerProcess& server, std::string author, int writers)
        : _author(std::move(author)) {
        for (int w = 0; w < writers; ++w) {
            _threads.emplace_back([this, &server, w] {
                auto client = server.client();
                // A request that gets no answer within these limits comes back empty and is
                // counted under status 0.
                client->set_read_timeout(5s);
                client->set_connection_timeout(2s);
                for (int n = 0; !_stopping; ++n) {
                    // Writer and counter make each text unique, as in "부하 2-17", so a post can be
                    // looked up by its content alone.
                    const std::string content = "부하 " + std::to_string(w) + "-" + std::to_string(n);
                    auto reply = client->Post(
                        "/addContent",
                        httplib::Params{{"uniq_id", _author}, {"category", "0"}, {"content", content}});
                    record(reply, content);
                }
            });
        }
    }
    ~PostingLoad() { stop(); }

    // A writer sees the flag between two requests, so the join waits for the request in flight.
    // Clearing the list makes a second call harmless, which the destructor relies on after an
    // explicit stop.
    void stop() {
        _stopping = true;
        for (auto& thread : _threads)
            thread.join();
        _threads.clear();
    }

    // Returns a copy taken under the lock, since the writers may still be adding to the set.
    std::set<std::string> acknowledged() const {
        std::lock_guard lock(_mutex);
        return _acknowledged;
    }
    int count(int status) const {
        std::lock_guard lock(_mutex);
        auto found = _statuses.find(status);
        return found == _statuses.end() ? 0 : found->second;
    }
    int withoutRetryAfter() const { return _withoutRetryAfter; }

private:
    void record(const httplib::Result& reply, const std::string& content) {
        std::lock_guard lock(_mutex);
        // Without a reply nothing is known about the post, so it is not kept as acknowledged. The
        // pause keeps refused connections from turning into a busy loop.
        if (!reply) {
            ++_statuses[0];
            std::this_thread::sleep_for(10ms);
            return;
        }
        ++_statuses[reply->status];
        if (reply->status == 200)
            _acknowledged.insert(content);
        if (reply->status == 503 && !reply->has_header("Retry-After"))
            ++_withoutRetryAfter;
    }

    std::string _author;
    std::atomic<bool> _stopping = false;
    std::vector<std::thread> _threads;
    // Mutable so that the const readers can lock it too.
    mutable std::mutex _mutex;
    std::set<std::string> _acknowledged;
    std::map<int, int> _statuses;
    int _withoutRetryAfter = 0;
};

// Every post on the free board, page by page.
std::set<std::string> storedPosts(httplib::Client& client) {
    std::set<std::string> contents;
    // A page with fewer than 100 posts is the last: 250 posts are read as 100, 100 and 50, while
    // exactly 200 take a third, empty page. A failed request ends the walk with what was read so
    // far.
    for (int page = 1;; ++page) {
        auto reply = client.Post(
            "/getBoardList",
            httplib::Params{{"page_no", std::to_string(page)}, {"per_page", "100"}, {"category", "0"}});
        if (!reply || reply->status != 200)
            return contents;
        const json posts = json::parse(reply->body, nullptr, false);
        for (const auto& post : posts)
            contents.insert(post["CONTENT"].get<std::string>());
        if (posts.size() < 100)
            return contents;
    }
}

// Keeps writers posting across a stop and a restart of the cluster, then compares what was
// acknowledged with what the board holds.
TEST(Outage, PostgresRestartIsSurvivedWithoutLosingAcknowledgedWrites) {
    std::string why;
    auto cluster = PostgresCluster::start(&why);
    if (!cluster)
        GTEST_SKIP() << "PostgreSQL unavailable: " << why;
    const std::string conninfo = cluster->createDatabase(&why);
    ASSERT_FALSE(conninfo.empty()) << why;
    auto server = ServerProcess::start({"--postgres", conninfo}, &why);
    ASSERT_NE(server, nullptr) << why;
    auto client = server->client();
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    auto registered = client->Post(
        "/M1/registerUser",
        multipartBody(registrationFields("fb-outage", "정전"), "fb-outage", makePng(4, 4), boundary),
        "multipart/form-data; boundary=" + boundary);
    ASSERT_TRUE(registered && registered->status == 200);
    const std::string author = json::parse(registered->body)["uniq_id"];

    PostingLoad load(*server, author, 4);
    // Half a second of normal service comes first, to build up acknowledged writes that the outage
    // could lose.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(cluster->stop());
    std::this_thread::sleep_for(1500ms);
    // Read before the restart, so refusals after the database's return do not count.
    const int refusedDuringOutage = load.count(503);
    ASSERT_TRUE(cluster->restart());
    // restart returns only after pg_ctl has waited for the database, so the time from here is the
    // server's own recovery.
    const auto back = Clock::now();
    // Serving again: the first acknowledged write after the database's return.
    const std::size_t before = load.acknowledged().size();
    // Gives up after ten seconds, so a server that stays down fails the check below instead of
    // hanging the test.
    while (load.acknowledged().size() == before && Clock::now() - back < 10s)
        std::this_thread::sleep_for(20ms);
    const auto recovery = Clock::now() - back;
    std::this_thread::sleep_for(500ms);
    load.stop();

    RecordProperty("recovery_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(recovery).count()));
    EXPECT_LT(recovery, 5s) << "serving did not resume within five seconds of the database's return";
    EXPECT_GT(refusedDuringOutage, 0) << "no request was refused while the database was down";
    EXPECT_EQ(load.count(500), 0) << "an outage answered as an internal error";
    EXPECT_EQ(load.withoutRetryAfter(), 0);
    const auto acknowledged = load.acknowledged();
    // Only one direction is checked: the board may hold more than was acknowledged, such as a post
    // stored just before its reply was lost.
    const auto stored = storedPosts(*client);
    int lost = 0;
    for (const auto& content : acknowledged)
        lost += stored.contains(content) ? 0 : 1;
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " acknowledged posts";
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    if (HasFailure()) {
        const std::string log = server->log();
        // Shows at most the last 3000 bytes: a log of 10000 starts at 7000, a shorter one at 0.
        ADD_FAILURE() << "the server's log ends: " << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }
}

TEST(Outage, AnSqliteFileLockedElsewhereRefusesWritesUntilReleased) {
    TempDir data;
    std::string why;
    auto server = ServerProcess::start({"--data", data.path().string()}, &why);
    ASSERT_NE(server, nullptr) << why;
    auto client = server->client();
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    auto registered =
        client->Post("/M1/registerUser",
                     multipartBody(registrationFields("fb-busy", "잠금"), "fb-busy", makePng(4, 4), boundary),
                     "multipart/form-data; boundary=" + boundary);
    ASSERT_TRUE(registered && registered->status == 200);
    const std::string id = json::parse(registered->body)["uniq_id"];

    // Another program (a backup, a careless script) holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "grammar.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and still lets
    // others read.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    struct Write {
        std::string path;
        httplib::Params fields;
    };
    // The same two requests are sent while the lock is held and again after its release, so the
    // lock is the only difference between them.
    const std::vector<Write> writes = {
        {"/M1/setUserGold", {{"uniq_id", id}, {"gold", "10"}}},
        {"/addReply", {{"uniq_id", id}, {"item_no", "109381"}, {"reply", "잠긴 동안"}}},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.path);
        auto refused = client->Post(write.path, write.fields);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 503) << refused->body;
        EXPECT_TRUE(refused->has_header("Retry-After"));
    }
    auto read = client->Post("/M1/getUser", httplib::Params{{"user_id", "fb-busy"}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200) << "reads go on while the write lock is held elsewhere";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    for (const auto& write : writes) {
        SCOPED_TRACE(write.path);
        auto accepted = client->Post(write.path, write.fields);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->status, 200) << accepted->body;
    }
    // Reading the gold back shows that the accepted write was stored and not just answered.
    EXPECT_EQ(json::parse(client->Post("/M1/getUser", httplib::Params{{"user_id", "fb-busy"}})->body)["gold"],
              10);
}

} // namespace
} // namespace server::testing
